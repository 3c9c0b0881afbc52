/*
 * Builds the settings part of the play scene in stages that hand over through two layout structs.
 * The button and panel builders fill SettingsHudLayout with widgets; BuildSettings then creates
 * the audio manager with its sources and attaches a component to each slider, switch and the
 * frame-rate label. WireSettings comes last, as it needs both layouts as well as the controller,
 * player and UI. Sliders and switches are matched to their settings by array position, so names,
 * captions, colours and modes must keep the same order.
 */
#include "game/settings/SettingsBuilder.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/ToviController.h"
#include "game/core/ToviUI.h"
#include "game/kit/SceneKit.h"
#include "game/kit/SceneLook.h"
#include "game/player/ToviCharacter.h"
#include "game/settings/FPSDisplay.h"
#include "game/settings/GameSounds.h"
#include "game/settings/SliderMods.h"
#include "game/settings/ToviAudio.h"
#include "game/settings/ToviAudioManager.h"
#include "game/settings/ToviVolumeData.h"
#include "game/shop/ShopBuilder.h"

namespace game {

using engine::GameObject;
using engine::Scene;
using engine::Transform;
using engine::UiTextAlign;
using glm::vec2;
using glm::vec4;
using namespace uikit;

namespace {

using Source = ToviAudioManager::Source;

// Gives each source its own child object under parent. The clip is referred to by name, so it has
// to be one that DefineGameSounds defines.
engine::AudioSource* Sound(Transform* parent, const std::string& name, const std::string& clip) {
  GameObject* g = GameObject::Create(name, parent);
  auto* a = g->AddComponent<engine::AudioSource>();
  a->clip = clip;
  return a;
}

// Every named source of the sound holder with its clip, and the sets of variants.
void BuildSounds(ToviAudioManager* m, Transform* t) {
  // A pointer to member lets a table row say which field of the manager receives the source.
  struct Single {
    Source ToviAudioManager::*field;
    const char* name;
    const char* clip;
  };
  // To add a sound, add a row; the field name is repeated as text because it becomes the child
  // object's name.
  static const Single kSingles[] = {
      {&ToviAudioManager::ClickSound, "ClickSound", "click"},
      {&ToviAudioManager::boxOpenAudioSource, "boxOpenAudioSource", "box_open"},
      {&ToviAudioManager::cardUiBtnAudioSource, "cardUiBtnAudioSource", "beep"},
      {&ToviAudioManager::cashCentAudioSource, "cashCentAudioSource", "coin_clink"},
      {&ToviAudioManager::cashRegisterAudioSource, "cashRegisterAudioSource", "register_bell"},
      {&ToviAudioManager::clickSoundNew, "clickSoundNew", "click"},
      {&ToviAudioManager::customerCounterAudioSource, "customerCounterAudioSource", "pop"},
      {&ToviAudioManager::customerEnterAudioSource, "customerEnterAudioSource", "chime"},
      {&ToviAudioManager::dayCompleteAudioSource, "dayCompleteAudioSource", "chime_up"},
      {&ToviAudioManager::droppingBoxAudioSource, "droppingBoxAudioSource", "thud"},
      {&ToviAudioManager::errorWrongValueAudioSource, "errorWrongValueAudioSource", "error"},
      {&ToviAudioManager::footStepAudioSource, "footStepAudioSource", "footstep"},
      {&ToviAudioManager::itemPlaceInRackAudioSource, "itemPlaceInRackAudioSource", "pop"},
      {&ToviAudioManager::moneyEarnAudioSource, "moneyEarnAudioSource", "success"},
      {&ToviAudioManager::moneyPaperAudioSource, "moneyPaperAudioSource", "paper_rustle"},
      {&ToviAudioManager::noMoreProductsAudioSource, "noMoreProductsAudioSource", "error"},
      {&ToviAudioManager::objectiverOpenSoundAudioSource, "objectiverOpenSoundAudioSource", "chime"},
      {&ToviAudioManager::paymentCompleteAudioSource, "paymentCompleteAudioSource", "chime_up"},
      {&ToviAudioManager::pickUpBoxAudioSource, "pickUpBoxAudioSource", "whoosh"},
      {&ToviAudioManager::profitSliderAudioSource, "profitSliderAudioSource", "click_soft"},
      {&ToviAudioManager::scanningItemAudioSource, "scanningItemAudioSource", "beep"},
      {&ToviAudioManager::shopOpenCloseAudioSource, "shopOpenCloseAudioSource", "door"},
      {&ToviAudioManager::ProductArrivalAudioSource, "ProductArrivalAudioSource", "chime"},
      {&ToviAudioManager::maleSayNoAudioSource, "maleSayNoAudioSource", "voice_no_low"},
      {&ToviAudioManager::maleHeadYesAudioSource, "maleHeadYesAudioSource", "voice_yes_low"},
      {&ToviAudioManager::femaleHeadYesAudioSource, "femaleHeadYesAudioSource", "voice_yes_high"},
      {&ToviAudioManager::femaleSayNoAudioSource, "femaleSayNoAudioSource", "voice_no_high"},
      {&ToviAudioManager::NotFoundMenAudioSource, "NotFoundMenAudioSource", "voice_murmur_low"},
      {&ToviAudioManager::NotFoundWomenAudioSource, "NotFoundWomenAudioSource", "voice_murmur_high"},
      {&ToviAudioManager::ComeBackLaterMenAudioSource, "ComeBackLaterMenAudioSource", "voice_later_low"},
      {&ToviAudioManager::ComeBackLaterWoMenAudioSource, "ComeBackLaterWoMenAudioSource", "voice_later_high"},
      {&ToviAudioManager::ShopIsEmptyMenComeBackLaterAudioSource, "ShopIsEmptyMenComeBackLaterAudioSource",
       "voice_empty_low"},
      {&ToviAudioManager::ShopIsEmptyWomenComeBackLaterAudioSource, "ShopIsEmptyWomenComeBackLaterAudioSource",
       "voice_empty_high"},
      {&ToviAudioManager::PopUpItemOnCashierTable, "PopUpItemOnCashierTable", "pop"},
  };
  // Overwrites each listed field with a freshly created source.
  for (const Single& s : kSingles) m->*s.field = Sound(t, s.name, s.clip);
  // Like Single, but the field is a list that receives one source per clip.
  struct Variants {
    std::vector<Source> ToviAudioManager::*field;
    const char* name;
    std::vector<const char*> clips;
  };
  const Variants kVariants[] = {{&ToviAudioManager::SoundCash, "SoundCash", {"coin_clink", "register_bell"}},
                                {&ToviAudioManager::SoundEarn, "SoundEarn", {"success", "chime_up"}},
                                {&ToviAudioManager::SoundItemPut, "SoundItemPut", {"pop", "click_soft"}},
                                {&ToviAudioManager::SoundBigBox, "SoundBigBox", {"box_open"}}};
  // Objects are named by set and index, such as SoundCash0 and SoundCash1. Sources are appended,
  // so running this twice on one manager would double each set.
  for (const Variants& v : kVariants)
    for (std::size_t i = 0; i < v.clips.size(); ++i)
      (m->*v.field).emplace_back(Sound(t, std::string(v.name) + std::to_string(i), v.clips[i]));
}

// A captioned slider: a rounded track (which carries the Slider), its fill and a round handle.
engine::Slider* CaptionedSlider(Scene& s, Transform* parent, const std::string& name, const std::string& caption,
                                vec2 pos, float width, vec4 colour, float lo, float hi) {
  // The row is 110 high: the caption keeps clear of the lower 60 units, and the track takes 30 of
  // them, starting 10 above the bottom edge.
  const Palette& c = Colours();
  GameObject* row = Node(s, name, parent);
  Rect(row)->Place(kTopLeft, pos, {width, 110});
  engine::Text* label = Label(s, "Caption", row->transform(), caption, 32, c.ink, UiTextAlign::UpperLeft, true);
  Rect(label->gameObject())->Stretch({0, 60}, {0, 0});
  GameObject* track = Node(s, "Track", row->transform());
  Rect(track)->Place(kBottom, {0, 10}, {width - 40, 30});
  engine::Image* back = Fill(track, vec4(0.85f, 0.88f, 0.93f, 1), 15, true);
  GameObject* area = Node(s, "Fill Area", track->transform());
  Rect(area)->Stretch();
  GameObject* fill = Node(s, "Fill", area->transform());
  Rect(fill)->Stretch();
  Fill(fill, colour, 15);
  GameObject* handleArea = Node(s, "Handle Slide Area", track->transform());
  Rect(handleArea)->Stretch();
  GameObject* handle = Node(s, "Handle", handleArea->transform());
  Fill(handle, c.white, 30);
  Rect(handle)->sizeDelta = {60, 30};
  Panel(s, "Dot", handle->transform(), kCenter, {0, 0}, {30, 30}, colour, 15);
  // Added once the fill and handle exist, since it refers to both. It sits on the track, not on
  // the row, so slider->gameObject() is the track, and that is where BuildSettings later puts
  // SliderMods.
  auto* slider = track->AddComponent<engine::Slider>();
  slider->targetGraphic = back;
  slider->fillRect = Rect(fill);
  slider->handleRect = Rect(handle);
  // Only the range is set here; the stored value is shown later by SliderMods on the same object.
  slider->SetMinValue(lo);
  slider->SetMaxValue(hi);
  return slider;
}

// A volume switch: child 0 is the on/off icon, child 1 the caption.
engine::Button* VolumeSwitch(Scene& s, Transform* parent, const std::string& name, const std::string& caption,
                             vec2 pos) {
  const Palette& c = Colours();
  GameObject* g = Panel(s, name, parent, kBottomLeft, pos, {330, 110}, c.ink, 55, true);
  // Created before the caption, which makes it child 0 as SettingsHudLayout promises; swapping the
  // two would break code that finds the icon by index.
  GameObject* icon = Panel(s, "Icon", g->transform(), kLeft, {14, 0}, {82, 82}, c.white, 41);
  icon->GetComponent<engine::Image>()->sprite = "cross";
  engine::Text* t = Label(s, "Caption", g->transform(), caption, 34, c.white, UiTextAlign::MiddleLeft, true);
  // The icon covers 14 to 96 from the left edge, so starting the text at 108 leaves a gap of 12.
  Rect(t->gameObject())->Stretch({108, 0}, {12, 0});
  auto* b = g->AddComponent<engine::Button>();
  b->targetGraphic = g->GetComponent<engine::Image>();
  return b;
}

// Setting edited by each slider slot, in the order of settingSliders. This differs from the enum's
// own numbering: slot 1 is LookSensX, whose value is 2, so a slot index cannot simply be cast to a
// Mode.
constexpr SliderMods::Mode kSliderModes[7] = {SliderMods::Mode::Resolution, SliderMods::Mode::LookSensX,
                                              SliderMods::Mode::LookSensY,  SliderMods::Mode::CashierLook,
                                              SliderMods::Mode::ColorR,     SliderMods::Mode::ColorG,
                                              SliderMods::Mode::ColorB};
// Mode of each switch slot, in the order of volumeToggles. The third slot, VibrationToggle, uses
// the mode called effect.
constexpr Tovimont::VolumeMode kVolumeModes[3] = {Tovimont::VolumeMode::music, Tovimont::VolumeMode::sound,
                                                  Tovimont::VolumeMode::effect};

}  // namespace

// Places both buttons at the top right of the hud. The first is 104 high and starts 28 down, so it
// ends at 132, and the second at 150 leaves a gap of 18.
void BuildSettingsButtons(Scene& s, Transform* hud, SettingsHudLayout& out) {
  const Palette& c = Colours();
  const SceneLook& look = Look();
  out.SettingBtn = RoundButton(s, "SettingBtn", hud, kTopRight, {-28, -28}, 104, c.ink, look.Caption("SettingBtn"), 30);
  out.SoundBtn = RoundButton(s, "SoundBtn", hud, kTopRight, {-28, -150}, 90, c.purple, look.Caption("SoundBtn"), 28);
  StateBadge(s, out.SoundBtn, look.Text("switchOff"), c.red);  // the sound is off
}

// Builds the panel and records its widgets in out, which may already hold the buttons from
// BuildSettingsButtons; it leaves those two fields alone.
void BuildSettingsPanel(Scene& s, Transform* canvas, SettingsHudLayout& out) {
  const Palette& c = Colours();
  const SceneLook& look = Look();
  out.PanelSettings = FramePanel(s, "PanelSettings", canvas, look.Text("settingsTitle"), c.ink,
                                 &out.settingsCloseButton, &out.settingsFrame);
  // Without a frame there is nothing to hold the contents. The sliders, switches and label then
  // keep the null values of a fresh layout, which BuildSettings skips.
  if (!out.settingsFrame) return;
  GameObject* body = Node(s, "SettingsBody", out.settingsFrame->transform());
  Rect(body)->Stretch({60, 40}, {60, 150});
  Transform* b = body->transform();
  // Resolution and the look speeds on the left, the shop colour on the right. The stored values
  // are the sliders' values; a look speed of 0 would freeze the camera, so those start at 0.05.
  static const char* kNames[7] = {"ResolutionSetting", "LookXSetting",  "LookYSetting", "CashierLookSetting",
                                  "ColorRSetting",     "ColorGSetting", "ColorBSetting"};
  // The last three match the red, green and blue channels their sliders edit.
  const vec4 colours[7] = {c.blue, c.green, c.green, c.teal, c.red, c.green, c.blue};
  // Read by slot, so the list needs seven captions in the order of kNames.
  const std::vector<std::string>& captions = look.List("settingsSliders");
  for (std::size_t i = 0; i < 7; ++i) {
    // Slots 0 to 3 fill the left column and 4 to 6 the right, each 130 below the one before. Slot
    // 3 lands at (0, -390), while slot 5 is the second on the right, at (860, -130).
    const bool right = i >= 4;
    const float lo = i >= 1 && i <= 3 ? 0.05f : 0.f;
    out.settingSliders[i] = CaptionedSlider(s, b, kNames[i], captions[i],
                                            {right ? 860.f : 0.f, -130.f * static_cast<float>(right ? i - 4 : i)}, 760,
                                            colours[i], lo, 1.f);
  }
  // Takes the free fourth place of the right column, below the colour sliders at 0, -130 and -260.
  engine::Text* note = PlacedLabel(s, "ColourNote", b, kTopLeft, {860, -390}, {760, 60}, look.Text("colourNote"), 28,
                                   c.inkSoft, false, UiTextAlign::UpperLeft);
  note->wrap = true;
  static const char* kSwitches[3] = {"MusicToggle", "SoundToggle", "VibrationToggle"};
  // Three captions are needed, in the order of kSwitches. Switches are 330 wide and 360 apart,
  // which leaves 30 between them.
  const std::vector<std::string>& switches = look.List("volumeSwitches");
  for (std::size_t i = 0; i < 3; ++i)
    out.volumeToggles[i] = VolumeSwitch(s, b, kSwitches[i], switches[i], {360.f * static_cast<float>(i), 0});
  // Placeholder text until the FPSDisplay that BuildSettings adds to this label writes a figure.
  // The label hangs on the frame itself, outside the inset body.
  out.fpsText = PlacedLabel(s, "FPS", out.settingsFrame->transform(), kTopLeft, {40, -30}, {220, 60}, "FPS: --", 28,
                            c.white, true, UiTextAlign::MiddleLeft);
}

// Needs a hud whose panel has been built; empty slots are passed over. Clips are defined first,
// and repeating that is allowed, so this also works when an earlier step has done it.
SettingsLayout BuildSettings(Scene&, const SettingsHudLayout& hud) {
  DefineGameSounds();
  GameObject* audio = GameObject::Create("ToviAudioManager");
  BuildSounds(audio->AddComponent<ToviAudioManager>(), audio->transform());
  SettingsLayout out;
  out.follower = audio->AddComponent<ToviAudio>();
  // The follower's own click source, separate from the manager's ClickSound and softer in tone.
  out.follower->SoundClick = Sound(audio->transform(), "SoundClick", "click_soft");
  // The settings the controller seeds on the very first start.
  for (std::size_t i = 0; i < hud.settingSliders.size(); ++i)
    if (engine::Slider* slider = hud.settingSliders[i])
      slider->gameObject()->AddComponent<SliderMods>()->Manager = kSliderModes[i];
  // Gives each switch that exists the mode of its slot.
  for (std::size_t i = 0; i < hud.volumeToggles.size(); ++i)
    if (engine::Button* toggle = hud.volumeToggles[i])
      toggle->gameObject()->AddComponent<ToviVolumeData>()->Mode = kVolumeModes[i];
  if (hud.fpsText) hud.fpsText->gameObject()->AddComponent<FPSDisplay>()->fpsText = hud.fpsText;
  return out;
}

// Connects the finished widgets to the game objects that act on them. ui is used at once and must
// not be null; the buttons, panel and music source are checked first.
void WireSettings(const SettingsHudLayout& hud, const SettingsLayout& settings, const ShopSounds& shop,
                  ToviController* controller, ToviCharacter* player, ToviUI* ui) {
  ui->PanelSettings = hud.PanelSettings;
  // The background music belongs to the shop's BG object, so the follower is pointed at that
  // source instead of getting one here.
  if (settings.follower && shop.BG) settings.follower->MusicBg = shop.BG->GetComponent<engine::AudioSource>();
  // Listeners run long after this function returns, so they copy these handles and test them at
  // each click rather than capturing the raw pointers.
  const engine::Ref<ToviController> c(controller);
  const engine::Ref<ToviCharacter> p(player);
  const engine::Ref<ToviUI> u(ui);
  if (hud.SoundBtn)
    hud.SoundBtn->onClick.AddListener([c] {
      if (c) c->enableDisableSound();
    });
  if (hud.SettingBtn)
    hud.SettingBtn->onClick.AddListener([p] {
      // The click goes to the player character, not straight to the panel.
      if (p) p->SettingBtnPressed();
    });
  const engine::Ref<GameObject> panel(hud.PanelSettings);
  // Closing hides the panel, then tells the player, then asks the UI for the interstitial ad. Each
  // step has its own test, so one missing target does not stop the others.
  if (hud.settingsCloseButton)
    hud.settingsCloseButton->onClick.AddListener([panel, p, u] {
      if (panel) panel->SetActive(false);
      if (p) p->SettingCrossPressed();
      if (u) u->WatchInterstitialAd();
    });
}

}  // namespace game

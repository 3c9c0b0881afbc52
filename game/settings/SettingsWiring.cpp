/*
 * Builds the audio objects and the contents of the settings panel for the play scene.
 * BuildSettings is the entry: it makes one holder object whose children each carry an audio
 * source, hands the sources to the manager and the volume follower, and then fills the panel. The
 * controls are only laid out here; the SliderMods and ToviVolumeData components attached to them
 * load and save the values once they start. The panel's frame must already exist in the HUD
 * layout, and the audio is built even when it does not.
 */
#include "game/settings/SettingsWiring.h"

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/scenes/HudBuilder.h"
#include "game/scenes/ShopBuilder.h"
#include "game/settings/FPSDisplay.h"
#include "game/settings/SliderMods.h"
#include "game/settings/ToviAudio.h"
#include "game/settings/ToviAudioManager.h"
#include "game/settings/ToviVolumeData.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::UiTextAlign;
using glm::vec2;
using glm::vec4;
using namespace uikit;
using Source = ToviAudioManager::Source;

// Each sound gets a child object and a source of its own, even when clips repeat, so a volume set
// on one source leaves the others alone. The clip is only assigned; nothing plays here.
engine::AudioSource* Sound(Transform* parent, const std::string& name, const std::string& clip) {
  GameObject* g = GameObject::Create(name, parent);
  auto* a = g->AddComponent<engine::AudioSource>();
  a->clip = clip;
  return a;
}

// Member pointers pair each manager field with its object name and clip, so a new sound is one
// more row plus the field and its line in ToviAudioManager::Fields. Call this once for a manager:
// a second run would overwrite the single fields but make the variant lists grow.
void BuildSounds(ToviAudioManager* m, Transform* t) {
  struct Single {
    Source ToviAudioManager::*field;
    const char* name;
    const char* clip;
  };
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
      {&ToviAudioManager::paymentCompleteAudioSource, "paymentCompleteAudioSource", "success"},
      {&ToviAudioManager::pickUpBoxAudioSource, "pickUpBoxAudioSource", "whoosh"},
      {&ToviAudioManager::profitSliderAudioSource, "profitSliderAudioSource", "click_soft"},
      {&ToviAudioManager::scanningItemAudioSource, "scanningItemAudioSource", "beep"},
      {&ToviAudioManager::shopOpenCloseAudioSource, "shopOpenCloseAudioSource", "door"},
      {&ToviAudioManager::ProductArrivalAudioSource, "ProductArrivalAudioSource", "chime_up"},
      {&ToviAudioManager::maleSayNoAudioSource, "maleSayNoAudioSource", "voice_no_low"},
      {&ToviAudioManager::maleHeadYesAudioSource, "maleHeadYesAudioSource", "voice_yes_low"},
      {&ToviAudioManager::femaleHeadYesAudioSource, "femaleHeadYesAudioSource", "voice_yes_high"},
      {&ToviAudioManager::femaleSayNoAudioSource, "femaleSayNoAudioSource", "voice_no_high"},
      {&ToviAudioManager::NotFoundMenAudioSource, "NotFoundMenAudioSource", "voice_murmur_low"},
      {&ToviAudioManager::NotFoundWomenAudioSource, "NotFoundWomenAudioSource", "voice_murmur_high"},
      {&ToviAudioManager::ComeBackLaterMenAudioSource, "ComeBackLaterMenAudioSource", "voice_no_low"},
      {&ToviAudioManager::ComeBackLaterWoMenAudioSource, "ComeBackLaterWoMenAudioSource", "voice_no_high"},
      {&ToviAudioManager::ShopIsEmptyMenComeBackLaterAudioSource, "ShopIsEmptyMenComeBackLaterAudioSource",
       "voice_murmur_low"},
      {&ToviAudioManager::ShopIsEmptyWomenComeBackLaterAudioSource, "ShopIsEmptyWomenComeBackLaterAudioSource",
       "voice_murmur_high"},
      {&ToviAudioManager::PopUpItemOnCashierTable, "PopUpItemOnCashierTable", "pop"},
  };
  // The dot binds tighter than ->*, so this reads as m->*(s.field) and assigns to the member the
  // row points at.
  for (const Single& s : kSingles) m->*s.field = Sound(t, s.name, s.clip);
  struct Variants {
    std::vector<Source> ToviAudioManager::*field;
    const char* name;
    std::vector<const char*> clips;
  };
  const Variants kVariants[] = {{&ToviAudioManager::SoundCash, "SoundCash", {"coin_clink", "register_bell"}},
                                {&ToviAudioManager::SoundEarn, "SoundEarn", {"success", "chime_up"}},
                                {&ToviAudioManager::SoundItemPut, "SoundItemPut", {"pop", "click_soft"}},
                                {&ToviAudioManager::SoundBigBox, "SoundBigBox", {"thud", "box_open"}}};
  // The index keeps the object names apart: SoundCash becomes SoundCash0 with coin_clink and
  // SoundCash1 with register_bell. The parentheses around m->*v.field are needed because the call
  // would otherwise bind first.
  for (const Variants& v : kVariants)
    for (std::size_t i = 0; i < v.clips.size(); ++i)
      (m->*v.field).emplace_back(Sound(t, std::string(v.name) + std::to_string(i), v.clips[i]));
}

// A labelled slider: a rounded track, its fill and a round handle.
engine::Slider* LabelledSlider(engine::Scene& s, Transform* parent, const std::string& name, const std::string& caption,
                               vec2 pos, float width, vec4 colour, float lo, float hi) {
  GameObject* row = Node(s, name, parent);
  Rect(row)->Place({0, 1}, pos, {width, 110});
  engine::Text* label = Label(s, "Caption", row->transform(), caption, 32, kInk, UiTextAlign::UpperLeft, true);
  Rect(label->gameObject())->Stretch({0, 60}, {0, 0});
  GameObject* track = Node(s, "Track", row->transform());
  Rect(track)->Place({0.5f, 0}, {0, 10}, {width - 40, 30});
  // The corner value of 15 is half the track's height of 30, which gives the round ends; the fill
  // repeats it to match.
  engine::Image* back = Fill(track, vec4(0.85f, 0.88f, 0.93f, 1), 15, true);
  GameObject* area = Node(s, "Fill Area", track->transform());
  Rect(area)->Stretch();
  GameObject* fill = Node(s, "Fill", area->transform());
  Rect(fill)->Stretch();
  Fill(fill, colour, 15);
  GameObject* handleArea = Node(s, "Handle Slide Area", track->transform());
  Rect(handleArea)->Stretch();
  GameObject* handle = Node(s, "Handle", handleArea->transform());
  Fill(handle, kWhite, 30);
  Rect(handle)->sizeDelta = {60, 30};
  Panel(s, "Dot", handle->transform(), {0.5f, 0.5f}, {0, 0}, {30, 30}, colour, 15);
  // The slider sits on the track, not on the row, so SliderMods has to be added to the track's
  // object to find it with GetComponent.
  auto* slider = track->AddComponent<engine::Slider>();
  slider->targetGraphic = back;
  slider->fillRect = Rect(fill);
  slider->handleRect = Rect(handle);
  // No listener is attached yet, so setting the range cannot save anything. SliderMods puts the
  // saved value in when it starts.
  slider->SetMinValue(lo);
  slider->SetMaxValue(hi);
  return slider;
}

// A volume toggle: child 0 is the on/off icon, child 1 the caption.
ToviVolumeData* Toggle(engine::Scene& s, Transform* parent, const std::string& name, const std::string& caption,
                       vec2 pos, Tovimont::VolumeMode mode) {
  GameObject* g = Panel(s, name, parent, {0, 0}, pos, {330, 110}, kInk, 55);
  // The icon has to be created before the caption, because ToviVolumeData looks for its image in
  // child 0.
  GameObject* icon = Panel(s, "Icon", g->transform(), {0, 0.5f}, {14, 0}, {82, 82}, kWhite, 41);
  // The same sprite as the default inactive icon, which is also what a volume that was never saved
  // shows.
  icon->GetComponent<engine::Image>()->sprite = "cross";
  engine::Text* t = Label(s, "Caption", g->transform(), caption, 34, kWhite, UiTextAlign::MiddleLeft, true);
  Rect(t->gameObject())->Stretch({116, 0}, {16, 0});
  auto* b = g->AddComponent<engine::Button>();
  b->targetGraphic = g->GetComponent<engine::Image>();
  // The button is hit through its background, so that image has to accept raycasts.
  b->targetGraphic->raycastTarget = true;
  auto* v = g->AddComponent<ToviVolumeData>();
  // Start reads the volume of this mode, so it has to be set before the component starts.
  v->Mode = mode;
  return v;
}

void BuildSettingsPanel(engine::Scene& s, const HudLayout& hud) {
  // Without a panel, or a frame as its first child, there is nowhere to put the controls, so the
  // sliders, toggles and frame-rate label are all left out.
  if (!hud.PanelSettings || hud.PanelSettings->transform()->childCount() == 0) return;
  Transform* frame = hud.PanelSettings->transform()->GetChild(0);
  GameObject* body = Node(s, "SettingsBody", frame);
  Rect(body)->Stretch({60, 40}, {60, 150});
  Transform* b = body->transform();
  struct Row {
    const char* name;
    const char* caption;
    SliderMods::Mode mode;
    vec2 pos;
    vec4 colour;
    float lo, hi;
  };
  // Rows are 110 high and step down by 130, leaving 20 between them; the second column starts at
  // 860, 100 past the first one's width of 760. The look sliders' floor of 0.05 keeps them from
  // saving 0, which SliderMods::Init would take as unset and replace with 0.5.
  const Row rows[] = {
      {"ResolutionSetting", "RESOLUTION", SliderMods::Mode::Resolution, {0, 0}, kBlue, 0.f, 1.f},
      {"LookXSetting", "LOOK SPEED (SIDEWAYS)", SliderMods::Mode::LookSensX, {0, -130}, kGreen, 0.05f, 1.f},
      {"LookYSetting", "LOOK SPEED (UP AND DOWN)", SliderMods::Mode::LookSensY, {0, -260}, kGreen, 0.05f, 1.f},
      {"CashierLookSetting", "LOOK SPEED AT THE COUNTER", SliderMods::Mode::CashierLook, {0, -390}, kTeal, 0.05f, 1.f},
      {"ColorRSetting", "SHOP COLOUR: RED", SliderMods::Mode::ColorR, {860, 0}, kRed, 0.f, 1.f},
      {"ColorGSetting", "SHOP COLOUR: GREEN", SliderMods::Mode::ColorG, {860, -130}, kGreen, 0.f, 1.f},
      {"ColorBSetting", "SHOP COLOUR: BLUE", SliderMods::Mode::ColorB, {860, -260}, kBlue, 0.f, 1.f},
  };
  for (const Row& r : rows) {
    engine::Slider* slider = LabelledSlider(s, b, r.name, r.caption, r.pos, 760, r.colour, r.lo, r.hi);
    // The mode alone ties a slider to its preference key, and it has to be set before SliderMods
    // starts and loads the value.
    slider->gameObject()->AddComponent<SliderMods>()->Manager = r.mode;
  }
  engine::Text* note = Label(s, "ColourNote", b, "The new colour shows when the next day starts.", 28, kInkSoft,
                             UiTextAlign::UpperLeft, false);
  // The fourth slot of the second column: three rows at 130 each put it at -390.
  Rect(note->gameObject())->Place({0, 1}, {860, -390}, {760, 60});
  // The toggles are 330 wide and step by 360, leaving 30 between them.
  Toggle(s, b, "MusicToggle", "MUSIC", {0, 0}, Tovimont::VolumeMode::music);
  Toggle(s, b, "SoundToggle", "SOUND", {360, 0}, Tovimont::VolumeMode::sound);
  Toggle(s, b, "VibrationToggle", "VIBRATION", {720, 0}, Tovimont::VolumeMode::effect);
  // Hung on the frame, not on the body, so the body's own placement does not shift it.
  engine::Text* fps = Label(s, "FPS", frame, "FPS: --", 28, kWhite, UiTextAlign::MiddleLeft, true);
  Rect(fps->gameObject())->Place({0, 1}, {40, -30}, {220, 60});
  fps->gameObject()->AddComponent<FPSDisplay>()->fpsText = fps;
}

}  // namespace

void BuildSettings(engine::Scene& s, const HudLayout& hud, const ShopLayout& shop) {
  GameObject* audio = GameObject::Create("ToviAudioManager");
  BuildSounds(audio->AddComponent<ToviAudioManager>(), audio->transform());
  auto* follower = audio->AddComponent<ToviAudio>();
  // Without BG the follower's music reference stays empty, and ToviAudio then skips the music both
  // at its start and in its volume updates.
  if (shop.BG) follower->MusicBg = shop.BG->GetComponent<engine::AudioSource>();
  // A separate source from the manager's ClickSound and clickSoundNew: ToviAudio sets this one's
  // volume from the sound switch every frame.
  follower->SoundClick = Sound(audio->transform(), "SoundClick", "click_soft");
  BuildSettingsPanel(s, hud);
}

}  // namespace game

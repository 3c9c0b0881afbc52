#include "game/settings/SettingsBuilder.h"

#include <string>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "game/core/ToviController.h"
#include "game/core/ToviUI.h"
#include "game/player/ToviCharacter.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/SceneLook.h"
#include "game/settings/GameSounds.h"
#include "game/settings/SliderMods.h"
#include "game/settings/ToviAudioManager.h"

namespace game {

using engine::GameObject;
using engine::Scene;
using engine::Transform;
using namespace uikit;

namespace {

engine::AudioSource* Sound(Transform* parent, const std::string& name, const std::string& clip) {
  GameObject* g = GameObject::Create(name, parent);
  auto* a = g->AddComponent<engine::AudioSource>();
  a->clip = clip;
  return a;
}

}  // namespace

void BuildSettingsButtons(Scene& s, Transform* hud, SettingsHudLayout& out) {
  const Palette& c = Colours();
  const SceneLook& look = Look();
  out.SettingBtn = RoundButton(s, "SettingBtn", hud, kTopRight, {-28, -28}, 104, c.ink, look.Caption("SettingBtn"), 30);
  out.SoundBtn = RoundButton(s, "SoundBtn", hud, kTopRight, {-28, -150}, 90, c.purple, look.Caption("SoundBtn"), 28);
}

void BuildSettingsPanel(Scene& s, Transform* canvas, SettingsHudLayout& out) {
  out.PanelSettings =
      FramePanel(s, "PanelSettings", canvas, Look().Text("settingsTitle"), Colours().ink, &out.settingsCloseButton);
}

void BuildSettings(Scene&, const SettingsHudLayout& hud) {
  DefineGameSounds();
  GameObject* audio = GameObject::Create("ToviAudioManager");
  auto* sounds = audio->AddComponent<ToviAudioManager>();
  sounds->clickSoundNew = Sound(audio->transform(), "clickSoundNew", "click");
  sounds->dayCompleteAudioSource = Sound(audio->transform(), "dayCompleteAudioSource", "chime_up");
  sounds->objectiverOpenSoundAudioSource = Sound(audio->transform(), "objectiverOpenSoundAudioSource", "chime");
  sounds->pickUpAudioSource = Sound(audio->transform(), "pickUpAudioSource", "whoosh");
  sounds->boxOpenAudioSource = Sound(audio->transform(), "boxOpenAudioSource", "box_open");
  sounds->droppingBoxAudioSource = Sound(audio->transform(), "droppingBoxAudioSource", "thud");
  sounds->itemPlaceInRackAudioSource = Sound(audio->transform(), "itemPlaceInRackAudioSource", "pop");
  sounds->noMoreProductsAudioSource = Sound(audio->transform(), "noMoreProductsAudioSource", "error");
  sounds->bigBoxAudioSource = Sound(audio->transform(), "bigBoxAudioSource", "box_open");
  sounds->sliderAudioSource = Sound(audio->transform(), "sliderAudioSource", "click_soft");
  sounds->shopOpenCloseAudioSource = Sound(audio->transform(), "shopOpenCloseAudioSource", "door");
  sounds->paymentCompleteAudioSource = Sound(audio->transform(), "paymentCompleteAudioSource", "chime_up");
  sounds->ProductArrivalAudioSource = Sound(audio->transform(), "ProductArrivalAudioSource", "chime");

  // The settings the controller seeds on the very first start.
  if (hud.PanelSettings) {
    const std::pair<const char*, SliderMods::Mode> settings[] = {{"ResolutionSetting", SliderMods::Mode::Resolution},
                                                                 {"CashierLookSetting", SliderMods::Mode::CashierLook},
                                                                 {"LookXSetting", SliderMods::Mode::LookSensX},
                                                                 {"LookYSetting", SliderMods::Mode::LookSensY}};
    for (const auto& [name, mode] : settings)
      GameObject::Create(name, hud.PanelSettings->transform())->AddComponent<SliderMods>()->Manager = mode;
  }
}

void WireSettings(const SettingsHudLayout& hud, ToviController* controller, ToviCharacter* player, ToviUI* ui) {
  ui->PanelSettings = hud.PanelSettings;
  const engine::Ref<ToviController> c(controller);
  const engine::Ref<ToviCharacter> p(player);
  if (hud.SoundBtn)
    hud.SoundBtn->onClick.AddListener([c] {
      if (c) c->enableDisableSound();
    });
  if (hud.SettingBtn)
    hud.SettingBtn->onClick.AddListener([p] {
      if (p) p->SettingBtnPressed();
    });
  const engine::Ref<GameObject> settings(hud.PanelSettings);
  if (hud.settingsCloseButton)
    hud.settingsCloseButton->onClick.AddListener([settings, p] {
      if (settings) settings->SetActive(false);
      if (p) p->SettingCrossPressed();
    });
}

}  // namespace game

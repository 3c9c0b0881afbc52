// Settings and audio in the real play scene: slider defaults and the render scale, the volume
// toggles and the follower, the sound holder, the frame-rate label.
#include <gtest/gtest.h>

#include <string>

#include "GameTestUtil.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/core/ToviBackend.h"
#include "game/hub/ToviUI.h"
#include "game/settings/FPSDisplay.h"
#include "game/settings/SliderMods.h"
#include "game/settings/ToviAudioManager.h"
#include "game/settings/ToviVolumeData.h"

using gametest::GameTest;

namespace {

// Shared lookups for the settings tests. Widgets are found by the mode they manage, not by scene
// path or object name, so moving them within the panel leaves these tests valid.
class SettingsSceneTest : public GameTest {
 protected:
  // Gives the first slider whose Manager equals m, or null when no slider has that mode, so check
  // the result before dereferencing it.
  SliderMods* SliderOf(SliderMods::Mode m) {
    for (SliderMods* s : engine::GameObject::FindObjectsOfType<SliderMods>(true))
      if (s->Manager == m) return s;
    return nullptr;
  }
  ToviVolumeData* ToggleOf(Tovimont::VolumeMode m) {
    for (ToviVolumeData* t : engine::GameObject::FindObjectsOfType<ToviVolumeData>(true))
      if (t->Mode == m) return t;
    return nullptr;
  }
  // The sprite is read from the toggle's first child, not from the toggle itself. Nothing is
  // null-checked, so that child must exist and carry an Image.
  std::string Icon(ToviVolumeData* t) {
    return t->transform()->GetChild(0)->gameObject()->GetComponent<engine::Image>()->sprite;
  }
  // Call this only after StartPlayScene, because the panel is reached through
  // ToviController::instance. One frame runs after activation, before a test reads the widgets.
  void OpenSettings() {
    ToviController::instance->gameObject()->GetComponent<ToviUI>()->PanelSettings->SetActive(true);
    Frames(1);
  }
};

TEST_F(SettingsSceneTest, FreshDefaultsAndTheRenderScaleAtOnce) {
  StartPlayScene();
  for (const char* key : {"resolution", "CashierLook", "LookXValue", "LookYValue"})
    EXPECT_EQ(Store().GetFloat(key), 0.5f) << key;
  // HasKey is used because a plain read could not tell an absent key from a stored default.
  for (const char* key : {"_Colorr", "_Colorg", "_Colorb"}) EXPECT_FALSE(Store().HasKey(key)) << key;
  EXPECT_EQ(engine::RenderSettings::renderScale, 1.f);

  OpenSettings();
  SliderMods* resolution = SliderOf(SliderMods::Mode::Resolution);
  ASSERT_TRUE(resolution);
  auto* slider = resolution->GetComponent<engine::Slider>();
  EXPECT_EQ(slider->value(), 0.5f);
  slider->SetValue(1.f);
  // Both checked points fit scale = value + 0.5: the default 0.5 gives 1.0, and the full 1.0 gives
  // 1.5.
  EXPECT_EQ(engine::RenderSettings::renderScale, 1.5f);
  EXPECT_EQ(Store().GetFloat("resolution"), 1.f);
  SliderOf(SliderMods::Mode::ColorG)->GetComponent<engine::Slider>()->SetValue(0.25f);
  EXPECT_EQ(Store().GetFloat("_Colorg"), 0.25f);
  SliderOf(SliderMods::Mode::LookSensX)->GetComponent<engine::Slider>()->SetValue(0.8f);
  EXPECT_EQ(Store().GetFloat("LookXValue"), 0.8f);

  // Putting the static back to 1 means the 1.5 expected after the restart has to come from the
  // stored slider value, not from what the slider set earlier.
  engine::RenderSettings::renderScale = 1.f;
  RestartPlayScene();
  EXPECT_EQ(engine::RenderSettings::renderScale, 1.5f);
}

TEST_F(SettingsSceneTest, TogglesSwitchSaveAndShowTheirIcon) {
  StartPlayScene();
  OpenSettings();
  for (auto mode : {Tovimont::VolumeMode::music, Tovimont::VolumeMode::sound, Tovimont::VolumeMode::effect}) {
    ToviVolumeData* t = ToggleOf(mode);
    ASSERT_TRUE(t);
    // On a fresh store each switch starts off, so the first click must store 1 and the second 0.
    EXPECT_EQ(Icon(t), t->InactiveIcon);
    auto* button = t->GetComponent<engine::Button>();
    button->onClick.Invoke();
    EXPECT_EQ(Tovimont::ToviBackend::GetVolume(mode), 1.f);
    EXPECT_EQ(Icon(t), t->ActiveIcon);
    button->onClick.Invoke();
    EXPECT_EQ(Tovimont::ToviBackend::GetVolume(mode), 0.f);
    EXPECT_EQ(Icon(t), t->InactiveIcon);
  }
  // A value that is neither on nor off is left alone.
  ToviVolumeData* music = ToggleOf(Tovimont::VolumeMode::music);
  // The loop's second click left music at 0, so a stored 0.5 would show up in the next check.
  music->ModeTake = 0.5f;
  music->TakeAction();
  EXPECT_EQ(Tovimont::ToviBackend::GetVolume(Tovimont::VolumeMode::music), 0.f);
  // Out-of-range modes read 0 and write nothing.
  Tovimont::ToviBackend::SetVolume(1.f, static_cast<Tovimont::VolumeMode>(3));
  EXPECT_EQ(Tovimont::ToviBackend::GetVolume(static_cast<Tovimont::VolumeMode>(3)), 0.f);
}

TEST_F(SettingsSceneTest, MusicFollowsItsSwitchTheNextFrame) {
  StartPlayScene();
  auto* bg = engine::GameObject::Find("BG")->GetComponent<engine::AudioSource>();
  Frames(1);
  EXPECT_TRUE(bg->isPlaying());
  // Switched off means silent, not stopped: the source keeps playing at volume 0.
  EXPECT_EQ(bg->volume, 0.f);
  // Written straight to the backend without a click, so the source has to pick up the new value by
  // itself within one frame.
  Tovimont::ToviBackend::SetVolume(1.f, Tovimont::VolumeMode::music);
  Frames(1);
  EXPECT_EQ(bg->volume, 1.f);
}

TEST_F(SettingsSceneTest, ButtonsThatOutliveTheSceneDoNotCollectClickHandlers) {
  StartPlayScene();
  AdsManager* ads = AdsManager::Instance.get();
  ASSERT_TRUE(ads);
  engine::Button* kept = ads->gameObject()->GetComponentInChildren<engine::Button>(true);
  ASSERT_TRUE(kept) << "the advertising panels have buttons";
  // The baseline is taken after the first start. One extra handler per restart would make the
  // count three higher at the end.
  const std::size_t handlers = kept->onClick.listenerCount();
  for (int day = 0; day < 3; ++day) RestartPlayScene();
  EXPECT_EQ(kept->onClick.listenerCount(), handlers);
}

TEST_F(SettingsSceneTest, EveryNamedSoundAndTheVariants) {
  StartPlayScene();
  ToviAudioManager* m = ToviAudioManager::Instance.get();
  ASSERT_TRUE(m);
  // Counts the fields that hold an object reference and, among them, those that resolve to
  // nothing. Other field kinds are skipped.
  struct Lister final : engine::FieldVisitor {
    int refs = 0, missing = 0;
    void Visit(std::string_view, const engine::FieldPtr& f) override {
      if (auto* r = std::get_if<engine::RefBase*>(&f)) {
        ++refs;
        if (!(*r)->GetObject()) ++missing;
      }
    }
  } lister;
  m->Fields(lister);
  // Update this number whenever a visited reference field is added to or removed from
  // ToviAudioManager.
  EXPECT_EQ(lister.refs, 34);
  EXPECT_EQ(lister.missing, 0);
  // The recorder's total is cumulative, so the four calls are measured as a difference.
  const std::size_t before = recorder->totalPlayed();
  m->StartCash();
  m->EarnCash();
  m->StartItemPut();
  m->StartBigBox();
  EXPECT_EQ(recorder->totalPlayed(), before + 4);
}

TEST_F(SettingsSceneTest, FrameRateLabel) {
  StartPlayScene();
  OpenSettings();
  auto* fps = engine::GameObject::FindObjectOfType<FPSDisplay>();
  ASSERT_TRUE(fps);
  // At the expected 60 frames per second this is two seconds of running before the label is read.
  Frames(120);
  EXPECT_EQ(fps->fpsText->text, "FPS: 60");
}

}  // namespace

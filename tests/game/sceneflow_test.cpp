// The scenes by build index: splash, home loading, main menu, play, and the scene-change modes.
#include <gtest/gtest.h>

#include "GameTestUtil.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/core/HomeLoading.h"
#include "game/core/MainMenuManager.h"
#include "game/core/ToviBackend.h"
#include "game/core/ToviLoading.h"
#include "game/core/ToviMain.h"
#include "game/core/ToviRef.h"
#include "game/core/splashLoading.h"
#include "game/remoteconfig/MyRemoteConfigManager.h"

using gametest::GameTest;
using Tovimont::SceneLoadMode;
using Tovimont::ToviBackend;

namespace {

// Drives the game's scenes in simulated time and judges the outcome by the active scene index and
// by components looked up in the loaded scene. The scenes have to be registered before a load,
// because an index stands for nothing until then. One test follows a single run from scene 0 to
// scene 3 and back to the menu; the others load the scene they need directly. A scene change takes
// effect only when a frame ends, so a frame has to run between asking for a change and checking
// the index. Component pointers are fetched again after a change.
class SceneFlowTest : public GameTest {
 protected:
  int Active() const { return scene->activeSceneIndex(); }
  template <class T>
  T* Find() {
    return engine::GameObject::FindObjectOfType<T>();
  }
};

TEST_F(SceneFlowTest, FromTheSplashThroughTheMenuIntoTheShop) {
  RegisterGameScenes();
  game::LaunchOptions skip;
  skip.skipIntro = true;
  // Skipping the intro starts at the play scene, index 3, while default options start at the
  // splash, index 0.
  EXPECT_EQ(game::FirstScene(skip), 3);
  scene->LoadSceneNow(game::FirstScene(game::LaunchOptions{}));
  ASSERT_EQ(Active(), 0);
  splashLoading* splash = Find<splashLoading>();
  ASSERT_TRUE(splash && splash->fillImage);
  EXPECT_EQ(splash->fillDuration, 10.f);
  Seconds(5);
  // Five of the ten seconds of fill give 5 / 10 = 0.5; the tolerance leaves room for a frame of
  // drift.
  EXPECT_NEAR(splash->fillImage->fillAmount, 0.5f, 0.02f);
  // The advertising manager moves on after its splash delay; the services stay for the run.
  while (Active() == 0 && engine::Time::time < 12) Frames(1);
  // The loop stops at 12 seconds, so a splash that never ends fails here instead of hanging. The
  // change comes at 9 seconds, before the 10-second bar is full, so the bar is not what ends the
  // splash.
  ASSERT_EQ(Active(), 1);
  EXPECT_NEAR(engine::Time::time, 9.0, 0.05);
  EXPECT_TRUE(AdsManager::Instance);
  EXPECT_TRUE(AnalyticsManager::instance);
  EXPECT_TRUE(MyRemoteConfigManager::Instance);

  HomeLoading* home = Find<HomeLoading>();
  ASSERT_TRUE(home && home->fillImage);
  Seconds(1.5);
  // Half full after 1.5 seconds means 3 seconds in all; the further 1.6 seconds bring the total to
  // 3.1, just past the end.
  EXPECT_NEAR(home->fillImage->fillAmount, 0.5f, 0.02f);
  EXPECT_FALSE(home->isLoadingComplete);
  Seconds(1.6);
  EXPECT_EQ(Active(), 2);

  // A fresh device: nothing saved yet, the menu shows its defaults.
  MainMenuManager* menu = Find<MainMenuManager>();
  ASSERT_TRUE(menu);
  Frames(1);
  EXPECT_EQ(menu->totalCashText->text, "10000.00");
  EXPECT_EQ(menu->totalEnergyText->text, "100");
  // The labels show 10000.00 without storing it, so the missing key is what tells a fresh device
  // from one that has visited the shop.
  EXPECT_FALSE(Store().HasKey(ToviRef::CashValue));

  Find<ToviMain>()->StartGame();
  Frames(1);
  EXPECT_EQ(Active(), 3);
  ASSERT_TRUE(ToviController::instance);
  EXPECT_TRUE(AdsManager::Instance);

  // After the first visit of the shop the menu shows the saved values.
  ToviBackend::LoadSceneMode(SceneLoadMode::target, 2);
  // The first frame ends with the scene change and the second lets the new menu run before its
  // labels are read.
  Frames(2);
  menu = Find<MainMenuManager>();
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->totalCashText->text, "150.00");
  EXPECT_EQ(menu->totalEnergyText->text, "100");
}

TEST_F(SceneFlowTest, ExitAsksFirst) {
  RegisterGameScenes();
  scene->LoadSceneNow(2);
  Frames(1);
  MainMenuManager* menu = Find<MainMenuManager>();
  ASSERT_TRUE(menu && menu->ExitPanel);
  EXPECT_FALSE(menu->ExitPanel->activeSelf());
  menu->ExitGame();
  EXPECT_TRUE(menu->ExitPanel->activeSelf());
  menu->ExitNoBtn();
  EXPECT_FALSE(menu->ExitPanel->activeSelf());
  // Answering no must only close the panel. The request is checked before the second ExitGame so
  // that a quit caused by the first round cannot pass for the later yes.
  EXPECT_FALSE(engine::Application::quitRequested());
  menu->ExitGame();
  menu->ExitYesBtn();
  EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(SceneFlowTest, SceneChangeModes) {
  // Plain scenes, so the modes are seen alone.
  for (int i = 0; i < 4; ++i)
    scene->RegisterScene(i, "S" + std::to_string(i), [i](engine::Scene& s) { s.CreateGameObject("Scene" + std::to_string(i)); });
  struct Case {
    int from;
    SceneLoadMode mode;
    int value;
    int to;
  };
  // The ends are held: next from 3 stays at 3 and back from 0 stays at 0. Target goes to the value
  // itself, here 0, and the unknown mode 7 stays at 2 although its value is 1.
  const Case cases[] = {
      {2, SceneLoadMode::next, 0, 3},   {2, SceneLoadMode::back, 0, 1},
      {2, SceneLoadMode::target, 0, 0}, {1, SceneLoadMode::refesh, 0, 1},
      {3, SceneLoadMode::next, 0, 3},   {0, SceneLoadMode::back, 0, 0},
      {2, static_cast<SceneLoadMode>(7), 1, 2},
  };
  for (const Case& k : cases) {
    scene->LoadSceneNow(k.from);
    // A reload of scene 1 leaves the index at 1, so only a different object id can show that the
    // scene was rebuilt.
    const uint64_t before = engine::GameObject::Find("Scene" + std::to_string(k.from))->GetInstanceID();
    ToviBackend::LoadSceneMode(k.mode, k.value);
    EXPECT_EQ(Active(), k.from) << "changes only at the end of the frame";
    Frames(1);
    EXPECT_EQ(Active(), k.to) << k.from << " mode " << static_cast<int>(k.mode);
    if (k.mode == SceneLoadMode::refesh) {
      EXPECT_NE(engine::GameObject::Find("Scene1")->GetInstanceID(), before);  // built anew
    }
  }
}

TEST_F(SceneFlowTest, PlainLoadingScreenGoesToTheHomeLoadingAfterThreeSeconds) {
  RegisterGameScenes();
  scene->RegisterScene(7, "Loading", [](engine::Scene& s) { s.CreateGameObject("Loading")->AddComponent<ToviLoading>(); });
  scene->LoadSceneNow(7);
  Seconds(2.9);
  EXPECT_EQ(Active(), 7);
  Seconds(0.2);
  EXPECT_EQ(Active(), 1);
}

}  // namespace

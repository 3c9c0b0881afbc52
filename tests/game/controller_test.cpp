// The game controller in the real play scene: first and later starts, the HUD labels, the
// store-level rule, blockers, colour, the first-start screens with their hooks, the sound switch.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "GameTestUtil.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/adtriggers/IdleStateAd.h"
#include "game/computer/ComputerController.h"
#include "game/core/BooleanManager.h"
#include "game/core/ToviCustomColor.h"
#include "game/core/ToviRef.h"
#include "game/customers/CashRegister.h"
#include "game/customers/NPC.h"
#include "game/hub/ToviUI.h"
#include "game/player/ToviCharacter.h"
#include "game/progress/TutorialManager.h"
#include "game/progress/TutorialState.h"
#include "game/remoteconfig/MyRemoteConfigManager.h"
#include "game/stock/ToviBox.h"

using gametest::GameTest;

namespace {

std::string Text(const engine::Ref<engine::Text>& t) { return t ? t->text : std::string("<none>"); }
// An unset reference counts as not shown. activeSelf reads the object's own switch and ignores its
// parents, which is why tests that care about real visibility ask activeInHierarchy instead.
bool Shown(const engine::Ref<engine::GameObject>& g) { return g && g->activeSelf(); }

// An advertising network whose static interstitial is always ready and closes when told to.
class FakeAds final : public IAdsProvider {
 public:
  int staticShows = 0;
  // Holds the completion of the latest static request; a further request overwrites it.
  AdCallback lastComplete;
  void Initialize() override {}
  bool ShowBannerAd(AdCallback, AdCallback, AdCallback) override { return false; }
  bool ShowInterstitialAd(AdCallback, AdCallback, AdCallback) override { return false; }
  // Returning true accepts the request, but nothing is called back yet: the completion is kept and
  // the other two callbacks are dropped. That gives a test the gap it needs to look at the log
  // between the request and its completion.
  bool ShowStaticInterstitialAd(AdCallback onComplete, AdCallback, AdCallback) override {
    ++staticShows;
    lastComplete = std::move(onComplete);
    return true;
  }
  bool ShowRewardedAd(AdCallback, AdCallback, AdCallback) override { return false; }
  void LoadBannerAD() override {}
  void LoadInterstitialAD() override {}
  void LoadRewardedAD() override {}
  void LoadAppOpenAD() override {}
  bool CheckRewardIsAvailable() override { return false; }
  bool CheckInterstitialIsAvailable() override { return false; }
  bool CheckStaticInterstitialIsAvailable() override { return true; }
  bool CheckBannerIsAvailable() override { return false; }
  void HideBanner() override {}
  bool ShowHideBanner() override { return false; }
  void DestroyBanner() override {}
};

// The tests steer the game through the saved store, which outlives a scene. Values meant for the
// start must be written before StartPlayScene or RestartPlayScene; values written during play take
// effect through a frame or an Update call. A restart builds a new scene, so a test that goes on
// to inspect the controller must take the pointer the restart returns and drop the old one.
class ControllerTest : public GameTest {
 protected:
  // ToviUI sits on the controller's own game object. The callers use the result without a check,
  // so the two components have to stay together.
  ToviUI* Ui(ToviController* c) { return c->gameObject()->GetComponent<ToviUI>(); }
  // Writes the same marker that a first start leaves behind. It has to run before the scene
  // starts, because it is there to make that start count as a later one.
  void MarkSecondStart() { Store().SetString("ToviLauncher", "done"); }
};

TEST_F(ControllerTest, FirstStartOnAFreshDevice) {
  RegisterGameScenes();
  // The scene is loaded by hand here instead of through StartPlayScene, because the two
  // placeholder texts below must be in the labels before the first frame runs. The controller's
  // static instance is already set once the load returns.
  scene->LoadSceneNow(3);
  ToviController* c = ToviController::instance.get();
  ASSERT_NE(c, nullptr);
  // The plain money label and the energy label keep the scene's text until the values change.
  ToviUI* ui = Ui(c);
  ui->CashText->text = "scene cash";
  ui->Energy->text = "scene energy";
  Frames(1);

  EXPECT_EQ(Text(c->CashValue), "$150.00");
  EXPECT_EQ(Text(c->StoreLevel), "STORE LEVEL 1");
  EXPECT_EQ(c->LevelValueFill->fillAmount, 0.f);
  EXPECT_EQ(Text(c->dayShop), "DAY 1");
  EXPECT_TRUE(Shown(c->welcomeScreen));
  EXPECT_FALSE(Shown(c->plusBtnCash));
  EXPECT_FALSE(Shown(c->plusBtnEnergy));
  EXPECT_FALSE(Shown(c->notificationCanvas));
  EXPECT_EQ(ui->CashText->text, "scene cash");
  EXPECT_EQ(ui->Energy->text, "scene energy");

  // Saved start values, the launch marker, the settings' defaults and the render scale.
  EXPECT_EQ(Store().GetFloat(ToviRef::CashValue), 150.f);
  EXPECT_EQ(Store().GetFloat(ToviRef::StoreLevel), 1.f);
  EXPECT_EQ(Store().GetInt(ToviRef::EnergyValue), 100);
  EXPECT_EQ(Store().GetString("ToviLauncher"), "done");
  for (auto key : {ToviRef::ValueResolution, ToviRef::ValueCashier, ToviRef::ValueLookX, ToviRef::ValueLookY})
    EXPECT_EQ(Store().GetFloat(key), 0.5f) << key;
  // The four settings above get a default of 0.5, but no colour is saved on a first start. An
  // absent channel is a state of its own, and the shop is then painted black, as the colour test
  // checks.
  EXPECT_FALSE(Store().HasKey(ToviRef::ColorChannel('r')));
  EXPECT_EQ(engine::RenderSettings::renderScale, 1.f);

  // The two tutorial deliveries are asked for half a second after the start.
  ASSERT_TRUE(c->ComputerController);
  // The two waits bracket the half second: after 0.4 s nothing has been requested, after 0.4 + 0.2
  // = 0.6 s both deliveries have been requested exactly once.
  Seconds(0.4);
  EXPECT_EQ(c->ComputerController->tutorialSmallBoxRequests, 0);
  Seconds(0.2);
  EXPECT_EQ(c->ComputerController->tutorialSmallBoxRequests, 1);
  EXPECT_EQ(c->ComputerController->tutorialBigBoxRequests, 1);

  // Until here both labels still hold the placeholder texts, so the values read below can only
  // come from these two calls. This label prints the money without the dollar sign that CashValue
  // carries.
  c->UpdateEnergy();
  c->UpdateCash();
  EXPECT_EQ(ui->Energy->text, "100");
  EXPECT_EQ(ui->CashText->text, "150.00");
}

// The game unpacks the first start's big box itself: a second after its delivery the shelf stands
// at the tutorial's spot, turned round, pointed at by the tutorial and kept in the world save.
TEST_F(ControllerTest, FirstStartUnpacksTheTutorialShelfAtItsSpot) {
  ToviController* c = StartPlayScene();
  ASSERT_TRUE(c && c->tutorialShelfTransform);
  // A copy of the position, taken before the waits, so later checks compare with where the spot
  // was at the start. It is also used after the restart, when the first scene's transform is no
  // longer the one to ask.
  const glm::vec3 spot = c->tutorialShelfTransform->position();
  // The box arrives at 0.5 s and is unpacked a second later, at 1.5 s. After 1.2 s it has lain
  // there for about 0.7 s, so the shelf must not exist yet; the further 0.3 s reaches the mark.
  Seconds(1.2);
  EXPECT_FALSE(c->shelfTutorial) << "not before the big box has lain there a second";
  Seconds(0.3);
  ASSERT_TRUE(c->shelfTutorial) << "the shelf is placed 1.5 s after the first start";
  engine::GameObject* shelf = c->shelfTutorial.get();
  EXPECT_TRUE(shelf->activeInHierarchy());
  EXPECT_EQ(shelf->layer, 11);
  EXPECT_LT(glm::length(shelf->transform()->position() - spot), 1e-3f);
  // The remainder folds the difference into -180 to 180 degrees, so equal headings pass however
  // the angle is wrapped: 180 gives 0, and -180 gives -360, which also folds to 0. A plain
  // subtraction would fail on the second form.
  EXPECT_NEAR(std::remainder(shelf->transform()->eulerAngles().y - 180.f, 360.f), 0.f, 0.5f);
  for (ToviBox* box : engine::GameObject::FindObjectsOfType<ToviBox>())
    EXPECT_NE(box->gameObject()->name, "BigBox") << "the big box is gone once unpacked";
  Seconds(0.5);
  // The save is searched as plain text: the shelf's object name must occur in it and the box's
  // name must not. Otherwise a restart could bring back the box, or lose the shelf.
  const std::string saved = Store().GetString(ToviRef::ContainerGamePlay);
  EXPECT_NE(saved.find(shelf->name), std::string::npos) << saved;
  EXPECT_EQ(saved.find("BigBox"), std::string::npos) << saved;

  // The next start rebuilds it where it stood and points the tutorial at it again.
  c = RestartPlayScene();
  // Waiting past the 1.5 s mark gives a repeated delivery time to happen. With the request count
  // still 0, the shelf must have come from the save and not from a second big box.
  Seconds(1.6);
  ASSERT_TRUE(c && c->shelfTutorial);
  EXPECT_LT(glm::length(c->shelfTutorial->transform()->position() - spot), 1e-3f);
  EXPECT_NEAR(std::remainder(c->shelfTutorial->transform()->eulerAngles().y - 180.f, 360.f), 0.f, 0.5f);
  EXPECT_EQ(c->ComputerController->tutorialBigBoxRequests, 0);
}

TEST_F(ControllerTest, SecondStartKeepsTheSavedGame) {
  StartPlayScene();
  Seconds(1);  // the first start has sent its boxes
  // 42.5 differs from the 150 of a first start, so a restart that wrote the start values again
  // would be caught both in the label and in the store.
  Store().SetFloat(ToviRef::CashValue, 42.5f);
  ToviController* c = RestartPlayScene();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Text(c->CashValue), "$42.50");
  EXPECT_FALSE(Shown(c->welcomeScreen));
  Seconds(1);
  EXPECT_EQ(c->ComputerController->tutorialSmallBoxRequests, 0);
  EXPECT_EQ(c->ComputerController->tutorialBigBoxRequests, 0);
  EXPECT_EQ(Store().GetString("ToviLauncher"), "done");
  EXPECT_EQ(Store().GetFloat(ToviRef::CashValue), 42.5f);
}

TEST_F(ControllerTest, SixPointsRaiseTheStoreLevel) {
  ToviController* c = StartPlayScene();
  // Five customers served: the bar shows 5/6 and the level stays.
  Store().SetFloat(ToviRef::LevelPickedValue, 5.f);
  c->LevelUpdate();
  EXPECT_FLOAT_EQ(c->LevelValueFill->fillAmount, 5.f / 6.f);
  EXPECT_EQ(Text(c->StoreLevel), "STORE LEVEL 1");
  // The sound is counted relative to this point, so chimes played earlier in the scene do not
  // matter; the level-up must add exactly one.
  const int chimes = recorder->CountPlayed("chime_up");

  // The sixth: one level up, with the sound, and the bar starts again.
  Store().SetFloat(ToviRef::LevelPickedValue, Store().GetFloat(ToviRef::LevelPickedValue) + 1.f);
  c->LevelUpdate();
  EXPECT_EQ(Store().GetFloat(ToviRef::StoreLevel), 2.f);
  EXPECT_EQ(Store().GetFloat(ToviRef::LevelPickedValue), 0.f);
  EXPECT_EQ(c->LevelValueFill->fillAmount, 0.f);
  EXPECT_EQ(Text(c->StoreLevel), "STORE LEVEL 2");
  EXPECT_EQ(recorder->CountPlayed("chime_up"), chimes + 1);

  // Whole levels print without decimals.
  Store().SetFloat(ToviRef::StoreLevel, 3.f);
  c->LevelUpdate();
  EXPECT_EQ(Text(c->StoreLevel), "STORE LEVEL 3");
}

TEST_F(ControllerTest, LabelFormats) {
  ToviController* c = StartPlayScene();
  ToviUI* ui = Ui(c);
  // Every row runs in three steps: write the store, trigger the refresh, read the label. The
  // refresh differs by label: CashValue follows the store after a single frame, while the others
  // are refreshed by their own Update call.
  struct Case {
    std::function<void()> write;
    std::function<void()> show;
    std::function<std::string()> read;
    std::string expected;
  };
  const Case cases[] = {
      {[&] { Store().SetFloat(ToviRef::CashValue, 1234.5f); }, [&] { c->UpdateCash(); },
       [&] { return ui->CashText->text; }, "1234.50"},
      {[&] { Store().SetFloat(ToviRef::CashValue, 7.f); }, [&] { Frames(1); }, [&] { return Text(c->CashValue); },
       "$7.00"},
      {[&] { Store().SetFloat(ToviRef::CashValue, 0.1f); }, [&] { Frames(1); }, [&] { return Text(c->CashValue); },
       "$0.10"},
      {[&] { Store().SetInt(ToviRef::EnergyValue, 120); }, [&] { c->UpdateEnergy(); }, [&] { return ui->Energy->text; },
       "120"},
      {[] {}, [&] { c->UpdateCheckout(); }, [&] { return Text(c->completedCheckouttext); }, "0"},
      {[&] { Store().SetInt("totalCheckOuts", 17); }, [&] { c->UpdateCheckout(); },
       [&] { return Text(c->completedCheckouttext); }, "17"},
      {[&] { Store().SetInt("DaysCounter", 12); }, [&] { c->UpdateDay(); }, [&] { return Text(c->dayShop); }, "DAY 12"},
  };
  // The rows share one scene and one store, so their order matters. The checkout row expecting "0"
  // writes nothing and has to come before the row that stores 17.
  for (const Case& k : cases) {
    k.write();
    k.show();
    EXPECT_EQ(k.read(), k.expected);
  }
}

TEST_F(ControllerTest, ShortcutsAndObjectiveCardsFollowDayAndTutorial) {
  struct Case {
    int day;  // 0: never written
    int fastDelivery;
    bool shortcuts;
    bool cards;
  };
  // The day and the delivery step are varied together. Day 2 shows the shortcuts without the
  // tutorial, and on day 1 step 1 shows them but step 2 does not; the cards show in both steps.
  // The row with day 0 must stay first, since the loop never removes a day once it is written.
  const Case cases[] = {{0, 0, false, false}, {2, 0, true, false}, {1, 1, true, true}, {1, 2, false, true}};
  StartPlayScene();
  for (const Case& k : cases) {
    if (k.day) Store().SetInt("DaysCounter", k.day);
    Store().SetInt("ScreenFastDelivery", k.fastDelivery);
    // The scene is restarted for every row, so that each pair of saved values is judged by a fresh
    // start.
    ToviController* c = RestartPlayScene();
    EXPECT_EQ(Shown(c->plusBtnCash), k.shortcuts) << k.day << "/" << k.fastDelivery;
    EXPECT_EQ(Shown(c->plusBtnEnergy), k.shortcuts) << k.day << "/" << k.fastDelivery;
    EXPECT_EQ(Shown(c->notificationCanvas), k.cards) << k.day << "/" << k.fastDelivery;
  }
}

TEST_F(ControllerTest, BoughtExpansionsHideTheirBlockers) {
  MarkSecondStart();
  Store().SetString(ToviRef::ExpandBoxThree, "done");
  Store().SetString(ToviRef::ExpandBoxFive, "done");
  ToviController* c = StartPlayScene();
  EXPECT_TRUE(Shown(c->BoxOne));
  EXPECT_TRUE(Shown(c->BoxTwo));
  EXPECT_FALSE(Shown(c->BoxThree));
  EXPECT_TRUE(Shown(c->BoxFour));
  ASSERT_TRUE(c->BoxFive);
  // The fifth blocker is recorded, not expected to be hidden, although its purchase is saved too.
  // The check after the refresh is that UpdateBoxsRoom leaves it as it was.
  const bool fiveAsBuilt = c->BoxFive->activeSelf();
  // A purchase during play, then the refresh the expansion page asks for.
  Store().SetString(ToviRef::ExpandBoxOne, "done");
  c->UpdateBoxsRoom();
  EXPECT_FALSE(Shown(c->BoxOne));
  EXPECT_EQ(c->BoxFive->activeSelf(), fiveAsBuilt);
}

TEST_F(ControllerTest, ShopColourComesFromTheSavedChannels) {
  ToviController* c = StartPlayScene();
  ASSERT_TRUE(c->ColorManagement);
  ASSERT_FALSE(c->ColorManagement->Renders.empty());
  for (auto& r : c->ColorManagement->Renders) EXPECT_EQ(r->material.GetColor("_Color"), glm::vec4(0, 0, 0, 1));
  // Three different values make swapped channels visible, and 1, 0.5 and 0.25 are exact in binary,
  // so the colours can be compared with EXPECT_EQ. Alpha is not saved and stays 1.
  Store().SetFloat(ToviRef::ColorChannel('r'), 1.f);
  Store().SetFloat(ToviRef::ColorChannel('g'), 0.5f);
  Store().SetFloat(ToviRef::ColorChannel('b'), 0.25f);
  c = RestartPlayScene();
  for (auto& r : c->ColorManagement->Renders) {
    // The colour is checked in two places, the "_Color" property and the material's color field,
    // so the two cannot drift apart unnoticed.
    EXPECT_EQ(r->material.GetColor("_Color"), glm::vec4(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(r->material.color, glm::vec4(1, 0.5f, 0.25f, 1));
  }
}

TEST_F(ControllerTest, WelcomeAndObjectiveScreensWithTheirHooks) {
  ToviController* c = StartPlayScene();
  Seconds(1);  // analytics is up
  AdsManager* ads = AdsManager::Instance.get();
  MyRemoteConfigManager* remote = MyRemoteConfigManager::Instance.get();
  ASSERT_TRUE(ads && remote);
  FakeAds fake;
  // The fake goes to the front of the providers, ahead of those already registered. The list holds
  // a bare pointer to this local object, so it must be taken out again before the test returns.
  ads->_adsProviders.insert(ads->_adsProviders.begin(), &fake);

  // Switch off: no advertisement, the screen closes and the objectives follow 0.1 s later.
  remote->welcomeScreenCloseValue = false;
  // Marks the current end of the log. Contains then looks just at later lines, so an event logged
  // earlier cannot satisfy the check; the mark is renewed for the second screen.
  uint64_t since = engine::Log::lastSeq();
  c->CloseWelcomeScreen();
  EXPECT_EQ(fake.staticShows, 0);
  EXPECT_FALSE(Shown(c->welcomeScreen));
  EXPECT_TRUE(engine::Log::Contains("Firebase Event Triggered : Welcome_Screen_Close", since));
  EXPECT_FALSE(Shown(c->ObjectiveScreen));
  const int chimes = recorder->CountPlayed("chime");
  // 0.15 s is just past the 0.1 s delay, and the chime count taken before the wait ties the new
  // sound to the objectives appearing.
  Seconds(0.15);
  EXPECT_TRUE(Shown(c->ObjectiveScreen));
  EXPECT_EQ(recorder->CountPlayed("chime"), chimes + 1);

  // Switch on: the request goes out without waiting; only its completion reports the placement.
  remote->objectiveScreenCloseValue = true;
  since = engine::Log::lastSeq();
  // Set to 1 first, so that the 0 read after closing proves the close wrote it; a missing key
  // could not show that.
  Store().SetInt("ScreenLookAround", 1);
  c->CloseObjectiveScreen();
  EXPECT_EQ(fake.staticShows, 1);
  EXPECT_FALSE(Shown(c->ObjectiveScreen));
  EXPECT_TRUE(engine::Log::Contains("Firebase Event Triggered : Objective_Screen_Close", since));
  EXPECT_FALSE(engine::Log::Contains("Static_Inter_Show_Objective_Close", since));
  EXPECT_EQ(Store().GetInt("ScreenLookAround"), 0);
  ASSERT_TRUE(TutorialManager::instance);
  // Compares the whole list: closing the objectives must ask the tutorial for state 0, once, with
  // no other request before or after it.
  EXPECT_EQ(TutorialManager::instance->requestedStates, std::vector<int>{0});
  ASSERT_TRUE(fake.lastComplete);
  // Plays the network's part by hand. The placement was absent from the log a moment ago and the
  // mark is unchanged, so its appearance now must come from this callback.
  fake.lastComplete("Static Interstitial Shown");
  EXPECT_TRUE(engine::Log::Contains("Firebase Event Triggered : Static_Inter_Show_Objective_Close", since));
  // Removes the fake while it is still alive. This takes the first entry, so nothing else may be
  // inserted in front of it in between.
  ads->_adsProviders.erase(ads->_adsProviders.begin());
}

TEST_F(ControllerTest, SoundSwitchAndItsStateAfterAReload) {
  ToviController* c = StartPlayScene();
  engine::GameObject* bg = engine::GameObject::Find("BG");
  ASSERT_NE(bg, nullptr);
  auto* music = bg->GetComponent<engine::AudioSource>();
  ASSERT_NE(music, nullptr);
  c->enableDisableSound();
  EXPECT_FALSE(c->soundIsOn);
  EXPECT_EQ(engine::AudioListener::volume, 0.f);
  // Off means paused, not stopped, together with a listener volume of 0. The second press must
  // bring back all three: the flag, the listener at 1 and the music playing at its own volume of
  // 0.2.
  EXPECT_TRUE(music->isPaused());
  c->enableDisableSound();
  EXPECT_TRUE(c->soundIsOn);
  EXPECT_EQ(engine::AudioListener::volume, 1.f);
  EXPECT_EQ(music->volume, 0.2f);
  EXPECT_TRUE(music->isPlaying());

  // Off, then the day ends: the new scene's switch reads on, and so is the sound.
  c->enableDisableSound();
  c = RestartPlayScene();
  EXPECT_TRUE(c->soundIsOn);
  EXPECT_EQ(engine::AudioListener::volume, 1.f);
}

TEST_F(ControllerTest, ShortcutButtonsOpenTheComputerPages) {
  MarkSecondStart();
  Store().SetInt("DaysCounter", 2);
  ToviController* c = StartPlayScene();
  ComputerController* computer = c->ComputerController.get();
  ASSERT_TRUE(computer && computer->crossBtn && computer->bgRef);
  // The page is moved off centre and the cross is hidden beforehand, so the checks below see what
  // the button press did and not how the scene was built.
  computer->bgRef->anchoredPosition = {300, 200};
  computer->crossBtn->SetActive(false);
  c->PlusBtnEnergyPressed();
  EXPECT_EQ(computer->bgRef->anchoredPosition, glm::vec2(0, 0));
  EXPECT_FALSE(computer->crossBtn->activeSelf());  // the order step is not done yet

  Store().SetInt("ScreenOrderSomeItems", 1);
  c->PlusBtnCashPressed();
  EXPECT_TRUE(computer->crossBtn->activeSelf());
  // Guards the GetChild(1) below, which needs at least two children.
  ASSERT_GT(computer->crossBtn->transform()->childCount(), 1);
  EXPECT_FALSE(computer->crossBtn->transform()->GetChild(1)->gameObject()->activeSelf());

  // Unlike the two presses above, the direct variant is checked for the page it opens: computer
  // and bank on, shop and customization off.
  c->PlusBtnCashDirectPressed();
  EXPECT_TRUE(Shown(c->computerBg));
  EXPECT_TRUE(Shown(c->bankPage));
  EXPECT_FALSE(Shown(c->shopPage));
  EXPECT_FALSE(Shown(c->customizationPage));
}

TEST_F(ControllerTest, TheTopBarCrossClosesTheComputer) {
  MarkSecondStart();
  // With the order step done, the shortcut press below turns the cross on. The panel must be
  // active as well, since the cross is checked with its parents.
  Store().SetInt("ScreenOrderSomeItems", 1);
  ToviController* c = StartPlayScene();
  c->UIController->PanelComputer->SetActive(true);
  c->PlusBtnCashPressed();
  Seconds(0.1);
  ComputerController* computer = c->ComputerController.get();
  ASSERT_TRUE(computer && computer->crossBtn && computer->crossBtn->activeInHierarchy());
  EXPECT_EQ(ToviController::currentGameState, GameState::GamePause);
  auto* cross = computer->crossBtn->GetComponent<engine::Button>();
  ASSERT_NE(cross, nullptr);
  // Invokes the button's own listeners rather than a controller method, so the test also covers
  // the wiring from the cross to closing the panel and returning from GamePause to GameRun.
  cross->onClick.Invoke();
  Seconds(0.1);
  EXPECT_FALSE(Shown(c->UIController->PanelComputer));
  EXPECT_EQ(ToviController::currentGameState, GameState::GameRun);
}

}  // namespace

namespace {

TEST_F(ControllerTest, AutomationSeesTheGameSectionAndTheFields) {
  ToviController* c = StartPlayScene();
  c->SpawnNotification({"Order has arrived!"});
  Seconds(0.5);
  const engine::DataValue state = game::AutomationState();
  EXPECT_EQ(state.Find("money")->AsNumber(), 150.0);
  EXPECT_EQ(state.Find("energy")->AsNumber(), 100.0);
  EXPECT_EQ(state.Find("day")->AsNumber(), 1.0);
  EXPECT_EQ(state.Find("storeLevel")->AsNumber(), 1.0);
  EXPECT_EQ(state.Find("gameState")->AsString(), "GameRun");
  EXPECT_TRUE(state.Find("flags")->Find("IsStoreStart")->AsBool());
  // The exact sizes of the flags and the buttons are pinned, so adding or removing one means
  // changing these counts too.
  EXPECT_EQ(state.Find("flags")->size(), 11u);
  const engine::DataValue& buttons = *state.Find("buttons");
  ASSERT_EQ(buttons.size(), 23u);  // the twenty action buttons, then the day's and the computer's
  // Names are collected in the order they are listed, so the comparison after the loop fails on a
  // missing, doubled or reordered entry as well.
  std::vector<std::string> lastThree;
  for (const engine::DataValue& b : buttons.AsArray()) {
    const std::string name = b.Find("name")->AsString();
    if (name == "dayEnd" || name == "NextDay" || name == "crossBtn") {
      lastThree.push_back(name);
      EXPECT_FALSE(b.Find("shown")->AsBool()) << name;
    }
    if (name == "SettingBtn") {
      EXPECT_TRUE(b.Find("pressable")->AsBool());
    }
    if (name == "BtnInteract") {
      EXPECT_FALSE(b.Find("shown")->AsBool());
    }
  }
  EXPECT_EQ(lastThree, (std::vector<std::string>{"dayEnd", "NextDay", "crossBtn"}));
  EXPECT_EQ(state.Find("panels")->AsArray().at(0).AsString(), "welcomeScreen");
  EXPECT_EQ(state.Find("notifications")->AsArray().at(0).AsString(), "Order has arrived!");

  // The label behind the component's field name, through the reflection the automation uses.
  engine::FieldFinder money("CashValue");
  c->Fields(money);
  ASSERT_TRUE(money.found);
  auto* ref = std::get<engine::RefBase*>(money.value);
  ASSERT_NE(ref, nullptr);
  // The reference hands out an untyped object, so this cast relies on CashValue being a Text
  // label.
  EXPECT_EQ(static_cast<engine::Text*>(ref->GetObject())->text, "$150.00");
  engine::FieldFinder sensitivity("SenstiveCamX");
  ToviCharacter::instance->Fields(sensitivity);
  ASSERT_TRUE(sensitivity.found);
  EXPECT_EQ(*std::get<float*>(sensitivity.value), 4.f);

  // The terminal's and the drawer's keys under their own names, and the idle time at full width.
  for (const char* key : {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "zero", "dot"}) {
    engine::FieldFinder f(key);
    c->Fields(f);
    ASSERT_TRUE(f.found) << key;
    EXPECT_NE(std::get<engine::RefBase*>(f.value)->GetObject(), nullptr) << key;
  }
  for (const char* key : {"_1dollar", "_5dollar", "_10dollar", "_20dollar", "_50dollar", "_1cent", "_5cent", "_10cent",
                          "_25cent", "_50cent"}) {
    engine::FieldFinder f(key);
    ToviCharacter::instance->Fields(f);
    ASSERT_TRUE(f.found) << key;
    EXPECT_NE(std::get<engine::RefBase*>(f.value)->GetObject(), nullptr) << key;
  }
  // The loops above prove merely that every name leads to some object. These two checks pin which
  // object it is, so keys linked to the wrong button are noticed.
  auto* seven = static_cast<engine::Button*>(c->seven.get());
  EXPECT_EQ(seven->gameObject()->name, "Key7");
  EXPECT_EQ(ToviCharacter::instance->_25cent->gameObject()->name, "25c");
  engine::FieldFinder idle("idleTime");
  ASSERT_TRUE(IdleStateAd::Instance);
  IdleStateAd::Instance->Fields(idle);
  ASSERT_TRUE(idle.found);
  // Asking for an int64_t pointer succeeds only if the field is exposed at that width; a narrower
  // type would throw here before the values are compared.
  EXPECT_EQ(*std::get<int64_t*>(idle.value), IdleStateAd::Instance->idleTime);
}

// A toast the HUD shows is in the state's list while it shows, and gone after.
TEST_F(ControllerTest, TheStateListsTheToastsOnScreen) {
  StartPlayScene();
  ToviCharacter* player = ToviCharacter::instance.get();
  engine::GameObject* empty = engine::GameObject::Create("EmptyBox");
  player->BoxHolding = empty->AddComponent<ToviBox>();
  player->FillShelfFromBox();  // nothing left in the box
  Frames(2);
  // Takes a fresh snapshot on every call and copies the texts out, because the snapshot is gone
  // when the lambda returns.
  auto toasts = [] {
    std::vector<std::string> out;
    const engine::DataValue state = game::AutomationState();
    for (const engine::DataValue& t : state.Find("toasts")->AsArray()) out.push_back(t.AsString());
    return out;
  };
  EXPECT_EQ(toasts(), std::vector<std::string>{"No More Products"});
  Seconds(3);
  EXPECT_TRUE(toasts().empty());
  // A wrong amount on the card terminal.
  player->CashData->PriceTotal->text = "5.00$";
  player->Input("3");
  player->CheckCardAmount();
  Frames(1);
  const auto shown = toasts();
  ASSERT_EQ(shown.size(), 1u);
  // The expected wording is read from the toast object itself, so the text in the scene may change
  // without breaking this test.
  EXPECT_EQ(shown[0], player->_ToviController->wrongValueEnteredToast->GetComponentInChildren<engine::Text>()->text);
  Seconds(2);
  EXPECT_TRUE(toasts().empty());
}

}  // namespace

namespace {

// Behind the counter the walking view is hidden; the way out must stay on screen.
TEST_F(ControllerTest, TheLeaveButtonShowsBehindTheCounter) {
  Store().SetString("ToviLauncher", "done");
  // Marks every tutorial step up to and including CheckOut as done. This happens before the start,
  // so the scene comes up with the tutorial already past the counter.
  for (int st = 0; st <= static_cast<int>(TutorialState::CheckOut); ++st)
    SetTutorialFlag(static_cast<TutorialState>(st), 1);
  StartPlayScene();
  auto* player = engine::GameObject::FindObjectOfType<ToviCharacter>(true);
  ASSERT_NE(player, nullptr);
  player->EnterCashCounter();
  Frames(2);
  engine::GameObject* leave = engine::GameObject::Find("LeaveCash");
  ASSERT_NE(leave, nullptr);
  EXPECT_TRUE(leave->activeInHierarchy());
  player->OnLeaveCashCounterPressed();
  Frames(2);
  EXPECT_FALSE(leave->activeInHierarchy());
}

// A customer's payment brings the leave button back a moment later; by then the player may have
// left the counter, and a leave button on the walking view would keep them from stepping back in.
TEST_F(ControllerTest, ThePaidCustomersLeaveButtonComesBackOnlyBehindTheCounter) {
  Store().SetString("ToviLauncher", "done");
  for (int st = 0; st <= static_cast<int>(TutorialState::CheckOut); ++st)
    SetTutorialFlag(static_cast<TutorialState>(st), 1);
  StartPlayScene();
  auto* player = engine::GameObject::FindObjectOfType<ToviCharacter>(true);
  ASSERT_NE(player, nullptr);
  // A bare customer on an otherwise empty object, needed just to call its delayed leave-button
  // step directly without playing through a sale.
  auto* customer = engine::GameObject::Create("PaidCustomer")->AddComponent<NPC>();
  player->EnterCashCounter();
  Frames(2);
  engine::GameObject* leave = engine::GameObject::Find("LeaveCash");
  ASSERT_NE(leave, nullptr);
  // Both rounds of the loop begin with entering the counter, so the player has to be away from it
  // first. The pointer to the button is kept from this visit, as later checks need it while it is
  // hidden.
  player->OnLeaveCashCounterPressed();
  Frames(2);
  // The same steps run twice. If the player stayed, the payment must bring the button back; if
  // they walked off, it must remain hidden. The expected visibility is therefore the loop variable
  // itself.
  for (const bool stayed : {true, false}) {
    player->EnterCashCounter();
    Frames(2);
    leave->SetActive(false);  // hidden while the payment view is up
    if (!stayed) player->OnLeaveCashCounterPressed();
    Frames(2);
    customer->DelayForLeaveCashCounter();
    Frames(2);
    EXPECT_EQ(leave->activeInHierarchy(), stayed) << (stayed ? "behind the counter" : "walked off");
    // In the other round the player has already left. Leaving here brings both rounds to the same
    // state before the re-entry below.
    if (stayed) player->OnLeaveCashCounterPressed();
    Frames(2);
    player->EnterCashCounter();
    Frames(2);
    // Stepping in again must work after either round, and IsLocked being true is the sign that the
    // player is back behind the counter.
    EXPECT_EQ(engine::GameObject::FindObjectOfType<BooleanManager>(true)->IsLocked, true) << "back behind the counter";
    player->OnLeaveCashCounterPressed();
    Frames(2);
  }
}

}  // namespace

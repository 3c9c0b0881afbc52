// The services as the splash scene starts them, with the shipped settings.
#include <fstream>

#include "ServicesFixture.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdsManager.h"
#include "game/ads/ConsentManager.h"
#include "game/ads/ServicesSetup.h"
#include "game/remoteconfig/MyRemoteConfigManager.h"

using namespace engine;
using svctest::ServicesTest;

namespace {

// The steps follow one launch: configure, load scene 0, wait for the remote values, let the intro
// hand over, answer the age dialog, then wait for ads. Each stage relies on the one before, so the
// order can't be changed.
TEST_F(ServicesTest, TheSplashSceneStartsEveryServiceAndTheIntroMovesOn) {
  game::LaunchOptions options;
  options.headless = true;
  options.stateDir = dir.string();
  // A fail rate of 0 makes each ad load succeed, and the short latency keeps the wait for ads
  // brief.
  options.serviceFlags = {"--ads-fail-rate", "0", "--ads-latency", "0.2"};
  std::string error;
  ASSERT_TRUE(game::ConfigureServices(options, &error)) << error;
  int nextLoaded = 0;
  scene->RegisterScene(0, "Splash", [](Scene&) { game::CreateServiceObjects(TOVI_CONTENT_DIR); });
  // A counter rather than a flag, so that a second switch to scene 1 would also fail the test.
  scene->RegisterScene(1, "HomeLoading", [&](Scene&) { ++nextLoaded; });
  scene->LoadSceneNow(0);
  EXPECT_EQ(Errors(), std::vector<std::string>{}) << "the shipped settings load cleanly";

  ASSERT_TRUE(StepUntil([&] { return MyRemoteConfigManager::Instance && MyRemoteConfigManager::Instance->idleStateTimeValue > 0; }));
  EXPECT_EQ(MyRemoteConfigManager::Instance->idleStateTimeValue, 60);
  // The age dialog comes first; nothing is loaded before it is accepted.
  ASSERT_NE(AdsManager::Instance->consentDialogueInstance(), nullptr);
  // The network's own list of loads is checked, so a request that is still under way would show up
  // here too.
  EXPECT_TRUE(ads::AdNetwork::Get().loads().empty());

  Step(9.2);
  EXPECT_EQ(nextLoaded, 1);
  EXPECT_EQ(scene->activeSceneIndex(), 1);
  ASSERT_TRUE(AdsManager::Instance);  // it survives the switch
  GameObject* dialog = AdsManager::Instance->consentDialogueInstance();
  ASSERT_TRUE(dialog && dialog->activeInHierarchy());
  // The continue button takes no press while the age is 0, so the slider has to move before the
  // press below.
  dialog->GetComponent<ConsentManager>()->ageSlider->SetValue(30.f);
  auto* ui = scene->GetSystem<UiSystem>();
  ui->Press(*ui->ScreenPointOf(GameObject::Find("AdsManager/ConsentDialogue/Card/ContinueButton")));
  EXPECT_FALSE(dialog->activeSelf());
  ASSERT_TRUE(StepUntil([&] {
    return AdsManager::Instance->CheckRewardIsAvailable() && AdsManager::Instance->CheckInterstitialIsAvailable();
  }));
  // Past the splash, a loaded app-open ad waits for the app to come back to the front.
  EXPECT_EQ(ads::AdNetwork::Get().showing(), nullptr);

  // AnalyticsClient writes its log into the state folder; only the first line is read, so login
  // has to come before any other event.
  std::ifstream log(dir / AnalyticsClient::kLogFileName);
  std::string first;
  std::getline(log, first);
  EXPECT_NE(first.find("\"name\":\"login\""), std::string::npos) << first;
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// Here the services start inside scene 3. The intro's automatic move to scene 1 must not happen,
// so scene 1 is registered only to count loads.
TEST_F(ServicesTest, ARunThatSkipsTheIntroStaysInThePlayScene) {
  ASSERT_TRUE(game::ConfigureServices({}, nullptr));
  int loads = 0;
  scene->RegisterScene(1, "HomeLoading", [&](Scene&) { ++loads; });
  scene->RegisterScene(3, "Play", [](Scene&) { game::CreateServiceObjects(TOVI_CONTENT_DIR); });
  scene->LoadSceneNow(3);
  // Set after the objects exist and before the first step, so that ads load without anyone
  // answering the age dialog.
  AdsManager::Instance->userConsent = AdsManager::UserConsent::None;
  Step(2);
  ASSERT_TRUE(StepUntil([&] { return AdsManager::Instance->CheckRewardIsAvailable(); }));
  // With the 2 s above this runs past the 9.2 s in which the splash test sees its switch, so a
  // late switch would be counted.
  Step(10);
  EXPECT_EQ(loads, 0);
  EXPECT_EQ(scene->activeSceneIndex(), 3);
  EXPECT_EQ(ads::AdNetwork::Get().showing(), nullptr);  // no launch ad over the game
}

}  // namespace

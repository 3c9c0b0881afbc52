/*
 * Passes the launch options on to the service layer, then creates the managers that run the
 * services. ConfigureServices can fail and reports that to its caller; CreateServiceObjects may
 * run again in a later scene, since each manager's static reference shows whether one exists and
 * that step is then passed over. The advertising manager is built last and also receives its three
 * panels as children.
 */
#include "game/ads/ServicesSetup.h"

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Application.h"
#include "engine/services/ServiceOverlay.h"
#include "engine/services/ServiceSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsPanels.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/remoteconfig/MyRemoteConfigManager.h"
#include "game/remoteconfig/RemoteConfigManager.h"

namespace game {

bool ConfigureServices(const LaunchOptions& options, std::string* error) {
  if (!options.stateDir.empty()) engine::ServiceConfig::SetStateDir(options.stateDir);
  std::vector<std::string> flags = options.serviceFlags;
  // A remote configuration given as its own option becomes one more flag pair at the end of the
  // copied list: flags {A} and value B give {A, --remote-config, B}.
  if (!options.remoteConfig.empty()) {
    flags.push_back("--remote-config");
    flags.push_back(options.remoteConfig);
  }
  if (!engine::ServiceConfig::ApplyFlags(flags, error)) return false;
  // A headless run must not open pages through the system.
  engine::Application::SetSystemUrlOpening(!options.headless);
  return true;
}

void CreateServiceObjects(const std::string& contentDir) {
  engine::Scene* scene = engine::Scene::Current();
  if (!scene) return;
  engine::InstallServices(*scene);
  const std::filesystem::path dir(contentDir);
  // Each object is filled in while inactive, so it wakes with its settings in place.
  if (!AnalyticsManager::instance) {
    engine::GameObject* g = engine::GameObject::Create("AnalyticsManager");
    g->SetActive(false);
    g->AddComponent<AnalyticsManager>()->LoadSettings((dir / "analytics.json").string());
    g->SetActive(true);
  }
  if (!RemoteConfigManager::instance) {
    engine::GameObject* g = engine::GameObject::Create("RemoteConfigManager");
    g->SetActive(false);
    g->AddComponent<RemoteConfigManager>()->LoadSettings((dir / "remoteconfig.json").string(), contentDir);
    g->SetActive(true);
  }
  // Has no settings file to load here, so it needs no inactive phase and is created active.
  if (!MyRemoteConfigManager::Instance) engine::GameObject::Create("MyRemoteConfigManager")->AddComponent<MyRemoteConfigManager>();
  if (!AdsManager::Instance) {
    engine::GameObject* g = engine::CreateUiObject("AdsManager");
    g->SetActive(false);
    auto* canvas = g->AddComponent<engine::Canvas>();
    canvas->sortOrder = 20000;  // over the game's screens, under the ads themselves
    canvas->safeArea = true;
    auto* m = g->AddComponent<AdsManager>();
    m->LoadSettings((dir / "ads.json").string());
    if (scene->activeSceneIndex() != 0) {
      // Made outside the splash scene (a run that skips the intro): there is no splash to leave
      // and no launch ad to show over the game.
      m->splashSceneSwitch = AdsManager::SplashSceneSwitcher::Disable;
      m->isSceneSwitchedForAppOpen = true;
    }
    // Built while the manager is inactive and parented to it, so the panels share its canvas and
    // are in place before it wakes.
    m->consentDialogue = BuildConsentDialogue(g->transform());
    m->noRewardAdPanel = BuildNoRewardAdPanel(g->transform());
    m->internetConnectivityPanelPrefab = BuildInternetConnectivityPanel(g->transform());
    g->SetActive(true);
  }
}

}  // namespace game

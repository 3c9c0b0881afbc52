// The world save's rebuild at the play scene's start: any saved text rebuilds what it can, says
// what it skipped and leaves the physics world sound for the next frame.
#include <stdlib.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/services/ServiceSettings.h"
#include "game/core/ToviController.h"
#include "game/core/ToviRef.h"
#include "game/kit/ShopPlan.h"
#include "game/player/ToviReference.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/ShopContent.h"
#include "game/stock/ToviBox.h"

namespace {

// Holds the one game world that serves the whole run. Each setup step that reports failure aborts,
// so a broken setup is not mistaken for a bad input. The state folder, the preference store and
// the shop content are in place before the scene is loaded.
struct Shop {
  Shop() {
    engine::Log::SetEcho(false);
    engine::Audio::UseNull();
    engine::Random::InitState(1);
    // Service state goes to a scratch folder of this run, removed at exit.
    char tmpl[] = "/tmp/tovi-fuzz-rebuild-XXXXXX";
    // mkdtemp writes the folder's real name over the X's, so tmpl has to be a writable array, and
    // its value is copied to stateDir only after the call.
    if (!mkdtemp(tmpl)) std::abort();
    stateDir = tmpl;
    engine::ServiceConfig::SetStateDir(stateDir);
    engine::PreferenceStore::SetInstance(std::make_unique<engine::PreferenceStore>(std::filesystem::path{}));
    engine::PreferenceStore::Instance().SetString("ToviLauncher", "done");
    std::string error;
    if (!game::LoadShopContent(TOVI_CONTENT_DIR, &error)) std::abort();
    game::LaunchOptions options;
    options.headless = true;
    options.contentDir = TOVI_CONTENT_DIR;
    game::RegisterScenes(scene, options);
    scene.LoadSceneNow(3);
    scene.Frame(1.0 / 60);
    controller = ToviController::instance.get();
    if (!controller) std::abort();
  }
  ~Shop() {
    std::error_code ec;
    std::filesystem::remove_all(stateDir, ec);
  }
  std::string stateDir;
  engine::Scene scene;
  ToviController* controller = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built on the first input and reused by later ones, so the scene is loaded once. Its destructor
  // at exit removes the scratch folder.
  static Shop shopOfThisRun;
  Shop* shop = &shopOfThisRun;
  // The world outlives each input, so the boxes and references of the previous one must be gone at
  // once, before LoadAllData builds new ones.
  for (ToviBox* b : engine::GameObject::FindObjectsOfType<ToviBox>(true)) engine::DestroyImmediate(b->gameObject());
  for (ToviReference* r : engine::GameObject::FindObjectsOfType<ToviReference>(true))
    engine::DestroyImmediate(r->gameObject());
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::PreferenceStore::Instance().SetString(ToviRef::ContainerGamePlay, text);
  shop->controller->LoadAllData();
  // Rebuilding writes nothing back.
  if (engine::PreferenceStore::Instance().GetString(ToviRef::ContainerGamePlay) != text) std::abort();
  shop->scene.Frame(1.0 / 60);
  // One frame has run on the rebuilt objects, so a NaN or infinite coordinate here comes from the
  // saved text or from the physics step on it.
  for (ToviBox* b : engine::GameObject::FindObjectsOfType<ToviBox>(true)) {
    const glm::vec3 p = b->transform()->position();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) std::abort();
  }
  return 0;
}

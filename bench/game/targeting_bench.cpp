// One frame's targeting decision of the player in a fully furnished shop (every shelf unit of the
// catalogue twice, stocked rows, boxes lying about), headless:
//   BM_TargetingFreeHands   aiming at a stocked row's price tag with empty hands
//   BM_TargetingCarrying    carrying a box, aiming at a row of its kind (two rays, fill offered)
//   BM_TargetingFixture     aiming at the shop door once the tutorial is done
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/services/ServiceSettings.h"
#include "game/computer/ComputerController.h"
#include "game/core/BooleanManager.h"
#include "game/hub/ToviController.h"
#include "game/player/ToviCharacter.h"
#include "game/progress/TutorialState.h"
#include "game/scenes/GameScenes.h"
#include "game/stock/ItemInfo.h"
#include "game/stock/ManagerSpawning.h"
#include "game/stock/ToviBox.h"
#include "game/stock/ToviShelf.h"
#include "game/stock/TriggerShelf.h"

namespace {

namespace fs = std::filesystem;

// Builds the furnished shop once per benchmark call, before the timed loop starts. The constructor
// needs its order kept: the store opens before flags are written, the scene loads before its
// singletons are read, and units stand before their rows are filled. The raw pointers c, player
// and shelf point into the scene and are good only while it lives.
struct Shop {
  Shop() {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    engine::Audio::UseNull();
    std::string tmpl = (fs::temp_directory_path() / "tovi-bench-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so it needs the string's own writable
    // buffer, and tmpl is the real path only afterwards.
    if (mkdtemp(tmpl.data())) dir = tmpl;
    engine::ServiceConfig::SetStateDir((dir / "state").string());
    engine::PreferenceStore::OpenInstance(dir);
    engine::PreferenceStore::Instance().SetString("ToviLauncher", "done");
    for (int i = 0; i < kTutorialStateCount; ++i) SetTutorialFlag(static_cast<TutorialState>(i), 1);
    engine::Time::Reset();
    engine::Random::InitState(1);
    game::LaunchOptions options;
    options.headless = true;
    options.contentDir = TOVI_CONTENT_DIR;
    scene = std::make_unique<engine::Scene>();
    game::RegisterScenes(*scene, options);
    scene->LoadSceneNow(3);
    Frames(2);
    c = ToviController::instance.get();
    player = ToviCharacter::instance.get();
    // Two of every shelf unit in a grid over the sales floor, every row stocked.
    int placed = 0;
    for (const game::ShopItem* item : c->ComputerController->AllProducts()) {
      if (!item->IsBigBox) continue;
      for (int copy = 0; copy < 2; ++copy, ++placed) {
        ToviController::orderCounter = -2;  // the first start's schedule: arrives at once
        c->SpawnNotificationNew({}, game::ManagerSpawning::FromProduct(*item, 1));
        Frames(2);
        // The two frames above let the delivery turn up before it is searched for. The grid is
        // five units wide: placed = 7 gives x = -5 + 2.5 * 2 = 0 and z = 3 + 3 * 1 = 6.
        for (ToviBox* b : engine::GameObject::FindObjectsOfType<ToviBox>())
          if (b->gameObject()->name == "BigBox")
            b->SpawnBigObject(glm::vec3(-5.f + 2.5f * static_cast<float>(placed % 5), 0.27f,
                                        3.f + 3.f * static_cast<float>(placed / 5)));
        Frames(1);
      }
    }
    Frames(30);
    const game::ShopItem* water = c->ComputerController->FindProduct("WATER");
    // Every slot of every row gets the same product, so a box of it matches whichever row is aimed
    // at.
    for (ToviShelf* shelf : engine::GameObject::FindObjectsOfType<ToviShelf>())
      for (const auto& row : shelf->Shelfs)
        for (const auto& slot : row->SlotsMenu) {
          engine::GameObject* unit = engine::Instantiate(water->OBJ.get(), slot.get());
          auto* info = unit->AddComponent<ItemInfo>();
          info->ItemName = water->NameItem;
          info->IconItem = water->ImageIcon;
          unit->SetActive(true);
          row->UpdateShelfData(unit);
        }
    for (int i = 0; i < 3; ++i) {
      ToviController::orderCounter = -2;
      c->SpawnNotificationNew({}, game::ManagerSpawning::FromProduct(*water, 8));
    }
    Frames(60);
    // Keeps the unit with the lowest z; on a tie the first one found stays.
    for (ToviShelf* s : engine::GameObject::FindObjectsOfType<ToviShelf>())
      if (!shelf || s->transform()->position().z < shelf->transform()->position().z) shelf = s;
  }
  // The scene goes first, while the store is still open, and the store is closed before the
  // directory holding it is deleted.
  ~Shop() {
    scene.reset();
    engine::PreferenceStore::CloseInstance();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene->Frame(1.0 / 60);
  }
  // Places the player with its origin 1.02 above feet and turns the camera towards at. The
  // camera's position is read after the move, so the direction starts from the new place. No frame
  // runs here, so physics is synced by hand before the targeting pass casts its rays.
  void Aim(glm::vec3 feet, glm::vec3 at) {
    player->transform()->SetPosition(feet + glm::vec3(0.f, 1.02f, 0.f));
    engine::Transform* cam = player->CameraTransform.get();
    cam->SetRotation(engine::LookRotation(at - cam->position()));
    engine::Physics::SyncTransforms();
    player->ManagerLogic();
  }
  // Stands the player 1.5 in front of row r, along the unit's own +z. For a target at (0, 1.2, 3)
  // on an unrotated unit, feet are at (0, 0, 4.5). The unit must have more than r rows, and the
  // row a fifth child for the tag or a third slot otherwise.
  void AimAtRow(int r, bool tag) {
    TriggerShelf* row = shelf->Shelfs[static_cast<std::size_t>(r)].get();
    const glm::vec3 at = tag ? row->transform()->GetChild(4)->position() : row->SlotsMenu[2]->position();
    const glm::vec3 front = shelf->transform()->rotation() * glm::vec3(0.f, 0.f, 1.f);
    Aim(glm::vec3(at.x, 0.f, at.z) + front * 1.5f, at);
  }
  fs::path dir;
  std::unique_ptr<engine::Scene> scene;
  ToviController* c = nullptr;
  ToviCharacter* player = nullptr;
  ToviShelf* shelf = nullptr;
};

// Repeats the decision alone, with no scene frame between iterations, so nothing else is timed.
// The label names the final target, which shows whether the aim hit what the case is meant to
// measure.
void Run(benchmark::State& state, Shop& shop) {
  for (auto _ : state) {
    shop.player->ManagerLogic();
    benchmark::DoNotOptimize(shop.player->PrimaryTarget());
  }
  state.SetLabel(shop.player->PrimaryTarget() ? shop.player->PrimaryTarget()->name : "nothing in reach");
}

void BM_TargetingFreeHands(benchmark::State& state) {
  Shop shop;
  shop.AimAtRow(2, true);
  Run(state, shop);
}
BENCHMARK(BM_TargetingFreeHands)->Unit(benchmark::kMicrosecond);

void BM_TargetingCarrying(benchmark::State& state) {
  Shop shop;
  for (ToviBox* b : engine::GameObject::FindObjectsOfType<ToviBox>())
    if (b->gameObject()->name == "Interactive Box") {
      // The box is both recorded on the player and attached to its holder; the frames after the
      // loop let that take effect before aiming.
      shop.player->interactiveBox = b->gameObject();
      b->IsOnUses(true, shop.player->HolderBox.get());
      break;
    }
  shop.Frames(2);
  shop.AimAtRow(1, false);
  Run(state, shop);
}
BENCHMARK(BM_TargetingCarrying)->Unit(benchmark::kMicrosecond);

void BM_TargetingFixture(benchmark::State& state) {
  Shop shop;
  shop.Aim(glm::vec3(0.3f, 0.f, 2.f), glm::vec3(0.f, 1.1f, 0.f));
  Run(state, shop);
}
BENCHMARK(BM_TargetingFixture)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The game's start-up and world-save costs:
//   BM_PlaySceneStartup   from an empty scene to the first frame of the play scene (headless),
//                         content files read and checked, first start on a fresh save
//   BM_AddDataObject      one new record into a world save of 1,000 records, written through
//   BM_SaveDataObject     one moved record in a world save of 1,000 records, written through
//   BM_LoadWorldSave      the play scene's start over 5,000 saved boxes, spread out or at one spot
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/services/ServiceSettings.h"
#include "game/core/ToviController.h"
#include "game/core/ToviRef.h"
#include "game/core/WorldSave.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/ShopBuilder.h"
#include "game/settings/GameSounds.h"
#include "game/stock/Catalogue.h"
#include "game/stock/ToviBox.h"

namespace {

namespace fs = std::filesystem;

struct TempDir {
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "tovi-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data())) path = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

std::size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

void Quiet() {
  engine::Log::SetEchoLevel(engine::LogLevel::Error);
  engine::Audio::UseNull();
  game::DefineGameSounds();  // the clips are made once at start-up, not in a timed scene
}

void BM_PlaySceneStartup(benchmark::State& state) {
  Quiet();
  TempDir dir;
  engine::ServiceConfig::SetStateDir((dir.path / "state").string());
  game::LaunchOptions options;
  options.headless = true;
  options.contentDir = TOVI_CONTENT_DIR;
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path saves = dir.path / ("saves" + std::to_string(i++));
    fs::create_directories(saves);
    engine::PreferenceStore::OpenInstance(saves);
    engine::Time::Reset();
    engine::Random::InitState(1);
    state.ResumeTiming();

    {
      std::string error;
      if (!game::LoadShopContent(options.contentDir, &error)) state.SkipWithError(error.c_str());
      engine::Scene scene;
      game::RegisterScenes(scene, options);
      scene.LoadSceneNow(3);
      scene.Frame(1.0 / 60);
      benchmark::DoNotOptimize(ToviController::instance.get());
      state.PauseTiming();
    }
    engine::PreferenceStore::CloseInstance();
    state.ResumeTiming();
  }
  state.SetLabel("content, shop, HUD, first frame");
}
BENCHMARK(BM_PlaySceneStartup)->Unit(benchmark::kMillisecond)->Iterations(20);

// A scene with only the controller, over a world save of n records in a store on disk.
struct SaveFixture {
  explicit SaveFixture(int n) {
    Quiet();
    engine::PreferenceStore::OpenInstance(dir.path);
    engine::PreferenceStore::Instance().SetString("ToviLauncher", "done");
    engine::Time::Reset();
    scene = std::make_unique<engine::Scene>();
    controller = scene->CreateGameObject("GameController")->AddComponent<ToviController>();
    box = scene->CreateGameObject("Interactive Box");
    std::vector<std::string> records;
    for (int i = 0; i < n; ++i)
      records.push_back(worldsave::MakeRecord(i % 3 ? "Interactive Box" : "ShelfSweet", "PRODUCT " + std::to_string(i),
                                              "icon_" + std::to_string(i), 0, 8, {i * 0.5f, 0.24f, -1.75f},
                                              {0, 90, 0}));
    text = worldsave::JoinRecords(records);
    engine::PreferenceStore::Instance().SetString(ToviRef::ContainerGamePlay, text);
  }
  ~SaveFixture() {
    scene.reset();
    engine::PreferenceStore::CloseInstance();
  }
  TempDir dir;
  std::unique_ptr<engine::Scene> scene;
  ToviController* controller = nullptr;
  engine::GameObject* box = nullptr;
  std::string text;
};

void BM_AddDataObject(benchmark::State& state) {
  SaveFixture f(static_cast<int>(state.range(0)));
  const std::string added =
      worldsave::MakeRecord("Interactive Box", "NEW PRODUCT", "icon_new", 0, 8, {1, 0.24f, 1}, {0, 0, 0});
  for (auto _ : state) {
    f.controller->AddDataObject(added);
    state.PauseTiming();
    engine::PreferenceStore::Instance().SetString(ToviRef::ContainerGamePlay, f.text);
    state.ResumeTiming();
  }
  state.SetLabel(std::to_string(state.range(0)) + " records, written through");
}
BENCHMARK(BM_AddDataObject)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_SaveDataObject(benchmark::State& state) {
  SaveFixture f(static_cast<int>(state.range(0)));
  // Moves the record in the middle back and forth, so every call rewrites it.
  const int middle = static_cast<int>(state.range(0)) / 2;  // 500: an "Interactive Box" record
  const std::string title = "PRODUCT " + std::to_string(middle), icon = "icon_" + std::to_string(middle);
  float x = 0;
  for (auto _ : state) {
    x = x > 0 ? 0.f : 3.f;
    f.controller->SaveDataObject(f.box, icon, title, 8, "", {x, 0.24f, -1.75f}, {0, 90, 0}, 1);
  }
  state.SetLabel(std::to_string(state.range(0)) + " records, written through");
}
BENCHMARK(BM_SaveDataObject)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same edits without the store, to show where the time goes.
void BM_AddRecordTextOnly(benchmark::State& state) {
  SaveFixture f(static_cast<int>(state.range(0)));
  const std::string added =
      worldsave::MakeRecord("Interactive Box", "NEW PRODUCT", "icon_new", 0, 8, {1, 0.24f, 1}, {0, 0, 0});
  for (auto _ : state) benchmark::DoNotOptimize(worldsave::AddRecord(f.text, added));
}
BENCHMARK(BM_AddRecordTextOnly)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_MoveRecordTextOnly(benchmark::State& state) {
  SaveFixture f(static_cast<int>(state.range(0)));
  const int middle = static_cast<int>(state.range(0)) / 2;
  const std::string title = "PRODUCT " + std::to_string(middle), icon = "icon_" + std::to_string(middle);
  for (auto _ : state)
    benchmark::DoNotOptimize(worldsave::MoveRecord(f.text, {"Interactive Box", icon, title, 8}, {3, 0.24f, -1.75f},
                                                   {0, 90, 0}));
}
BENCHMARK(BM_MoveRecordTextOnly)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The play scene starting over a world save of 5,000 small boxes, then a few frames of play:
// spread out over the floor (arg 0) or all recorded at one spot (arg 1, a damaged or hostile
// save). Counters: boxes rebuilt, the start with the rebuild, the mean frame after it and the
// process's resident memory afterwards.
void BM_LoadWorldSave(benchmark::State& state) {
  Quiet();
  TempDir dir;
  engine::ServiceConfig::SetStateDir((dir.path / "state").string());
  game::LaunchOptions options;
  options.headless = true;
  options.contentDir = TOVI_CONTENT_DIR;
  std::string error;
  if (!game::LoadShopContent(options.contentDir, &error)) state.SkipWithError(error.c_str());
  const game::ProductDef* product = game::Catalogue::instance()->Find(game::Catalogue::instance()->tutorialSmallBox);
  const bool oneSpot = state.range(0) == 1;
  constexpr int kBoxes = 5000;
  constexpr int kFramesAfter = 60;
  std::vector<std::string> records;
  for (int i = 0; i < kBoxes; ++i) {
    // 100 x 50 boxes 0.7 m apart on a floor far larger than the shop's, or one pile.
    const glm::vec3 at = oneSpot ? glm::vec3(1.f, 0.3f, 1.f) : glm::vec3(-35.f + (i % 100) * 0.7f, 0.3f, -17.f + (i / 100) * 0.7f);
    records.push_back(worldsave::MakeRecord("Interactive Box", product->name, product->icon, 0, 8, at, {0, 0, 0}));
  }
  const std::string text = worldsave::JoinRecords(records);
  int i = 0;
  std::size_t rebuilt = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path saves = dir.path / ("saves" + std::to_string(i++));
    fs::create_directories(saves);
    engine::PreferenceStore::OpenInstance(saves).SetString(ToviRef::ContainerGamePlay, text);
    engine::PreferenceStore::Instance().SetString("ToviLauncher", "done");
    engine::Time::Reset();
    engine::Random::InitState(1);
    state.ResumeTiming();
    {
      using Clock = std::chrono::steady_clock;
      const auto start = Clock::now();
      engine::Scene scene;
      game::RegisterScenes(scene, options);
      scene.LoadSceneNow(3);
      scene.Frame(1.0 / 60);  // every Start, so the save is rebuilt
      const auto loaded = Clock::now();
      for (int f = 0; f < kFramesAfter; ++f) scene.Frame(1.0 / 60);
      const auto end = Clock::now();
      state.PauseTiming();
      state.counters["load_ms"] = std::chrono::duration<double, std::milli>(loaded - start).count();
      state.counters["frame_ms"] = std::chrono::duration<double, std::milli>(end - loaded).count() / kFramesAfter;
      rebuilt = engine::GameObject::FindObjectsOfType<ToviBox>().size();
      state.counters["rss_MB"] = static_cast<double>(ResidentBytes()) / (1 << 20);
    }
    engine::PreferenceStore::CloseInstance();
    state.ResumeTiming();
  }
  state.counters["boxes"] = static_cast<double>(rebuilt);
  state.SetLabel(oneSpot ? "5,000 boxes at one spot, start + 60 frames" : "5,000 boxes spread out, start + 60 frames");
}
BENCHMARK(BM_LoadWorldSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();

// The game's start-up and world-save costs:
//   BM_ColdStart          a fresh game process to its first play-scene frame, headless or windowed
//                         (offscreen), with the asset cache of an earlier run or without (the first
//                         run after install); also the process's peak memory
//   BM_PlaySceneStartup   from an empty scene to the first frame of the play scene (headless),
//                         content files read and checked, first start on a fresh save; warm: the
//                         process has made its sounds, icons and fonts before
//   BM_AddDataObject      one new record into a world save of 1,000 records, written through
//   BM_SaveDataObject     one moved record in a world save of 1,000 records, written through
//   BM_LoadWorldSave      the play scene's start over 5,000 saved boxes, spread out or at one spot
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/Goals.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/services/ServiceSettings.h"
#include "game/core/ToviController.h"
#include "game/core/ToviRef.h"
#include "game/core/WorldSave.h"
#include "game/kit/ShopPlan.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/ShopContent.h"
#include "game/settings/GameSounds.h"
#include "game/stock/Catalogue.h"
#include "game/stock/ToviBox.h"
#include "tests/common/TempDir.h"

namespace {

namespace fs = std::filesystem;

using tovitest::TempDir;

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

extern "C" char** environ;

// Runs the game once: from the spawn to the reply to a one-frame step over the automation
// protocol, i.e. the first play-scene frame drawn (quitting is not timed). The child's peak
// resident memory in `rssKb`; the time to the first frame in `ms`.
bool RunGame(const fs::path& dataDir, bool headless, long* rssKb, double* ms) {
  const std::string exe = std::string(TOVI_BINARY_DIR) + "/app/tovimart", data = dataDir.string();
  std::vector<std::string> args = {exe, "--skip-intro", "--seed", "1", "--data-dir", data, "--automation", "stdio"};
  if (headless) args.push_back("--headless");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int in[2], out[2];
  if (pipe(in) != 0) return false;
  if (pipe(out) != 0) {
    close(in[0]);
    close(in[1]);
    return false;
  }
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_adddup2(&io, in[0], 0);
  posix_spawn_file_actions_adddup2(&io, out[1], 1);
  posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&io, in[1]);
  posix_spawn_file_actions_addclose(&io, out[0]);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, exe.c_str(), &io, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&io);
  close(in[0]);
  close(out[1]);
  bool ok = rc == 0;
  auto send = [&](const char* line) { ok = ok && write(in[1], line, std::strlen(line)) == ssize_t(std::strlen(line)); };
  // Reads up to the reply carrying `id`.
  std::string got;
  auto await = [&](const char* id) {
    char buf[4096];
    while (ok && got.find(id) == std::string::npos) {
      const ssize_t n = read(out[0], buf, sizeof buf);
      if (n <= 0)
        ok = false;
      else
        got.append(buf, std::size_t(n));
    }
  };
  send("{\"id\":1,\"cmd\":\"step\",\"frames\":1}\n");
  await("\"id\":1");
  if (ms) *ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  send("{\"id\":2,\"cmd\":\"quit\"}\n");
  await("\"id\":2");
  close(in[1]);
  close(out[0]);
  if (rc != 0) return false;
  int status = 0;
  rusage use{};
  if (wait4(pid, &status, 0, &use) != pid) return false;
  if (rssKb) *rssKb = use.ru_maxrss;
  return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_ColdStart(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const bool headless = state.range(0) != 0, cached = state.range(1) != 0;
  TempDir dir("tovi-bench");
  const fs::path data = dir.path() / "data";
  auto freshSave = [&] {
    std::error_code ec;
    for (const char* f : {"prefs.db", "prefs.db-wal", "prefs.db-shm"}) fs::remove(data / f, ec);
    if (!cached) fs::remove_all(data / "cache", ec);
  };
  if (cached && !RunGame(data, headless, nullptr, nullptr)) {  // the first run fills the cache
    state.SkipWithError("the game did not run");
    return;
  }
  long rss = 0, peak = 0;
  for (auto _ : state) {
    freshSave();
    double ms = 0;
    if (!RunGame(data, headless, &rss, &ms)) {
      state.SkipWithError("the game did not run");
      return;
    }
    state.SetIterationTime(ms / 1e3);
    peak = std::max(peak, rss);
  }
  state.counters["peak_rss_mb"] = double(peak) / 1024.0;
}
BENCHMARK(BM_ColdStart)
    ->ArgNames({"headless", "cache"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

void BM_PlaySceneStartup(benchmark::State& state) {
  Quiet();
  TempDir dir("tovi-bench");
  engine::ServiceConfig::SetStateDir((dir.path() / "state").string());
  game::LaunchOptions options;
  options.headless = true;
  options.contentDir = TOVI_CONTENT_DIR;
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path saves = dir.path() / ("saves" + std::to_string(i++));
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
    engine::PreferenceStore::OpenInstance(dir.path());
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
  TempDir dir{"tovi-bench"};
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
    benchmark::DoNotOptimize(
        worldsave::MoveRecord(f.text, {"Interactive Box", icon, title, 8}, {3, 0.24f, -1.75f}, {0, 90, 0}));
}
BENCHMARK(BM_MoveRecordTextOnly)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The play scene starting over a world save of 5,000 small boxes, then a few frames of play:
// spread out over the floor (arg 0) or all recorded at one spot (arg 1, a damaged or hostile
// save). Counters: boxes rebuilt, the start with the rebuild, the mean frame after it and the
// process's resident memory afterwards.
void BM_LoadWorldSave(benchmark::State& state) {
  Quiet();
  TempDir dir("tovi-bench");
  engine::ServiceConfig::SetStateDir((dir.path() / "state").string());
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
    const glm::vec3 at =
        oneSpot ? glm::vec3(1.f, 0.3f, 1.f) : glm::vec3(-35.f + (i % 100) * 0.7f, 0.3f, -17.f + (i / 100) * 0.7f);
    records.push_back(worldsave::MakeRecord("Interactive Box", product->name, product->icon, 0, 8, at, {0, 0, 0}));
  }
  const std::string text = worldsave::JoinRecords(records);
  int i = 0;
  std::size_t rebuilt = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path saves = dir.path() / ("saves" + std::to_string(i++));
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

int main(int argc, char** argv) {
  return tovibench::RunWithGoals(
      argc, argv,
      {{"BM_ColdStart/headless:1/cache:0", "time", "a first start, headless, to its first frame", 100, true, "ms"},
       {"BM_ColdStart/headless:0/cache:0", "time", "a first start, windowed, to its first frame", 250, true, "ms"}});
}

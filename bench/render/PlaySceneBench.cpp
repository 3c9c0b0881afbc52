// Frames of the real play scene drawn by the GL renderer at 1280x720 offscreen, with the game's
// logic running. Each case names itself in its label:
//   PlayScene   the empty shop: the shop from content/, its HUD and the welcome panel a new player
//               sees
//   BusyShop    the open shop of a player past the tutorial: ten stocked shelf units, 25 customers
//               walking, picking and queueing, a scripted cashier serving them, the HUD's clock
//               and money changing
//   BusyDays    a window's memory over days: each day loads the play scene again and draws 10 s
//               of the busy shop; resident memory after day 2 and after the last
//
//   --screenshot=FILE  writes the busy shop's frame before the measured ones (the same frame on
//               every run) as a PNG
//   --baseline  draws the whole UI layer on any change, to compare
//   --occlusion skips what is wholly behind a wall (RenderSettings::occlusionCulling)
//   --scale=S   draws the 3D view at S x the window (the player's setting is 0.5 to 1.5)
//   --cores=N   pins the process to N of the CPUs it may use and gives the software rasteriser as
//               many threads (LP_NUM_THREADS); `make bench` runs it with 1, 2 and all cores.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/common/Goals.h"
#include "bench/game/ServingShop.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/services/ServiceSettings.h"
#include "engine/ui/UiSystem.h"
#include "game/customers/StoreDayEnd.h"
#include "game/customers/ToviNPC.h"
#include "game/progress/Door.h"
#include "game/progress/TimeManager.h"
#include "game/progress/TutorialState.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/ShopContent.h"
#include "game/settings/FPSDisplay.h"
#include "game/shop/ShopBuilder.h"
#include "tests/common/TempDir.h"

namespace fs = std::filesystem;

namespace {

int g_cores = 0;      // 0: every CPU the process may use
float g_scale = 0.f;  // --scale=S: the 3D view at S x the window instead of the player's setting
std::string g_shot;   // --screenshot=FILE: the busy shop's first measured frame as a PNG

// CPU time of the whole process, the rasteriser's threads included.
double ProcessCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

using tovitest::TempDir;

// "offscreen", or a real window's driver (SDL_VIDEODRIVER=x11 under Xvfb: scripts/bench-window).
std::string VideoLabel() {
  const char* d = SDL_GetCurrentVideoDriver();
  const std::string name = d ? d : "?";
  return name == "offscreen" ? name : "window (" + name + ")";
}

// A 1280x720 window without vsync and its GL renderer, quiet logs and no sound; a bench without GL
// is skipped with the reason.
struct BenchWindow {
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::Renderer> renderer;
  bool Open(benchmark::State& state) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    engine::Audio::UseNull();
    engine::WindowOptions o;
    o.width = 1280;
    o.height = 720;
    o.vsync = false;
    o.highDpi = false;
    std::string error;
    window = engine::Window::Open(o, &error);
    renderer = window ? engine::CreateGlRenderer(*window, &error) : nullptr;
    if (!renderer) state.SkipWithError(("no GL: " + error).c_str());
    return renderer != nullptr;
  }
};

// A save past the tutorial, with consent given and customers who pay any price; a fresh clock
// and dice, so every run plays the same day.
void StartPlayedSave(const TempDir& dir) {
  engine::ServiceConfig::SetStateDir((dir.path() / "state").string());
  auto& store = engine::PreferenceStore::OpenInstance(dir.path());
  store.SetInt("consent", 1);
  store.SetString("ToviLauncher", "done");
  for (int i = 0; i < kTutorialStateCount; ++i) SetTutorialFlag(static_cast<TutorialState>(i), 1);
  store.SetFloat(benchshop::kProduct, 0.f);  // nobody refuses the price
  engine::Time::Reset();
  engine::Random::InitState(7);
  StoreDayEnd::Set(false);
}

game::LaunchOptions ShopLaunch(const TempDir& dir) {
  game::LaunchOptions launch;
  launch.skipIntro = true;
  launch.contentDir = TOVI_CONTENT_DIR;
  launch.dataDir = dir.path().string();
  launch.stateDir = (dir.path() / "state").string();
  return launch;
}

// Furnishes the loaded play scene and opens its door; the customer spawner, or null when the
// scene has no player, entrance door or customers.
ToviNPC* OpenShop(benchshop::ServingShop& shop) {
  shop.Furnish();
  engine::GameObject* entrance = TimeManager::instance ? TimeManager::instance->door.get() : nullptr;
  Door* door = entrance ? entrance->GetComponent<Door>() : nullptr;
  if (entrance && !door) door = entrance->AddComponent<Door>();
  ToviNPC* spawner = engine::GameObject::FindObjectOfType<ToviNPC>();
  if (!shop.player || !door || !spawner) return nullptr;
  shop.player->TapShopDoor(door);
  return spawner;
}

void PlayScene(benchmark::State& state) {
  std::string error;
  BenchWindow bench;
  if (!bench.Open(state)) return;
  auto& renderer = bench.renderer;
  TempDir dir("tovi-render-bench");
  engine::ServiceConfig::SetStateDir((dir.path() / "state").string());
  engine::PreferenceStore::OpenInstance(dir.path()).SetInt("consent", 1);
  engine::Time::Reset();
  engine::Random::InitState(1);
  {
    const game::LaunchOptions launch = ShopLaunch(dir);
    engine::Scene scene;
    engine::UiSystem::SetTextMetrics(&renderer->textMetrics());
    scene.renderHook = [&] { renderer->Render(scene, scene.GetSystem<engine::UiSystem>()->drawLists()); };
    if (!game::LoadShopContent(launch.contentDir, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    game::RegisterScenes(scene, launch);
    scene.LoadSceneNow(3);
    for (int i = 0; i < 60; ++i) scene.Frame(1.0 / 60);  // uploads, the panel's entrance
    double passMs[engine::RenderStats::kPassCount] = {};
    const int antiAliasing = engine::RenderSettings::antiAliasing;
    engine::RenderSettings::passTimings = state.range(0) != 0;
    const int softwareAntiAliasing = engine::RenderSettings::softwareAntiAliasing;
    if (state.range(1) >= 0)
      engine::RenderSettings::antiAliasing = engine::RenderSettings::softwareAntiAliasing = int(state.range(1));
    double uiRedraws = 0;
    const double cpu0 = ProcessCpuMs();
    for (auto _ : state) {
      scene.Frame(1.0 / 60);
      for (int p = 0; p < engine::RenderStats::kPassCount; ++p) passMs[p] += renderer->stats().passMs[p];
      uiRedraws += renderer->stats().uiLayerRedraws;
    }
    state.counters["cpu_ms"] = (ProcessCpuMs() - cpu0) / double(state.iterations());
    engine::RenderSettings::passTimings = false;
    engine::RenderSettings::antiAliasing = antiAliasing;
    engine::RenderSettings::softwareAntiAliasing = softwareAntiAliasing;
    state.counters["ui_redraws"] = uiRedraws / double(state.iterations());
    const engine::RenderStats& s = renderer->stats();
    if (state.range(0))
      for (int p = 0; p < engine::RenderStats::kPassCount; ++p)
        state.counters[std::string("ms_") + engine::RenderStats::PassName(p)] = passMs[p] / double(state.iterations());
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = s.drawCalls;
    state.counters["meshes"] = s.meshesDrawn;
    state.counters["triangles"] = s.triangles;
    state.counters["cores"] = g_cores;
    state.SetLabel(std::string("empty shop, ") + VideoLabel());
    engine::UiSystem::SetTextMetrics(nullptr);
  }
  engine::PreferenceStore::CloseInstance();
}
// passes:1 waits for the GPU after each pass and reports where the frame's time goes.
// msaa:-1 keeps the game's own setting.
BENCHMARK(PlayScene)
    ->ArgNames({"passes", "msaa"})
    ->Args({0, -1})
    ->Args({1, -1})
    ->Args({1, 0})
    ->Args({1, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

void BusyShop(benchmark::State& state) {
  std::string error;
  BenchWindow bench;
  if (!bench.Open(state)) return;
  auto& renderer = bench.renderer;
  TempDir dir("tovi-render-bench");
  StartPlayedSave(dir);
  {
    const game::LaunchOptions launch = ShopLaunch(dir);
    engine::Scene scene;
    engine::UiSystem::SetTextMetrics(&renderer->textMetrics());
    if (!game::LoadShopContent(launch.contentDir, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    game::RegisterScenes(scene, launch);
    scene.LoadSceneNow(3);
    scene.Frame(1.0 / 60);
    benchshop::ServingShop shop;
    ToviNPC* spawner = OpenShop(shop);
    if (!spawner) {
      state.SkipWithError("the play scene has no player, entrance door or customers");
      return;
    }
    int frame = 0;
    auto play = [&] {
      spawner->LimitCharacter = spawner->RandomTotalBuyers = 25;
      shop.Serve();
      if (++frame % 60 == 0) shop.Restock();
    };
    // Until the shop holds its customers, undrawn; then a second drawn (uploads, shaders).
    for (int i = 0; i < 60 * 40; ++i) {
      play();
      scene.Frame(1.0 / 60);
    }
    scene.renderHook = [&] { renderer->Render(scene, scene.GetSystem<engine::UiSystem>()->drawLists()); };
    for (int i = 0; i < 60; ++i) {
      play();
      scene.Frame(1.0 / 60);
    }
    if (g_scale > 0.f) engine::RenderSettings::renderScale = g_scale;
    // The same frame on every run, to compare pictures between builds.
    if (!g_shot.empty() && state.range(0) == 0 && state.range(1) == 0) renderer->SaveScreenshot(g_shot);
    // settings:1 opens the settings panel; frames of uneven length change its FPS label.
    const bool settings = state.range(1) != 0;
    if (settings)
      if (auto* fps = engine::GameObject::FindObjectOfType<FPSDisplay>(true))
        for (engine::Transform* t = fps->transform(); t; t = t->parent()) t->gameObject()->SetActive(true);
    engine::RenderSettings::passTimings = state.range(0) != 0;
    double passMs[engine::RenderStats::kPassCount] = {};
    double uiRedraws = 0, customers = 0, occluded = 0, tiles = 0;
    const double cpu0 = ProcessCpuMs();
    int measured = 0;
    for (auto _ : state) {
      play();
      scene.Frame(settings ? 1.0 / (45 + (++measured * 7) % 30) : 1.0 / 60);
      uiRedraws += renderer->stats().uiLayerRedraws;
      tiles += renderer->stats().uiTilesRedrawn;
      occluded += renderer->stats().meshesOccluded;
      customers += spawner->TotalItems;
      for (int p = 0; p < engine::RenderStats::kPassCount; ++p) passMs[p] += renderer->stats().passMs[p];
    }
    engine::RenderSettings::passTimings = false;
    const double n = double(state.iterations());
    if (state.range(0))
      for (int p = 0; p < engine::RenderStats::kPassCount; ++p)
        state.counters[std::string("ms_") + engine::RenderStats::PassName(p)] = passMs[p] / n;
    state.counters["occluded"] = occluded / n;
    state.counters["cpu_ms"] = (ProcessCpuMs() - cpu0) / n;
    state.counters["ui_redraws"] = uiRedraws / n;
    state.counters["ui_tiles"] = tiles / n;
    state.counters["customers"] = customers / n;
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    const engine::RenderStats& s = renderer->stats();
    state.counters["draws"] = s.drawCalls;
    state.counters["meshes"] = s.meshesDrawn;
    state.counters["triangles"] = s.triangles;
    state.counters["cores"] = g_cores;
    state.SetLabel(std::string("busy shop, ") + (settings ? "settings open, " : "") + VideoLabel());
    engine::UiSystem::SetTextMetrics(nullptr);
  }
  engine::PreferenceStore::CloseInstance();
}
// passes:1 as above; settings:1 with the settings panel open and its FPS label changing.
BENCHMARK(BusyShop)
    ->ArgNames({"passes", "settings"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// Resident memory of this process now, in MiB.
double ResidentMb() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long pages = 0, resident = 0;
  const int n = std::fscanf(f, "%ld %ld", &pages, &resident);
  std::fclose(f);
  return n == 2 ? double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// A window's memory over days of play, shortened: each iteration is a day that ends as a played
// one does, by loading the play scene again; then the shop opens (ten stocked units, a cashier)
// and 25 customers come and go for 10 s of game time, every frame drawn by the GL renderer.
// Reports resident memory after day 2 and after the last day, and the growth between them.
void BusyDays(benchmark::State& state) {
  std::string error;
  BenchWindow bench;
  if (!bench.Open(state)) return;
  auto& renderer = bench.renderer;
  TempDir dir("tovi-render-bench");
  StartPlayedSave(dir);
  {
    const game::LaunchOptions launch = ShopLaunch(dir);
    engine::Scene scene;
    engine::UiSystem::SetTextMetrics(&renderer->textMetrics());
    if (!game::LoadShopContent(launch.contentDir, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    game::RegisterScenes(scene, launch);
    scene.renderHook = [&] { renderer->Render(scene, scene.GetSystem<engine::UiSystem>()->drawLists()); };
    int days = 0;
    double day2 = 0, last = 0;
    for (auto _ : state) {
      scene.LoadSceneNow(3);
      scene.Frame(1.0 / 60);
      benchshop::ServingShop shop;
      ToviNPC* spawner = OpenShop(shop);
      if (!spawner) {
        state.SkipWithError("the play scene has no player, entrance door or customers");
        return;
      }
      for (int frame = 1; frame <= 60 * 10; ++frame) {
        spawner->LimitCharacter = spawner->RandomTotalBuyers = 25;
        shop.Serve();
        if (frame % 60 == 0) shop.Restock();
        scene.Frame(1.0 / 60);
      }
      last = ResidentMb();
      if (++days == 2) day2 = last;
    }
    state.counters["days"] = days;
    state.counters["rss_mb"] = last;
    state.counters["rss_day2_mb"] = day2;
    state.counters["growth_pct"] = day2 > 0 ? (last - day2) / day2 * 100.0 : 0;
    state.SetLabel(std::string("busy days, the play scene loaded again each day, ") + VideoLabel());
    engine::UiSystem::SetTextMetrics(nullptr);
  }
  engine::PreferenceStore::CloseInstance();
}
BENCHMARK(BusyDays)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps the first n CPUs of those the process may use.
void PinToCores(int n) {
  cpu_set_t allowed, keep;
  CPU_ZERO(&keep);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  int kept = 0;
  for (int c = 0; c < CPU_SETSIZE && kept < n; ++c)
    if (CPU_ISSET(c, &allowed)) {
      CPU_SET(c, &keep);
      ++kept;
    }
  sched_setaffinity(0, sizeof keep, &keep);
  setenv("LP_NUM_THREADS", std::to_string(n).c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--cores=", 8) == 0) {
      g_cores = std::atoi(argv[i] + 8);
      if (g_cores > 0) PinToCores(g_cores);
      continue;
    }
    if (std::strncmp(argv[i], "--scale=", 8) == 0) {
      g_scale = float(std::atof(argv[i] + 8));
      continue;
    }
    if (std::strcmp(argv[i], "--occlusion") == 0) {
      engine::RenderSettings::occlusionCulling = true;
      continue;
    }
    if (std::strcmp(argv[i], "--baseline") == 0) {
      engine::RenderSettings::occlusionCulling = false;
      engine::RenderSettings::partialUiRedraw = false;
      continue;
    }
    if (std::strncmp(argv[i], "--screenshot=", 13) == 0) {
      g_shot = argv[i] + 13;
      continue;
    }
    args.push_back(argv[i]);
  }
  if (g_cores <= 0) {
    cpu_set_t allowed;
    g_cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 0;
  }
  std::vector<tovibench::Goal> goals;
  // SDL reads the driver when the first window opens; the label follows what it will be.
  const char* driver = getenv("SDL_VIDEODRIVER");
  const std::string where = driver && std::strcmp(driver, "offscreen") != 0 ? "in a window" : "offscreen";
  goals.push_back({"BusyDays", "growth_pct", "a window's memory flat from day 2 to the last day", 10, true, "%"});
  if (g_cores == 2) {
    goals.push_back(
        {"PlayScene/passes:0/msaa:-1", "fps", "the empty shop " + where + " at 1280x720, 2 cores", 60, false, "fps"});
    goals.push_back(
        {"BusyShop/passes:0/settings:0", "fps", "a busy shop " + where + " at 1280x720, 2 cores", 60, false, "fps"});
    goals.push_back({"BusyShop/passes:0/settings:1", "fps", "the same, settings open, FPS label changing, " + where, 60,
                     false, "fps"});
  }
  return tovibench::RunWithGoals(static_cast<int>(args.size()), args.data(), goals);
}

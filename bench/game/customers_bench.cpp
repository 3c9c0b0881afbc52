// A frame of the play scene full of customers: the game's own customer components walking the
// navigation crowd, ten stocked shelf units, the register serving (a scripted cashier scans and
// takes card payments as soon as it can). Logic, physics and navigation of one 1/60 s frame,
// headless; mean over the iterations, p99 as a counter.
//   BM_CustomersFrame/25, BM_CustomersFrame/100
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/game/ServingShop.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/services/ServiceSettings.h"
#include "game/core/BooleanManager.h"
#include "game/customers/StoreDayEnd.h"
#include "game/customers/ToviNPC.h"
#include "game/hub/ToviController.h"
#include "game/scenes/GameScenes.h"
#include "tests/common/TempDir.h"

namespace {

namespace fs = std::filesystem;

using tovitest::TempDir;

void BM_CustomersFrame(benchmark::State& state) {
  engine::Log::SetEchoLevel(engine::LogLevel::Error);
  engine::Audio::UseNull();
  TempDir dir("tovi-bench");
  engine::ServiceConfig::SetStateDir((dir.path() / "state").string());
  engine::PreferenceStore::OpenInstance(dir.path());
  engine::Time::Reset();
  engine::Random::InitState(7);
  StoreDayEnd::Set(false);
  game::LaunchOptions options;
  options.headless = true;
  options.contentDir = TOVI_CONTENT_DIR;
  options.dataDir = dir.path().string();
  {
    auto scene = std::make_unique<engine::Scene>();
    game::RegisterScenes(*scene, options);
    scene->LoadSceneNow(3);
    scene->Frame(1.0 / 60);
    benchshop::ServingShop shop;
    engine::PreferenceStore::Instance().SetFloat(benchshop::kProduct, 0.f);  // nobody refuses the price
    engine::GameObject::FindObjectOfType<BooleanManager>(true)->IsClosed = false;
    shop.Furnish();
    const int n = static_cast<int>(state.range(0));
    ToviNPC* spawner = engine::GameObject::FindObjectOfType<ToviNPC>();
    // Warm up until the shop holds its customers, each at its own stage of shopping.
    for (int i = 0; i < 60 * 40; ++i) {
      spawner->LimitCharacter = spawner->RandomTotalBuyers = n;
      shop.Serve();
      if (i % 60 == 0) shop.Restock();
      scene->Frame(1.0 / 60);
    }
    std::vector<double> samples;
    samples.reserve(8192);
    int frame = 0;
    for (auto _ : state) {
      spawner->LimitCharacter = spawner->RandomTotalBuyers = n;
      shop.Serve();
      if (++frame % 60 == 0) shop.Restock();
      const auto t0 = std::chrono::steady_clock::now();
      scene->Frame(1.0 / 60);
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      state.SetIterationTime(s);
      samples.push_back(s);
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
      state.counters["p99_ms"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)] * 1e3;
      double sum = 0;
      for (double v : samples) sum += v;
      state.counters["mean_ms"] = sum / static_cast<double>(samples.size()) * 1e3;
    }
    state.counters["customers"] = static_cast<double>(spawner->TotalItems);
    state.counters["served"] = static_cast<double>(engine::PreferenceStore::Instance().GetInt("totalCheckOuts", 0));
  }
  engine::PreferenceStore::CloseInstance();
}
BENCHMARK(BM_CustomersFrame)->Arg(25)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();

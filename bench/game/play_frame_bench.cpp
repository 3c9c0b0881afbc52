// One headless frame of the play scene as a day is played: the scene built from the shipped
// content for a player past the tutorial, ten stocked shelf units, the entrance door tapped open as
// the player does (the day's clock runs), n customers kept coming and served at the register by
// a scripted cashier. The whole 1/60 s frame: logic, physics, navigation, UI layout and the null
// renderer's part of it; mean over the iterations, p99 as a counter.
//   BM_PlayFrame/customers:0, /customers:5, /customers:25, /customers:100, /customers:400
// us_per_customer is what a customer adds to the empty shop's frame (the customers:0 case, run
// first in the same process): (mean - empty mean) / customers in the shop on average. The goal is
// the same cost at 400 as at 25, within 10 %; growth_vs_25 is the ratio to the 25 case's figure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/common/Goals.h"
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
#include "game/player/ToviCharacter.h"
#include "game/progress/Door.h"
#include "game/progress/TimeManager.h"
#include "game/progress/TutorialState.h"
#include "game/scenes/GameScenes.h"
#include "tests/common/TempDir.h"

namespace {

// The empty shop's mean frame and the cost of a customer at 25, once those cases have run.
double g_emptyMeanUs = -1;
double g_perCustomerAt25 = -1;

void BM_PlayFrame(benchmark::State& state) {
  engine::Log::SetEchoLevel(engine::LogLevel::Error);
  engine::Audio::UseNull();
  tovitest::TempDir dir("tovi-bench");
  engine::ServiceConfig::SetStateDir((dir.path() / "state").string());
  engine::PreferenceStore::OpenInstance(dir.path());
  auto& store = engine::PreferenceStore::Instance();
  store.SetString("ToviLauncher", "done");
  for (int i = 0; i < kTutorialStateCount; ++i) SetTutorialFlag(static_cast<TutorialState>(i), 1);
  store.SetFloat(benchshop::kProduct, 0.f);  // nobody refuses the price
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
    shop.Furnish();
    engine::GameObject* entrance = TimeManager::instance ? TimeManager::instance->door.get() : nullptr;
    // The door's behaviour joins it the first time the player aims at it.
    Door* door = entrance ? entrance->GetComponent<Door>() : nullptr;
    if (entrance && !door) door = entrance->AddComponent<Door>();
    if (!shop.player || !door) {
      state.SkipWithError("the play scene has no player or entrance door");
      return;
    }
    shop.player->TapShopDoor(door);
    const int n = static_cast<int>(state.range(0));
    ToviNPC* spawner = engine::GameObject::FindObjectOfType<ToviNPC>();
    int frame = 0;
    auto play = [&] {
      spawner->LimitCharacter = spawner->RandomTotalBuyers = n;
      shop.Serve();
      if (++frame % 60 == 0) shop.Restock();
    };
    // Warm up until the shop holds its customers, each at its own stage of shopping.
    for (int i = 0; i < 60 * 40; ++i) {
      play();
      scene->Frame(1.0 / 60);
    }
    std::vector<double> samples;
    samples.reserve(8192);
    double inShop = 0;
    for (auto _ : state) {
      play();
      inShop += spawner->TotalItems;
      const auto t0 = std::chrono::steady_clock::now();
      scene->Frame(1.0 / 60);
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      state.SetIterationTime(s);
      samples.push_back(s);
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
      double sum = 0;
      for (double v : samples) sum += v;
      const double mean = sum / static_cast<double>(samples.size()) * 1e6;
      state.counters["mean_us"] = mean;
      state.counters["p99_us"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)] * 1e6;
      const double average = inShop / static_cast<double>(samples.size());
      state.counters["in_shop"] = average;
      if (n == 0) g_emptyMeanUs = mean;
      if (n > 0 && g_emptyMeanUs >= 0 && average > 0) {
        const double perCustomer = (mean - g_emptyMeanUs) / average;
        state.counters["us_per_customer"] = perCustomer;
        if (n == 25) g_perCustomerAt25 = perCustomer;
        if (n > 25 && g_perCustomerAt25 > 0) state.counters["growth_vs_25"] = perCustomer / g_perCustomerAt25;
      }
    }
    state.counters["customers"] = static_cast<double>(spawner->TotalItems);
    state.counters["served"] = static_cast<double>(store.GetInt("totalCheckOuts", 0));
    state.counters["shop_open"] = TimeManager::instance->isTimerRunning ? 1 : 0;
  }
  engine::PreferenceStore::CloseInstance();
}
BENCHMARK(BM_PlayFrame)
    ->ArgName("customers")
    ->Arg(0)
    ->Arg(5)
    ->Arg(25)
    ->Arg(100)
    ->Arg(400)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);

}  // namespace

int main(int argc, char** argv) {
  return tovibench::RunWithGoals(
      argc, argv,
      {{"BM_PlayFrame/customers:400", "growth_vs_25", "a customer at 400 costs what one at 25 does", 1.1, true, "x"},
       {"BM_PlayFrame/customers:25", "mean_us", "the open shop's frame (a day in 1.5 s)", 35, true, "us"}});
}

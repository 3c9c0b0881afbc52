/*
 * Measures two costs of the engine's scene: a frame over many trivial behaviours, and cloning then
 * destroying a small object tree. Each benchmark resets engine::Time and builds its own scene
 * before the timed loop.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"

namespace {

class Ticker : public engine::Behaviour {
  TOVI_COMPONENT(Ticker)
 public:
  int n = 0;
  void Update() override { ++n; }
};

// The per-frame cost of the loop itself: 10,000 behaviours with a trivial Update.
void BM_EmptySceneFrame(benchmark::State& state) {
  engine::Time::Reset();
  engine::Scene scene;
  for (int i = 0; i < state.range(0); ++i) scene.CreateGameObject("t")->AddComponent<Ticker>();
  // Run once untimed, so any first-frame work for the new objects stays out of the measurement.
  scene.Frame(1.0 / 60);
  for (auto _ : state) scene.Frame(1.0 / 60);
  state.SetLabel(std::to_string(state.range(0)) + " behaviours");
}
BENCHMARK(BM_EmptySceneFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_InstantiateAndDestroy(benchmark::State& state) {
  engine::Time::Reset();
  engine::Scene scene;
  auto* tpl = scene.CreateGameObject("tpl");
  for (int i = 0; i < 4; ++i) scene.CreateGameObject("child", tpl->transform())->AddComponent<Ticker>();
  for (auto _ : state) {
    auto* g = engine::Instantiate(tpl);
    engine::Destroy(g);
    // Inside the timed loop, so the result covers a whole frame as well as the clone and the
    // destroy.
    scene.Frame(1.0 / 60);
  }
}
BENCHMARK(BM_InstantiateAndDestroy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

#pragma once
#include <benchmark/benchmark.h>

#include <chrono>

// Times the engine and the raw library side by side within each iteration; the benchmark's own
// time is the engine's, and the counters show both and their ratio.
class PairTimer {
 public:
  template <class F>
  void Engine(F&& f) {
    const auto t0 = Clock::now();
    f();
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    engine_ += s;
    last_ = s;
  }
  template <class F>
  void Library(F&& f) {
    const auto t0 = Clock::now();
    f();
    library_ += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  double lastEngineSeconds() const { return last_; }
  void Report(benchmark::State& state) const {
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_us"] = engine_ / n * 1e6;
    state.counters["library_us"] = library_ / n * 1e6;
    state.counters["ratio"] = library_ > 0 ? engine_ / library_ : 0;
  }

 private:
  using Clock = std::chrono::steady_clock;
  double engine_ = 0, library_ = 0, last_ = 0;
};

// Store reads (warm, from memory) and writes (each its own commit to a real file).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/common/TempDir.h"

namespace fs = std::filesystem;
using engine::PreferenceStore;

namespace {

using tovitest::TempDir;

// About as many keys as a grown shop saves: flags, prices, market rates, shelf rows.
void Fill(PreferenceStore& s, int n) {
  for (int i = 0; i < n; ++i) {
    s.SetInt("ScreenStep" + std::to_string(i), 1);
    s.SetFloat("Product " + std::to_string(i), 1.5f + static_cast<float>(i));
  }
  s.SetFloat("CashValue", 150.0f);
  s.SetInt("EnergyValue", 100);
  s.SetString("storeName", "Corner Shop");
}

void BM_ReadFloat(benchmark::State& state) {
  TempDir dir("tovi-prefs-bench");
  PreferenceStore s(dir.path() / "prefs.sqlite3");
  Fill(s, 500);
  for (auto _ : state) benchmark::DoNotOptimize(s.GetFloat("CashValue", 0.0f));
}
BENCHMARK(BM_ReadFloat);

void BM_ReadIntFromBuiltKey(benchmark::State& state) {
  TempDir dir("tovi-prefs-bench");
  PreferenceStore s(dir.path() / "prefs.sqlite3");
  Fill(s, 500);
  const std::string key = "ScreenStep" + std::to_string(250);
  for (auto _ : state) benchmark::DoNotOptimize(s.GetInt(key, 0));
}
BENCHMARK(BM_ReadIntFromBuiltKey);

void BM_ReadAbsentKey(benchmark::State& state) {
  TempDir dir("tovi-prefs-bench");
  PreferenceStore s(dir.path() / "prefs.sqlite3");
  Fill(s, 500);
  for (auto _ : state) benchmark::DoNotOptimize(s.GetInt("DaysCounter", 1));
}
BENCHMARK(BM_ReadAbsentKey);

void BM_ReadText(benchmark::State& state) {
  TempDir dir("tovi-prefs-bench");
  PreferenceStore s(dir.path() / "prefs.sqlite3");
  Fill(s, 500);
  for (auto _ : state) benchmark::DoNotOptimize(s.GetString("storeName"));
}
BENCHMARK(BM_ReadText);

void BM_WriteFloat(benchmark::State& state) {
  TempDir dir("tovi-prefs-bench");
  PreferenceStore s(dir.path() / "prefs.sqlite3");
  Fill(s, 500);
  float v = 0;
  for (auto _ : state) s.SetFloat("CashValue", v += 1.0f);
  state.counters["keys"] = static_cast<double>(s.size());
}
BENCHMARK(BM_WriteFloat)->Unit(benchmark::kMicrosecond);

void BM_WriteIntManyKeys(benchmark::State& state) {
  TempDir dir("tovi-prefs-bench");
  PreferenceStore s(dir.path() / "prefs.sqlite3");
  Fill(s, 500);
  std::vector<std::string> keys;
  for (int i = 0; i < 1000; ++i) keys.push_back("LicenseNumber" + std::to_string(i));
  std::size_t i = 0;
  for (auto _ : state) {
    s.SetInt(keys[i % keys.size()], static_cast<int32_t>(i));
    ++i;
  }
}
BENCHMARK(BM_WriteIntManyKeys)->Unit(benchmark::kMicrosecond);

// A world-save sized text rewritten whole, as the world save does.
void BM_WriteText4K(benchmark::State& state) {
  TempDir dir("tovi-prefs-bench");
  PreferenceStore s(dir.path() / "prefs.sqlite3");
  Fill(s, 500);
  std::string text(4096, 'x');
  for (auto _ : state) {
    text[static_cast<std::size_t>(state.iterations()) % text.size()] ^= 1;
    s.SetString("GamePlayContainers", text);
  }
}
BENCHMARK(BM_WriteText4K)->Unit(benchmark::kMicrosecond);

// What one write costs the frame that makes it: every write is timed on its own, so the rare one
// that would carry a checkpoint shows in p99 and max rather than vanishing into the mean. A 4 KB
// value fills the log quickly, as the world save does. gap_us > 0 spaces the writes as a game
// does (a few a frame at most); gap_us 0 writes without a pause, the worst case.
void BM_WriteLatency(benchmark::State& state) {
  TempDir dir("tovi-prefs-bench");
  PreferenceStore s(dir.path() / "prefs.sqlite3");
  Fill(s, 500);
  std::string text(static_cast<std::size_t>(state.range(0)), 'x');
  std::vector<double> us;
  us.reserve(1 << 16);
  std::size_t n = 0;
  for (auto _ : state) {
    text[n++ % text.size()] ^= 1;
    const auto t0 = std::chrono::steady_clock::now();
    s.SetString("GamePlayContainers", text);
    const auto t1 = std::chrono::steady_clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    if (state.range(1) > 0) {
      state.PauseTiming();
      while (std::chrono::steady_clock::now() - t1 < std::chrono::microseconds(state.range(1))) {
      }
      state.ResumeTiming();
    }
  }
  std::sort(us.begin(), us.end());
  auto at = [&](double q) { return us[std::min(us.size() - 1, static_cast<std::size_t>(q * double(us.size())))]; };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = us.back();
}
BENCHMARK(BM_WriteLatency)
    ->ArgNames({"bytes", "gap_us"})
    ->Args({64, 0})
    ->Args({4096, 0})
    ->Args({4096, 500})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetEcho(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

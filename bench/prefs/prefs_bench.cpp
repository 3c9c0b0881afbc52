// Store reads (warm, from memory) and writes (each its own commit to a real file).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace fs = std::filesystem;
using engine::PreferenceStore;

namespace {

struct TempDir {
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "tovi-prefs-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data())) path = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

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
  TempDir dir;
  PreferenceStore s(dir.path / "prefs.sqlite3");
  Fill(s, 500);
  for (auto _ : state) benchmark::DoNotOptimize(s.GetFloat("CashValue", 0.0f));
}
BENCHMARK(BM_ReadFloat);

void BM_ReadIntFromBuiltKey(benchmark::State& state) {
  TempDir dir;
  PreferenceStore s(dir.path / "prefs.sqlite3");
  Fill(s, 500);
  const std::string key = "ScreenStep" + std::to_string(250);
  for (auto _ : state) benchmark::DoNotOptimize(s.GetInt(key, 0));
}
BENCHMARK(BM_ReadIntFromBuiltKey);

void BM_ReadAbsentKey(benchmark::State& state) {
  TempDir dir;
  PreferenceStore s(dir.path / "prefs.sqlite3");
  Fill(s, 500);
  for (auto _ : state) benchmark::DoNotOptimize(s.GetInt("DaysCounter", 1));
}
BENCHMARK(BM_ReadAbsentKey);

void BM_ReadText(benchmark::State& state) {
  TempDir dir;
  PreferenceStore s(dir.path / "prefs.sqlite3");
  Fill(s, 500);
  for (auto _ : state) benchmark::DoNotOptimize(s.GetString("storeName"));
}
BENCHMARK(BM_ReadText);

void BM_WriteFloat(benchmark::State& state) {
  TempDir dir;
  PreferenceStore s(dir.path / "prefs.sqlite3");
  Fill(s, 500);
  float v = 0;
  for (auto _ : state) s.SetFloat("CashValue", v += 1.0f);
  state.counters["keys"] = static_cast<double>(s.size());
}
BENCHMARK(BM_WriteFloat)->Unit(benchmark::kMicrosecond);

void BM_WriteIntManyKeys(benchmark::State& state) {
  TempDir dir;
  PreferenceStore s(dir.path / "prefs.sqlite3");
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
  TempDir dir;
  PreferenceStore s(dir.path / "prefs.sqlite3");
  Fill(s, 500);
  std::string text(4096, 'x');
  for (auto _ : state) {
    text[static_cast<std::size_t>(state.iterations()) % text.size()] ^= 1;
    s.SetString("GamePlayContainers", text);
  }
}
BENCHMARK(BM_WriteText4K)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetEcho(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// One whole day of the shop played by the bot, headless, in this process: the wall time of the
// day (09:00 AM to the next morning, 720 s of open time) and where it went: the game's behaviours
// and coroutines ("logic"), physics, navigation, the other systems, and the bot with the
// automation protocol between them. The first day (the tutorial) is played untimed before it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "app/GameSession.h"
#include "app/InProcessLink.h"
#include "app/bot/Bot.h"
#include "bench/common/Goals.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "tests/common/TempDir.h"

namespace {

void BM_BotPlaysADay(benchmark::State& state) {
  tovitest::TempDir dir("tovi-day-bench");
  engine::Log::SetEchoLevel(engine::LogLevel::Warning);  // the day's chatter would drown the figures
  app::Options o;
  o.headless = true;
  o.seed = 7;
  o.seedGiven = true;
  o.dataDir = o.stateDir = dir.path().string();
  o.contentDir = TOVI_CONTENT_DIR;
  std::string error;
  int status = 0;
  auto session = app::GameSession::Open(o, /*inProcessAutomation=*/true, &error, &status);
  if (!session) return state.SkipWithError(error.c_str());
  app::InProcessLink link(*session);
  bot::Bot player(link, bot::BotConfig{});
  if (!player.StartGame(&error) || !player.FinishTutorial(&error)) return state.SkipWithError(error.c_str());

  for (auto _ : state) {
    session->scene().SetProfiling(true);
    const long long framesBefore = session->framesRun();
    const auto t0 = std::chrono::steady_clock::now();
    if (!player.PlayDay(&error)) return state.SkipWithError(error.c_str());
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const std::map<std::string, double> profile = session->scene().Profile();
    session->scene().SetProfiling(false);
    double inFrames = 0;
    for (const auto& [what, seconds] : profile) inFrames += seconds;
    auto share = [&](const char* what) {
      auto it = profile.find(what);
      return it == profile.end() ? 0.0 : it->second / wall * 100.0;
    };
    state.counters["wall_s"] = wall;
    state.counters["logic_pct"] = share("logic");
    state.counters["physics_pct"] = share("physics");
    state.counters["navigation_pct"] = share("navigation");
    double others = 0;
    for (const auto& [what, seconds] : profile)
      if (what != "logic" && what != "physics" && what != "navigation") others += seconds;
    state.counters["other_systems_pct"] = others / wall * 100.0;
    // Everything outside the frames: the bot's own thinking and the protocol's requests and replies.
    state.counters["bot_pct"] = (wall - inFrames) / wall * 100.0;
    const double frames = static_cast<double>(session->framesRun() - framesBefore);
    state.counters["frames"] = frames;
    state.counters["us_per_frame"] = wall / frames * 1e6;
    for (const auto& [what, seconds] : profile) std::fprintf(stderr, "  %-12s %7.3f s\n", what.c_str(), seconds);
  }
}
BENCHMARK(BM_BotPlaysADay)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return tovibench::RunWithGoals(
      argc, argv, {{"BM_BotPlaysADay", "wall_s", "a 720 s day played by the bot, headless", 1.5, true, "s"}});
}

#include "app/Simulator.h"

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "app/InProcessLink.h"
#include "app/bot/Bot.h"
#include "app/bot/Link.h"
#include "app/sim/Charts.h"
#include "app/sim/DayRow.h"
#include "app/sim/DaysCsv.h"
#include "app/sim/Progress.h"
#include "engine/core/Log.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using bot::Json;

// Marks a folder as the simulator's own: the save, which a later run may wipe, and the output
// folder, which a later run may write into again. No other folder is touched.
constexpr const char* kSaveMarker = ".tovimart-sim";
constexpr const char* kOutMarker = ".tovimart-sim-out";

// Creates `folder` (or keeps it) and puts the marker in it.
bool MarkedFolder(const fs::path& folder, const char* marker, const std::string& note, std::string* error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    *error = "cannot create " + folder.string() + ": " + ec.message();
    return false;
  }
  std::ofstream(folder / marker) << note;
  return true;
}

bool FreshSave(const fs::path& save, std::string* error) {
  std::error_code ec;
  if (fs::exists(save, ec)) {
    if (!fs::exists(save / kSaveMarker, ec)) {
      *error = save.string() + " is in the way and is not a save the simulator made; choose another --out";
      return false;
    }
    fs::remove_all(save, ec);
    if (ec) {
      *error = "cannot clear the previous run's save " + save.string() + ": " + ec.message();
      return false;
    }
  }
  return MarkedFolder(save, kSaveMarker, "made by tovimart sim; the next run replaces this folder\n", error);
}

bool OutputFolder(const fs::path& out, std::string* error) {
  std::error_code ec;
  if (fs::exists(out, ec)) {
    if (!fs::is_directory(out, ec)) {
      *error = out.string() + " is not a folder; choose another --out";
      return false;
    }
    if (!fs::is_empty(out, ec) && !fs::exists(out / kOutMarker, ec)) {
      *error = out.string() + " holds files the simulator did not write; choose an empty or new folder for --out";
      return false;
    }
  }
  return MarkedFolder(out, kOutMarker, "written by tovimart sim; a later run writes here again\n", error);
}

// The log of a game in another process (--via tcp), fetched over the protocol into game.log.
class RemoteLog {
 public:
  explicit RemoteLog(std::FILE* file) : file_(file) {}
  void Pull(bot::Link& link) {
    if (!file_) return;
    const Json r = link.Call({{"cmd", "log"}, {"since", seen_}});
    if (!r.contains("lines") || !r["lines"].is_array()) return;
    for (const Json& l : r["lines"]) {
      if (!l.is_object()) continue;
      seen_ = std::max<uint64_t>(seen_, l.value("seq", uint64_t{0}));
      const std::string level = l.value("level", ""), text = l.value("text", "");
      std::fprintf(file_, "%s%s\n", level == "info" ? "" : (level + ": ").c_str(), text.c_str());
    }
    std::fflush(file_);
  }

 private:
  std::FILE* file_;
  uint64_t seen_ = 0;
};

// The link to whichever game runs now: a restart replaces the game behind it.
class RelayLink final : public bot::Link {
 public:
  Json Call(Json request) override {
    return inner ? inner->Call(std::move(request)) : Json{{"error", "the game is being restarted"}};
  }
  bot::Link* inner = nullptr;
};

// The link the bot plays through, watched: the console learns how far the day is from the states
// the bot reads, and Ctrl-C ends the bot's next request.
class WatchedLink final : public bot::Link {
 public:
  WatchedLink(bot::Link& inner, const volatile std::sig_atomic_t* stop) : inner_(inner), stop_(stop) {}
  Json Call(Json request) override {
    if (*stop_) return {{"error", "stopped"}};
    // The day's report is on screen until the next day is asked for: a picture of it first.
    if (!shots.empty() && request.value("cmd", "") == "press" && request.value("target", "") == "NextDay") {
      const std::string file = (fs::path(shots) / ("day-" + std::to_string(++shotsTaken) + ".png")).string();
      const Json r = inner_.Call({{"cmd", "screenshot"}, {"file", file}});
      if (r.contains("error"))
        std::fprintf(stderr, "tovimart sim: no picture of the day: %s\n", r["error"].get<std::string>().c_str());
    }
    Json reply = inner_.Call(std::move(request));
    if (onGame && reply.contains("game")) onGame(reply["game"]);
    if (remoteLog && ++calls_ % 500 == 0) remoteLog->Pull(inner_);
    return reply;
  }
  RemoteLog* remoteLog = nullptr;
  std::function<void(const Json& game)> onGame;
  std::string shots;
  int shotsTaken = 0;

 private:
  bot::Link& inner_;
  const volatile std::sig_atomic_t* stop_;
  long long calls_ = 0;
};

// A number in a reply, or `otherwise` when it is missing or not a number.
double NumberIn(const Json& object, const char* key, double otherwise = 0) {
  if (!object.is_object()) return otherwise;
  auto it = object.find(key);
  return it != object.end() && it->is_number() ? it->get<double>() : otherwise;
}

// The child game's flags for `--via stdio`: the same game the in-process run would be.
std::vector<std::string> ChildArguments(const Options& o, const char* exe, const std::string& save) {
  std::vector<std::string> a = {exe, "--headless", "--data-dir", save, "--automation", "stdio"};
  if (o.seedGiven) a.insert(a.end(), {"--seed", std::to_string(o.seed)});
  if (o.unevenFrames) a.push_back("--uneven-frames");
  if (o.clockStartMs >= 0) a.insert(a.end(), {"--clock-start", std::to_string(o.clockStartMs)});
  if (!o.contentDir.empty()) a.insert(a.end(), {"--content-dir", o.contentDir});
  if (!o.remoteConfig.empty()) a.insert(a.end(), {"--remote-config", o.remoteConfig});
  a.insert(a.end(), o.serviceFlags.begin(), o.serviceFlags.end());
  return a;
}

// The games a run plays one after another (each a child process, a session in this process or a
// game on a port), with the output folder, the save and the log they share.
struct Games {
  Games(const Options& options, const char* exe) : options(options), exe(exe), sim(*options.sim), out(sim.out) {}

  // The output folder, the game's options, game.log and the save; false with `error` set.
  bool Prepare();
  bool Start();
  // Closes the game as a player swipes it away; the next one's clock starts after the time away.
  void Close();

  const Options& options;
  const char* exe;
  const SimOptions& sim;
  const fs::path out;
  std::string error;
  Options game;
  std::FILE* logFile = nullptr;
  // Declared before the game, so the log stays open until the game has gone.
  struct CloseLog {
    std::FILE* f = nullptr;
    bool open = false;
    CloseLog() = default;
    CloseLog(const CloseLog&) = delete;  // a copy would close the file twice
    CloseLog& operator=(const CloseLog&) = delete;
    ~CloseLog() {
      if (!open) return;
      engine::Log::SetEchoFile(nullptr);
      if (f) std::fclose(f);
    }
  } closeLog;
  bool tcp = false;
  // One game process (or session in this process) at a time.
  std::unique_ptr<GameSession> session;
  std::unique_ptr<bot::Link> link;
};

bool Games::Prepare() {
  if (!OutputFolder(out, &error)) return false;
  game = options;
  game.sim.reset();
  game.headless = true;
  game.automation.clear();
  game.frames = -1;
  game.screenshot.clear();
  // A run is reproducible: without --seed it plays seed 1.
  if (!game.seedGiven) {
    game.seed = 1;
    game.seedGiven = true;
  }

  // The game's log lines go to game.log beside the figures.
  logFile = std::fopen((out / "game.log").c_str(), "w");
  engine::Log::SetEchoFile(logFile);
  closeLog.f = logFile;
  closeLog.open = true;

  tcp = sim.via.rfind("tcp:", 0) == 0;
  if (!tcp) {
    const fs::path save = out / "save";
    if (!FreshSave(save, &error)) return false;
    game.dataDir = game.stateDir = save.string();
  }
  // The clock a headless game counts the time away from it by. Restarted, the game comes back
  // where the last one's clock stood, plus the time the phone lay aside.
  game.clockStartMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  return true;
}

bool Games::Start() {
  link.reset();
  session.reset();
  if (tcp) {
    link = bot::ConnectTcp(std::stoi(sim.via.substr(4)), &error);
  } else if (sim.via == "stdio") {
    // The child's log goes to the file, not over the progress line: its standard error is ours
    // while it starts.
    std::fflush(stderr);
    const int saved = dup(2);
    if (logFile) dup2(fileno(logFile), 2);
    link = bot::SpawnStdio(ChildArguments(game, exe, game.dataDir), &error);
    dup2(saved, 2);
    close(saved);
  } else {
    int status = 0;
    session = GameSession::Open(game, /*inProcessAutomation=*/true, &error, &status);
    if (session) link = std::make_unique<InProcessLink>(*session);
  }
  return link != nullptr;
}

void Games::Close() {
  if (!link) return;
  const double played = NumberIn(link->Call({{"cmd", "step"}, {"frames", 0}}), "time");
  game.clockStartMs += static_cast<int64_t>(std::llround((played + sim.awaySeconds) * 1000.0));
  if (sim.via == "stdio") link->Call({{"cmd", "quit"}});
  link.reset();
  session.reset();
}

// The bot playing the games day after day, and the files it writes of every day.
struct Days {
  Days(Games& games, const volatile std::sig_atomic_t* stop);

  // Plays the days; the run's exit status.
  int Play();
  // One day played and written down: 0 to go on, else the run's exit status.
  int PlayDay(int day);
  // The day's rows in the CSV files, and the console's line.
  bool Record(const Json& g);
  // A new game and a new bot after a restart: 0 to go on, else the run's exit status.
  int Restart(const Json& after);
  // The last log lines, the charts and the console's last word; returns `status`.
  int Finish(int status);
  std::unique_ptr<bot::Bot> NewPlayer();
  // Keeps the game's day from a state reply, for the message when the run stops.
  void DayOf(const Json& state);

  Games& games;
  const SimOptions& sim;
  const fs::path& out;
  std::string& error;
  const volatile std::sig_atomic_t* stop;
  RelayLink relay;
  WatchedLink watched{relay, stop};
  RemoteLog remoteLog{games.logFile};
  sim::Progress progress{stdout, sim.days};
  std::unique_ptr<bot::Bot> player;
  sim::DaysCsv csv{out / "days.csv"};
  sim::MemoryCsv memoryCsv{out / "memory.csv"};
  sim::ProductsCsv productsCsv{out / "products.csv"};
  int gameDay = 1;  // the game's day being played, for the message when the run stops
};

Days::Days(Games& games, const volatile std::sig_atomic_t* stop)
    : games(games), sim(games.sim), out(games.out), error(games.error), stop(stop) {
  relay.inner = games.link.get();
  if (games.tcp) watched.remoteLog = &remoteLog;
  if (!sim.shots.empty()) {
    std::error_code ec;
    fs::create_directories(sim.shots, ec);
    watched.shots = fs::absolute(sim.shots, ec).string();
  }
  // The bar follows the open hours of the day being played.
  watched.onGame = [this](const Json& g) {
    const Json* today = g.is_object() && g.contains("today") ? &g["today"] : nullptr;
    progress.Update(std::min(1.0, NumberIn(g, "dayTime") / NumberIn(g, "dayLength", 720.0)), NumberIn(g, "money"),
                    today ? static_cast<int>(NumberIn(*today, "served")) : 0);
  };
  player = NewPlayer();
}

std::unique_ptr<bot::Bot> Days::NewPlayer() {
  auto p = std::make_unique<bot::Bot>(watched, bot::BotConfig{sim.strategy, sim.touchOnly});
  p->stopRequested = [stop = stop] { return *stop != 0; };
  return p;
}

void Days::DayOf(const Json& state) {
  if (state.contains("game")) gameDay = static_cast<int>(NumberIn(state["game"], "day", gameDay));
}

int Days::Play() {
  if (!player->StartGame(&error)) {
    const int status = *stop ? 130 : 1;
    DayOf(relay.Call({{"cmd", "state"}}));
    return status;
  }
  for (int day = 1; day <= sim.days; ++day)
    if (const int status = PlayDay(day)) return status;
  return 0;
}

int Days::PlayDay(int day) {
  const Json before = watched.Call({{"cmd", "state"}});
  DayOf(before);
  const bool tutorial = before.contains("game") && NumberIn(before["game"], "day") == 1;
  const bool played = tutorial ? player->FinishTutorial(&error) : player->PlayDay(&error);
  if (!played) return *stop ? 130 : 1;
  const Json after = relay.Call({{"cmd", "state"}});
  const Json g = after.contains("game") ? after["game"] : Json::object();
  if (!g.is_object() || !g.contains("pastDays") || !g["pastDays"].is_array() || g["pastDays"].empty()) {
    error = "the day ended but the game kept no record of it";
    return 1;
  }
  if (!Record(g)) return 1;
  if (watched.remoteLog) remoteLog.Pull(relay);
  if (sim.restartEvery > 0 && day % sim.restartEvery == 0 && day < sim.days) return Restart(after);
  return 0;
}

bool Days::Record(const Json& g) {
  const Json memory = relay.Call({{"cmd", "memory"}});
  const sim::DayRow row = sim::DayRowFrom(g["pastDays"].back(), g);
  if (!csv.Add(row, &error) || !productsCsv.Add(row, &error) ||
      !memoryCsv.Add(sim::MemorySample{row.day, static_cast<long>(NumberIn(memory, "peakRssKb")),
                                       static_cast<long>(NumberIn(memory, "rssKb"))},
                     &error))
    return false;
  progress.DayDone(row);
  return true;
}

int Days::Restart(const Json& after) {
  games.Close();
  relay.inner = nullptr;
  player.reset();
  if (!games.Start()) {
    DayOf(after);
    return 1;
  }
  relay.inner = games.link.get();
  player = NewPlayer();
  if (!player->StartGame(&error)) return *stop ? 130 : 1;
  return 0;
}

int Days::Finish(int status) {
  if (watched.remoteLog && relay.inner) remoteLog.Pull(relay);
  std::string chartError;
  if (!csv.rows().empty() && !sim::WriteCharts(csv.rows(), out, &chartError))
    std::fprintf(stderr, "tovimart sim: charts: %s\n", chartError.c_str());
  progress.Finish(status == 130);
  if (status == 1) std::fprintf(stderr, "tovimart sim: stopped on day %d: %s\n", gameDay, error.c_str());
  if (sim.via == "stdio" && games.link) games.link->Call({{"cmd", "quit"}});
  return status;
}

}  // namespace

int RunSimulator(const Options& options, const char* exe, const volatile std::sig_atomic_t* stop) {
  Games games(options, exe);
  if (!games.Prepare()) {
    std::fprintf(stderr, "tovimart sim: %s\n", games.error.c_str());
    return 2;
  }
  if (!games.Start()) {
    std::fprintf(stderr, "tovimart sim: %s\n", games.error.c_str());
    return 1;
  }
  Days days(games, stop);
  return days.Finish(days.Play());
}

}  // namespace app

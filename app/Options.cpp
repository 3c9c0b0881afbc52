/*
 * Turns the command line into an Options value in two stages. CLI11 first checks the form of each
 * flag and fills the fields of a short-lived Parser. ParseOptions then settles what one flag
 * cannot decide alone: conflicts between flags, the words of --restart, and defaults that depend
 * on other fields. Help text comes from the same Parser setup, so a flag registered there is both
 * parsed and described.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

#include <sstream>

#include <CLI/CLI.hpp>

#include "engine/services/ServiceSettings.h"

namespace app {
namespace {

// Succeeds only when from_chars uses up the whole string and the number lies in [lo, hi], so
// "12x", " 12", "+5" and an empty string all fail. A number outside the range has already been
// written to out, so callers may use out only after true.
bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && out >= lo && out <= hi;
}

// An empty variable counts as unset. With no HOME either, the path becomes relative to the current
// directory, for example "./.local/share/" followed by kDataFolder.
std::string XdgDir(const char* var, const char* fallback) {
  if (const char* v = std::getenv(var); v && *v) return std::string(v) + "/" + kDataFolder;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/" + fallback + "/" + kDataFolder;
}

// A whole number in [lo, hi], with the flag's own words when it is not one.
CLI::Validator WholeNumber(long long lo, long long hi) {
  // CLI11 reads an empty result as accepted and any other text as the error to show.
  return CLI::Validator(
      [lo, hi](std::string& v) -> std::string {
        long long n;
        if (!ParseInt(v, lo, hi, n))
          return "needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not '" + v + "'";
        return "";
      },
      "");
}

// CLI11 keeps references to o, s, size, automation and restart, and the service callbacks capture
// this. A Parser therefore has to stay where it was built and outlive the parse.
struct Parser {
  CLI::App app{"Tovi Mart: a first-person supermarket game.", "tovimart"};
  CLI::App* sim = nullptr;
  Options o;
  SimOptions s;
  std::string size, automation;
  std::vector<std::string> restart;

  Parser() {
    app.set_help_flag("-h,--help", "this text");
    AddGameFlags();
    AddServiceFlags();
    app.add_flag("--demo", o.demo, "the engine demo room");
    AddSimCommand();
  }

  void AddGameFlags() {
    app.add_flag("--headless", o.headless, "no window, GPU or sound; fixed 1/60 s frame step");
    app.add_flag("--uneven-frames", o.unevenFrames,
                 "with --headless: frames of uneven length, as a busy phone draws them (repeat with --seed)");
    // Zero is the lowest value taken because a negative clockStartMs stands for "not given", both
    // in ParseOptions and in GameSession::Open.
    app.add_option("--clock-start", o.clockStartMs,
                   "with --headless: the wall clock deliveries count by starts at MS (milliseconds since 1970), "
                   "not now; it then runs with the game's time")
        ->type_name("MS")
        ->check(WholeNumber(0, 1LL << 50));
    app.add_flag("--skip-intro", o.skipIntro, "start in the play scene");
    app.add_option("--seed", o.seed, "seed of the random source (headless runs repeat exactly)")
        ->type_name("N")
        ->check(WholeNumber(0, 1LL << 62));
    app.add_option("--data-dir", o.dataDir, "where saves live (default $XDG_DATA_HOME/tovimart)")->type_name("DIR");
    app.add_option("--frames", o.frames, "run N frames, then exit")->type_name("N")->check(WholeNumber(0, 1LL << 40));
    app.add_option("--screenshot", o.screenshot, "write a PNG of the last frame (with --frames; default 3 frames)")
        ->type_name("FILE");
    // The text is split at the first 'x': "1280x720" gives 1280 and 720, while "1280x720x2" fails
    // because "720x2" is no whole number. ParseOptions relies on this check when it calls stoi on
    // both halves without handling errors.
    app.add_option("--size", size, "window size (default 1280x720)")
        ->type_name("WxH")
        ->check(CLI::Validator(
            [](std::string& v) -> std::string {
              const auto x = v.find('x');
              long long w, h;
              if (x == std::string::npos || !ParseInt(v.substr(0, x), 160, 8192, w) ||
                  !ParseInt(v.substr(x + 1), 120, 8192, h))
                return "needs WIDTHxHEIGHT, e.g. 1280x720";
              return "";
            },
            ""));
    app.add_flag("--gles", o.gles, "use OpenGL ES 3.0 instead of OpenGL 3.3 core");
    app.add_option("--automation", automation, "JSON-lines automation protocol (TCP on 127.0.0.1 only)")
        ->type_name("stdio|tcp:PORT")
        ->check(CLI::Validator(
            [](std::string& v) -> std::string {
              long long port;
              if (v == "stdio" || (v.rfind("tcp:", 0) == 0 && ParseInt(v.substr(4), 1, 65535, port))) return "";
              return "takes stdio or tcp:PORT";
            },
            ""));
    app.add_option("--remote-config", o.remoteConfig, "where remote switches are fetched from")->type_name("URL|FILE");
    app.add_option("--content-dir", o.contentDir, "content files to play with (default: the built-in content)")
        ->type_name("DIR");
  }

  // The substitutes describe their own flags, one "  --flag VALUE   what it does" line each.
  void AddServiceFlags() {
    std::istringstream help(engine::ServiceConfig::FlagsHelp());
    for (std::string line; std::getline(help, line);) {
      std::istringstream words(line);
      std::string flag, value, what;
      words >> flag >> value;
      // std::ws drops the padding before the description, and getline then keeps the rest of the
      // line with its spaces.
      std::getline(words >> std::ws, what);
      // Help lines that do not begin with a flag, such as headings or blank lines, register
      // nothing.
      if (flag.rfind("--", 0) != 0) continue;
      app.add_option_function<std::string>(
             flag,
             [this, flag](const std::string& v) {
               // Flag and value go in as two neighbouring entries. The callback owns a copy of
               // flag because the loop's string is gone by the time parsing runs.
               o.serviceFlags.insert(o.serviceFlags.end(), {flag, v});
             },
             what)
          ->type_name(value)
          ->group("Ad and consent substitutes (see docs/services.md)");
    }
  }

  // The `sim` subcommand and its own flags.
  void AddSimCommand() {
    sim = app.add_subcommand("sim", "the bot plays day after day headless and writes the days down");
    sim->fallthrough();  // the game's own flags (--seed, --content-dir, the services') work after `sim` too
    sim->footer(
        "The game's own flags apply too: --seed N (default 1), --content-dir DIR, --remote-config,\n"
        "and the ad and consent substitutes' flags (see tovimart --help).");
    sim->add_option("--days", s.days, "days to play (the first is the tutorial on a fresh save)")
        ->type_name("N")
        ->check(WholeNumber(1, 100000))
        ->capture_default_str();
    sim->add_option("--strategy", s.strategy, "how the bot runs the shop")
        ->check(CLI::IsMember({"balanced", "greedy", "cheap"}))
        ->capture_default_str();
    // Required only when `sim` is used; starting the game itself needs no --out.
    sim->add_option("--out", s.out, "folder for days.csv, memory.csv, the charts and the save")
        ->type_name("DIR")
        ->required();
    sim->add_option("--via", s.via,
                    "where the game runs: in this process, a child game over stdio, or a game on tcp:PORT")
        ->type_name("inprocess|stdio|tcp:PORT")
        ->check(CLI::Validator(
            [](std::string& v) -> std::string {
              long long port;
              if (v == "inprocess" || v == "stdio" ||
                  (v.rfind("tcp:", 0) == 0 && ParseInt(v.substr(4), 1, 65535, port)))
                return "";
              return "takes inprocess, stdio or tcp:PORT";
            },
            ""))
        ->capture_default_str();
    // Takes one word for "daily" and two for "every 3". The words are stored unchecked, since
    // whether they fit together is decided in ParseOptions.
    sim->add_option("--restart", restart,
                    "close the game and start it again after every day, or after every N days, as a phone "
                    "player does; pending deliveries count the time away (default: one game for the whole run)")
        ->type_name("daily|every N")
        ->expected(1, 2);
    sim->add_option("--away", s.awaySeconds, "seconds the game lies closed at each restart")
        ->type_name("S")
        ->check(CLI::Range(0.0, 1e7))
        ->capture_default_str();
    sim->add_flag("--touch", s.touchOnly, "the bot plays with presses, drags, the stick and the pad only");
    sim->add_option("--shots", s.shots,
                    "save the end-of-day panel of every day as DIR/day-N.png (a game with a window, --via tcp:PORT)")
        ->type_name("DIR");
  }
};

}  // namespace

std::string DefaultDataDir() { return XdgDir("XDG_DATA_HOME", ".local/share"); }
std::string DefaultStateDir() { return XdgDir("XDG_STATE_HOME", ".local/state"); }

// Nothing has been parsed here, so this is the game's own help, with `sim` listed as a subcommand.
std::string UsageText() {
  Parser p;
  return p.app.help();
}

// Returns nullopt with a message in error when the command line is refused. A request for help
// counts as success: help and helpText are set, and the checks and defaults further down are
// skipped.
std::optional<Options> ParseOptions(int argc, char** argv, std::string* error) {
  Parser p;
  // CallForHelp derives from ParseError, so its handler has to stay first; otherwise --help would
  // end as a bad command line.
  try {
    p.app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    p.o.help = true;
    p.o.helpText = p.app.help();  // the subcommand's own when `sim --help` was asked
    return p.o;
  } catch (const CLI::ParseError& e) {
    *error = e.what();
    if (error->empty()) *error = "bad command line";
    *error += " (see --help)";
    return std::nullopt;
  }
  // Only p.o is moved from. The app, the sim options and the raw texts stay in p and are read
  // below.
  Options o = std::move(p.o);
  // Counting the flag, not comparing values, lets an explicit seed equal to the default still
  // count as given. Without one, GameSession::Open seeds from the clock.
  o.seedGiven = p.app.count("--seed") > 0;
  o.automation = p.automation;
  if (!p.size.empty()) {
    const auto x = p.size.find('x');
    o.width = std::stoi(p.size.substr(0, x));
    o.height = std::stoi(p.size.substr(x + 1));
  }
  if (p.sim->parsed()) {
    o.sim = p.s;
    long long every = 0;
    const std::vector<std::string>& r = p.restart;
    // "daily" gives 1 and "every 3" gives 3. "every" alone, "daily 2" and "every 0" are refused,
    // and without the flag restartEvery keeps its initial value.
    if (r.size() == 1 && r[0] == "daily") {
      o.sim->restartEvery = 1;
    } else if (r.size() == 2 && r[0] == "every" && ParseInt(r[1], 1, 100000, every)) {
      o.sim->restartEvery = static_cast<int>(every);
    } else if (!r.empty()) {
      *error = "--restart takes daily or every N (a whole number of days), not '" + r[0] +
               (r.size() > 1 ? " " + r[1] : "") + "' (see --help)";
      return std::nullopt;
    }
    if (o.sim->restartEvery > 0 && o.sim->via.rfind("tcp:", 0) == 0) {
      *error = "--restart needs a game the simulator starts itself (--via inprocess or stdio), not --via " + o.sim->via;
      return std::nullopt;
    }
  }
  // `sim` is let through here and in the next check, so its runs need no --headless beside these
  // flags.
  if (o.clockStartMs >= 0 && !o.headless && !o.sim) {
    *error = "--clock-start needs --headless: a window's game counts by the real clock (see --help)";
    return std::nullopt;
  }
  if (o.unevenFrames && !o.headless && !o.sim) {
    *error = "--uneven-frames needs --headless: a window's frames are as long as they take (see --help)";
    return std::nullopt;
  }
  // Has to come before the state folder is chosen, because that choice compares the final dataDir
  // with the default.
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
  // A run with its own data folder, say --data-dir /tmp/a, keeps its state in /tmp/a too and so
  // stays apart from the default game's state.
  if (o.stateDir.empty()) o.stateDir = o.dataDir == DefaultDataDir() ? DefaultStateDir() : o.dataDir;
  // Negative frames means no limit in GameSession::Run, and the screenshot is written only when
  // the run finishes. An explicit --frames 0 is kept.
  if (!o.screenshot.empty() && o.frames < 0) o.frames = 3;
  return o;
}

}  // namespace app

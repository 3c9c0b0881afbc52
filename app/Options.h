#pragma once
// Command-line options of the tovimart executable: the game, and its `sim` subcommand.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The game's name on its window, and the folder its saves and service state live in.
inline constexpr const char* kWindowTitle = "Tovi Mart";
inline constexpr const char* kDataFolder = "tovimart";

// `tovimart sim`: the bot plays day after day, headless, and the days are written down.
struct SimOptions {
  int days = 7;
  std::string strategy = "balanced";
  std::string out;                // folder for days.csv, memory.csv, the charts and the save
  std::string via = "inprocess";  // "inprocess", "stdio" (a child game) or "tcp:PORT" (a running game)
  bool touchOnly = false;         // the bot uses presses, drags, the stick and the pad only
  std::string shots;              // a picture of each evening's day report goes here (a game with a window)
  int restartEvery = 0;           // days between game restarts; 0: one game for the whole run
  double awaySeconds = 600;       // the time the game lies closed at each restart
};

struct Options {
  bool headless = false;
  bool skipIntro = false;
  bool demo = false;
  bool gles = false;
  bool help = false;
  bool unevenFrames = false;  // headless: frames of seeded uneven length instead of 1/60 s each
  int64_t clockStartMs = -1;  // headless: the wall clock (ms since 1970) at the start; -1: now
  std::string helpText;       // what --help prints (the subcommand's own when it was given)
  uint64_t seed = 0;
  bool seedGiven = false;
  std::string dataDir;     // where saves live
  std::string stateDir;    // analytics log and other service state
  long long frames = -1;   // run this many frames, then exit
  std::string automation;  // "stdio" or "tcp:PORT"
  std::string screenshot;  // write a PNG after the frames
  int width = 1280, height = 720;
  std::string remoteConfig;               // URL or file
  std::string contentDir;                 // content files (default: the source tree's content/)
  std::vector<std::string> serviceFlags;  // --ads-*, --consent-* passed on to the service substitutes
  std::optional<SimOptions> sim;          // set when the `sim` subcommand was given
};

// Parses argv; on a bad argument returns nullopt and fills `error`.
std::optional<Options> ParseOptions(int argc, char** argv, std::string* error);
std::string UsageText();
// $XDG_DATA_HOME/tovimart, else ~/.local/share/tovimart (likewise XDG_STATE_HOME).
std::string DefaultDataDir();
std::string DefaultStateDir();

}  // namespace app

#pragma once
// `tovimart sim`: the bot plays the game day after day, headless and as fast as the machine
// allows, and each day's figures go to days.csv and charts in the output folder.
#include <csignal>

#include "app/Options.h"

namespace app {

// `exe` is this executable, started again as the child game for `--via stdio`. Returns the exit
// status: 0 when every day was played, 130 when stopped (what was played is written), 1 when the
// bot got stuck or the game went away, 2 for a bad argument.
int RunSimulator(const Options& options, const char* exe, const volatile std::sig_atomic_t* stop);

}  // namespace app

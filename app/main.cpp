// tovimart: the game's executable. Parses the command line, then either runs the game (its
// session: save store, frontend, scenes, automation server, the frame loop) or the simulator.
#include <csignal>
#include <cstdio>

#include "app/GameSession.h"
#include "app/Options.h"
#include "app/Simulator.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto parsed = app::ParseOptions(argc, argv, &error);
  if (!parsed) {
    std::fprintf(stderr, "tovimart: %s\n", error.c_str());
    return 2;
  }
  const app::Options& opt = *parsed;
  if (opt.help) {
    std::fputs(opt.helpText.c_str(), stdout);
    return 0;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGPIPE, SIG_IGN);

  if (opt.sim) return app::RunSimulator(opt, argv[0], &g_stop);

  int status = 0;
  std::unique_ptr<app::GameSession> session = app::GameSession::Open(opt, false, &error, &status);
  if (!session) {
    std::fprintf(stderr, "tovimart: %s\n", error.c_str());
    return status;
  }
  return session->Run(&g_stop);
}

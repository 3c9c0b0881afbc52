// tovimart: the game's executable. Parses the command line, sets up the save store, the
// frontend (window or headless), the scenes and the automation server, then runs the frame loop.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/Automation.h"
#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/scenes/GameScenes.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

app::Json ToJson(const engine::DataValue& v) {
  try {
    return app::Json::parse(v.Dump());
  } catch (...) {
    return app::Json::object();
  }
}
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
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGPIPE, SIG_IGN);

  std::error_code ec;
  std::filesystem::create_directories(opt.dataDir, ec);
  if (ec) {
    std::fprintf(stderr, "tovimart: cannot create the data folder %s: %s\n", opt.dataDir.c_str(), ec.message().c_str());
    return 1;
  }
  std::filesystem::create_directories(opt.stateDir, ec);

  engine::Random::InitState(opt.seedGiven ? opt.seed : static_cast<uint64_t>(std::time(nullptr)));
  engine::Scene scene;

  game::LaunchOptions launch;
  launch.headless = opt.headless;
  launch.skipIntro = opt.skipIntro;
  launch.dataDir = opt.dataDir;
  launch.stateDir = opt.stateDir;
  launch.contentDir = TOVI_CONTENT_DIR;
  launch.remoteConfig = opt.remoteConfig;
  launch.serviceFlags = opt.serviceFlags;
  game::RegisterScenes(scene, launch);

  app::AutomationHooks hooks;
  hooks.gameState = [] { return ToJson(game::AutomationState()); };
  std::unique_ptr<app::AutomationServer> automation;
  if (!opt.automation.empty()) {
    automation = std::make_unique<app::AutomationServer>(scene, hooks);
    if (!automation->Start(opt.automation, &error)) {
      std::fprintf(stderr, "tovimart: %s\n", error.c_str());
      return 1;
    }
  }

  scene.LoadSceneNow(game::FirstScene(launch));

  const double step = 1.0 / 60.0;
  long long framesRun = 0;
  while (!g_stop) {
    if (opt.frames >= 0 && framesRun >= opt.frames) break;
    int frames = 1;
    if (automation) {
      frames = automation->Pump(/*block=*/opt.headless);
      if (automation->quitRequested()) break;
      if (opt.headless && frames == 0) {
        if (automation->inputClosed()) break;
        continue;
      }
      frames = std::max(frames, 1);
    }
    for (int i = 0; i < frames && !g_stop; ++i) {
      scene.Frame(step);
      ++framesRun;
      if (automation) automation->FrameDone();
      if (opt.frames >= 0 && framesRun >= opt.frames) break;
    }
  }
  if (automation) automation->Stop();
  return 0;
}

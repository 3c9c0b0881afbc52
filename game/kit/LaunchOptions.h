#pragma once
// What the executable starts the game with: the folders, the remote configuration, the services'
// switches from the command line.
#include <string>
#include <vector>

namespace game {

struct LaunchOptions {
  bool headless = false;
  bool skipIntro = false;
  std::string dataDir;
  std::string stateDir;
  std::string contentDir;
  std::string remoteConfig;
  std::vector<std::string> serviceFlags;
};

}  // namespace game

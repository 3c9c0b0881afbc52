#pragma once
// How the run reaches the game's services.
//   ConfigureServices    once, before the first scene: where the substitutes keep their files and
//                        the command line's --remote-config, --ads-* and --consent-* values.
//   CreateServiceObjects in the splash scene's builder (and in the play scene's for runs that
//                        skip the intro): the analytics, remote-configuration and advertising
//                        objects from content/analytics.json, remoteconfig.json and ads.json. Each
//                        survives scene changes; objects that exist already are kept. Made outside
//                        the splash scene, the manager neither leaves the scene nor shows a launch ad.
#include <string>

#include "game/kit/LaunchOptions.h"

namespace game {

bool ConfigureServices(const LaunchOptions& options, std::string* error);
void CreateServiceObjects(const std::string& contentDir);

}  // namespace game

#pragma once
// Everything the play scene is built from, loaded in one go: the catalogue with its licences and
// expansions, the shop's plan, the scene's look, the day and the tutorial.
#include <string>

namespace game {

// On a fault returns false with all problems, one a line, in `error`.
bool LoadShopContent(const std::string& contentDir, std::string* error);

}  // namespace game

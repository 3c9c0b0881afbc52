#pragma once
// Rebuilding the shop from the world save when the play scene starts: every box lying in the
// shop with its units, every big box with its furniture, every placed piece of furniture.
#include <string_view>

class ToviMods;
namespace engine {
class GameObject;
}

namespace worldsave {

// Rebuilds what `save` records, products found in the scene's catalogue and boxes made from the
// templates of `mods`. Returns the last piece of furniture rebuilt (the one the tutorial points
// at), or null when none was.
engine::GameObject* Rebuild(std::string_view save, ToviMods* mods);

}  // namespace worldsave

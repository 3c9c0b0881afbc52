#pragma once
// Images by name, for UI images (UiCommand::sprite), material textures and waypoint markers.
//
// Names:
//   built in   "white", "circle", "ring", "rounded", "arrow" (points up), "marker" (a pin
//              pointing down), "check", "cross", "triangle"
//   icons      "icon:<shape>:<rrggbb>:<initials>", drawn on first use (see Icons.h)
//   registered anything the game hands to Register
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Bitmap.h"

namespace engine {

struct Sprite {
  std::string name;
  Bitmap image;
  uint64_t version = 0;  // changes whenever a name is registered again
};

class Sprites {
 public:
  // The sprite under `name`, made on first use for built-in and icon names; null when unknown.
  static std::shared_ptr<const Sprite> Find(std::string_view name);
  static bool Exists(std::string_view name);
  // Adds or replaces a sprite.
  static std::shared_ptr<const Sprite> Register(std::string_view name, Bitmap image);
  // Adds or replaces a sprite drawn by `make` the first time it is found: a start without a
  // window draws none, a windowed one only those it shows.
  static void RegisterLazy(std::string_view name, std::function<Bitmap()> make);
  // Drops every generated and registered sprite (tests).
  static void Clear();
};

}  // namespace engine

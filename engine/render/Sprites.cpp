/*
 * Resolves sprite names to images and caches the results. Find looks in the finished table, then
 * among the pending makers, then tries the built-in shapes and last the generated icon names; what
 * it produces goes into the table, so later calls share one Sprite. Register and RegisterLazy each
 * remove the name from the other map, so the newest registration is the one found. Versions come
 * from a single counter, so replacing a name's image also changes its version.
 */
#include "engine/render/Sprites.h"

#include <atomic>
#include <map>

#include "engine/render/Icons.h"
#include "engine/render/Raster.h"

namespace engine {
namespace {
std::atomic<uint64_t> g_version{1};

// Built on first use, so it is ready even for calls made during static initialisation. The
// transparent comparator lets find take a string_view without building a string.
std::map<std::string, std::shared_ptr<const Sprite>, std::less<>>& Table() {
  static std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> table;
  return table;
}

struct Pending {
  // Taken at registration, not when the image is finally made.
  uint64_t version;
  std::function<Bitmap()> make;
};
std::map<std::string, Pending, std::less<>>& Lazy() {
  static std::map<std::string, Pending, std::less<>> lazy;
  return lazy;
}

constexpr glm::u8vec4 kWhite{255, 255, 255, 255};

Bitmap Draw(int size, const raster::Shape& shape) {
  // Transparent white rather than transparent black, so a soft edge has no dark colour to mix in.
  Bitmap img(size, size, {255, 255, 255, 0});
  raster::Fill(img, shape, kWhite);
  return img;
}

bool BuiltIn(std::string_view name, Bitmap& out) {
  using glm::vec2;
  if (name == "white") {
    out = Bitmap(4, 4, kWhite);
  } else if (name == "circle") {
    out = Draw(128, [](vec2 p) { return glm::length(p) <= 0.98f; });
  } else if (name == "ring") {
    out = Draw(128, [](vec2 p) {
      const float r = glm::length(p);
      return r <= 0.98f && r >= 0.74f;
    });
  } else if (name == "rounded") {
    out = Draw(128, [](vec2 p) { return raster::RoundBoxDistance(p, 0.98f, 0.35f) <= 0.f; });
  } else if (name == "triangle") {
    // y runs down, so the corner at -0.92 is the top one.
    const std::vector<vec2> tri{{0.f, -0.92f}, {0.96f, 0.8f}, {-0.96f, 0.8f}};
    out = Draw(128, [tri](vec2 p) { return raster::InPolygon(tri, p); });
  } else if (name == "arrow") {
    const std::vector<vec2> arrow{{0.f, -0.96f},   {0.8f, -0.08f},   {0.32f, -0.08f}, {0.32f, 0.92f},
                                  {-0.32f, 0.92f}, {-0.32f, -0.08f}, {-0.8f, -0.08f}};
    out = Draw(128, [arrow](vec2 p) { return raster::InPolygon(arrow, p); });
  } else if (name == "marker") {
    // A pin: round head with a hole, tapering to a point at the bottom centre.
    const std::vector<vec2> tail{{-0.52f, -0.1f}, {0.52f, -0.1f}, {0.f, 0.98f}};
    out = Draw(128, [tail](vec2 p) {
      const float head = glm::length(p - vec2(0.f, -0.32f));
      // The hole is cut from head and tail together: the tail's upper edge at (0, -0.1) lies 0.22
      // from the head's centre, inside the 0.26 hole.
      return (head <= 0.64f || raster::InPolygon(tail, p)) && head >= 0.26f;
    });
  } else if (name == "check") {
    out = Draw(128, [](vec2 p) {
      // Two strokes sharing the point (-0.22, 0.52); testing distance to a segment rounds their
      // ends and closes the joint.
      return raster::SegmentDistance(p, {-0.72f, 0.02f}, {-0.22f, 0.52f}) <= 0.16f ||
             raster::SegmentDistance(p, {-0.22f, 0.52f}, {0.76f, -0.56f}) <= 0.16f;
    });
  } else if (name == "cross") {
    out = Draw(128, [](vec2 p) {
      return raster::SegmentDistance(p, {-0.7f, -0.7f}, {0.7f, 0.7f}) <= 0.16f ||
             raster::SegmentDistance(p, {-0.7f, 0.7f}, {0.7f, -0.7f}) <= 0.16f;
    });
  } else {
    return false;
  }
  return true;
}
}  // namespace

std::shared_ptr<const Sprite> Sprites::Find(std::string_view name) {
  auto& table = Table();
  auto it = table.find(name);
  if (it != table.end()) return it->second;
  auto& lazy = Lazy();
  if (auto p = lazy.find(name); p != lazy.end()) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::string(name);
    sprite->version = p->second.version;
    // The maker is moved out and its entry erased before it runs, so it may look up or register
    // other sprites without disturbing the iterator, and it runs only once.
    std::function<Bitmap()> make = std::move(p->second.make);
    lazy.erase(p);
    if (make) sprite->image = make();
    table.emplace(sprite->name, sprite);
    return sprite;
  }
  Bitmap img;
  if (!BuiltIn(name, img)) {
    auto icon = ParseIconName(name);
    // A failed lookup is not remembered, so the name can still be registered later.
    if (!icon) return nullptr;
    img = MakeIcon(*icon);
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::string(name);
  sprite->image = std::move(img);
  sprite->version = g_version++;
  table.emplace(sprite->name, sprite);
  return sprite;
}

std::shared_ptr<const Sprite> Sprites::Register(std::string_view name, Bitmap image) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::string(name);
  sprite->image = std::move(image);
  sprite->version = g_version++;
  Lazy().erase(sprite->name);
  Table()[sprite->name] = sprite;
  return sprite;
}

void Sprites::RegisterLazy(std::string_view name, std::function<Bitmap()> make) {
  Table().erase(std::string(name));
  // A maker still pending under this name is dropped without being run.
  Lazy().insert_or_assign(std::string(name), Pending{g_version++, std::move(make)});
}

bool Sprites::Exists(std::string_view name) {
  auto& lazy = Lazy();
  // A pending name counts as existing without running its maker; any other name goes through Find,
  // which may draw and cache it.
  return lazy.find(name) != lazy.end() || Find(name) != nullptr;
}

void Sprites::Clear() {
  // The version counter keeps running, so sprites made again after this get new versions; those
  // already handed out live on through their shared pointers.
  Table().clear();
  Lazy().clear();
}

}  // namespace engine

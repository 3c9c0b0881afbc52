#pragma once
// How the play scene looks, from content/scene.json: the palette, the texts of signs, screens and
// buttons, the aisle banners, and the measures of the furniture kinds. The builders read it
// through Look(); code keeps how things are built, this file what a designer tunes.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/DataValue.h"
#include "game/kit/SceneKit.h"

namespace game {

// The measures of one kind of furniture, in the unit's space (front towards +Z).
struct FurnitureShape {
  glm::vec3 size{1.f};                           // width, height, depth of the body
  float bottom = 0.f;                            // the body's bottom
  glm::vec3 volumeCenter{0.f}, volumeSize{1.f};  // the unit's box volume
  int slotsPerRow = 6;
  float slotSpan = 0.2f;                           // distance between slots along x
  glm::vec3 slotsAt{0.f};                          // the slots' group, relative to its row
  glm::vec3 triggerCenter{0.f}, triggerSize{1.f};  // each row's trigger volume, relative to the row
  std::array<glm::vec3, 4> rows{};                 // row positions
  std::array<glm::vec3, 4> priceTags{};            // each row's price tag, relative to the row
  glm::vec3 headerAt{0.f};
  glm::vec2 headerSize{1.f};
  std::string headerText;      // empty: the category's name
  glm::vec3 pointTarget{0.f};  // where a customer stands to pick
  float indicatorY = 1.f;      // the tutorial pointer's anchor
};

// Where a round action button sits: its centre `at` (x left of, y above the screen's bottom-right
// corner, in reference units), its diameter, label size and colour.
struct ThumbButton {
  glm::vec2 at{0.f};
  float size = 100.f;
  float fontSize = 30.f;
  glm::vec4 colour{1.f};
};

struct SceneLook {
  Palette palette;
  float minTextPixels = kMinTextPixels;                          // see MinTextPixels()
  int maxNotices = 3;                                            // notices on screen at once
  std::map<std::string, ThumbButton, std::less<>> thumbButtons;  // by button name
  struct Banner {
    std::string text;
    glm::vec4 colour{1.f};
  };
  std::vector<Banner> banners;  // aisle banners under the ceiling, west to east
  FurnitureShape shelf, fridge, freezer;
  std::map<std::string, std::string, std::less<>> texts;
  std::map<std::string, std::vector<std::string>, std::less<>> lists;

  // A text of the scene; every key the game uses is checked when the file is read.
  const std::string& Text(std::string_view key) const;
  const std::vector<std::string>& List(std::string_view key) const;
  // The caption of an action button, by the button's name.
  const std::string& Caption(std::string_view button) const;
  const ThumbButton& Thumb(std::string_view button) const;

  // Reads and checks the file; problems go to `reader` as "<file>: <field>: <problem>".
  static std::optional<SceneLook> Read(const engine::DataValue& doc, engine::DataReader& reader);
  // Loads <contentDir>/scene.json, makes it the instance and its palette the one in use.
  static bool Load(const std::string& contentDir, std::string* error);
  static const SceneLook* instance();
};

// "#RRGGBB" or "#RRGGBBAA" to a colour with channels 0..1.
std::optional<glm::vec4> ParseHexColour(std::string_view text);
// Reads a list of exactly `n` finite numbers at `path` into `out`; false (with the problem in
// `reader`) otherwise. Shared by the content readers of the scene.
bool ReadFloats(engine::DataReader& reader, const engine::DataValue& v, const std::string& path, int n, float* out);

// No number in a content file may exceed this magnitude; fields with ranges of their own check
// those too (docs/content.md).
inline constexpr double kContentNumberLimit = 100000;

// Loads <contentDir>/<file> and reads it with T::Read; the result goes to `keep`. False, with every
// problem of the file in `error` (one a line, naming file and field), when it cannot be used.
template <class T, class Keep>
bool LoadContentFile(const std::string& contentDir, const char* file, std::string* error, Keep keep) {
  const std::string base = contentDir.empty() || contentDir.back() == '/' ? contentDir : contentDir + "/";
  engine::DataReader r(base + file);
  r.SetNumberLimit(kContentNumberLimit);
  auto doc = r.LoadFile(r.source());
  std::optional<T> value;
  if (doc) value = T::Read(*doc, r);
  if (!value) {
    if (error) *error = r.ErrorText();
    return false;
  }
  keep(std::move(*value));
  return true;
}

// The loaded look (an empty one, with the shipped palette, before the content is read).
const SceneLook& Look();

}  // namespace game

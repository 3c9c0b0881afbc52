#pragma once
// Generated icon images: a coloured shape with up to three initials on it. The name holds every
// parameter ("icon:circle:e53935:MK"), so the same icon always has the same name and any such
// name can be painted (UiCommand::sprite, Material::mainTexture) without registering it first.
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/Bitmap.h"

namespace engine {

enum class IconShape : int { Circle = 0, Square, Rounded, Diamond, Hexagon, Triangle, Star };

struct IconSpec {
  IconShape shape = IconShape::Circle;
  glm::u8vec3 rgb{128, 128, 128};
  std::string initials;  // at most three characters, no ':'
};

const char* IconShapeName(IconShape shape);
// "icon:<shape>:<rrggbb>:<initials>"; the colour is rounded to 8 bits a channel, initials lose
// ':' and surrounding blanks and keep at most three characters.
std::string IconName(IconShape shape, const glm::vec4& color, std::string_view initials);
std::string IconName(const IconSpec& icon);
// A stable icon for a label (e.g. a product name): colour and shape from a fixed hash of the
// label, initials from its first two words.
std::string AutoIconName(std::string_view label);
// Null for anything that is not a well-formed icon name.
std::optional<IconSpec> ParseIconName(std::string_view name);
// The picture, size x size pixels; from the asset cache when this build drew it before.
Bitmap MakeIcon(const IconSpec& icon, int size = 128);
// The picture drawn afresh.
Bitmap DrawIcon(const IconSpec& icon, int size = 128);

}  // namespace engine

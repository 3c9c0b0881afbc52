/*
 * Describes a world text as a one-command canvas, with a matrix that carries canvas pixels (y
 * down) into the object's plane (y up). While enabled, the component is listed in its scene's
 * RenderWorld.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"

namespace engine {
namespace {
// (0, 0) upper left ... (1, 1) lower right.
glm::vec2 AnchorFraction(UiTextAlign a) {
  // Takes the enum as rows of three: value 5 gives (1, 0.5), the middle of the right edge.
  const int i = int(a);
  return {float(i % 3) * 0.5f, float(i / 3) * 0.5f};
}
}  // namespace

void TextMesh::OnEnable() {
  if (RenderWorld* w = RenderWorld::Of(this, true)) w->texts.Add(this, slot_);
}
void TextMesh::OnDisable() {
  if (RenderWorld* w = RenderWorld::Of(this, false)) w->texts.Remove(slot_);
}

UiDrawList TextMesh::BuildDrawList(glm::vec2 block) const {
  // The floor of 1 keeps the division below finite.
  const float px = std::max(fontSize, 1.f);
  const float k = characterSize / px;  // world units per canvas pixel
  const glm::vec2 f = AnchorFraction(anchor);
  UiDrawList list;
  list.worldSpace = true;
  list.size = block;
  // Applied right to left: scale to world units and flip y, move the anchor point to the origin,
  // then apply the object's transform.
  list.canvasToWorld = transform()->localToWorldMatrix() *
                       glm::translate(glm::mat4(1.f), glm::vec3(-f.x * block.x * k, f.y * block.y * k, 0.f)) *
                       glm::scale(glm::mat4(1.f), glm::vec3(k, -k, 1.f));
  UiCommand cmd;
  cmd.type = UiCommandType::Text;
  cmd.min = {0.f, 0.f};
  cmd.max = block;
  cmd.runs.push_back({text, color});
  cmd.fontSize = px;
  cmd.align = anchor;
  cmd.wrap = maxWidth > 0.f;
  cmd.bold = bold;
  list.commands.push_back(std::move(cmd));
  return list;
}

}  // namespace engine

/*
 * Builds fixed sample content in two separate ways. BuildShop fills the scene with named game
 * objects, most of them made through Shape, and returns nothing, so callers find an object again
 * by its name and depend on its exact place, size and colour. Hud and PriceTag touch no scene:
 * they return a UiDrawList that the caller passes to the renderer beside the scene. Commands in
 * such a list are painted in the order they were added, so a background goes in before what lies
 * on it.
 */
#pragma once
// A small scene with one of everything the renderer draws, for the GUI test, the viewer and the
// benchmarks.
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/TextMesh.h"
#include "engine/render/WaypointArrow.h"
#include "engine/ui/UiDraw.h"

namespace demo {

// Position and scale are local, so with a parent both are measured in the parent's scaled space.
inline engine::GameObject* Shape(const std::string& name, const std::string& mesh, glm::vec3 pos, glm::vec3 scale,
                                 glm::vec4 color, engine::Transform* parent = nullptr) {
  auto* g = engine::GameObject::Create(name, parent);
  g->transform()->SetLocalPosition(pos);
  g->transform()->SetLocalScale(scale);
  auto* r = g->AddComponent<engine::MeshRenderer>();
  r->mesh = mesh;
  r->material.color = color;
  return g;
}

// Camera at (0, 1.6, -5) looking along +Z, light from above and behind the camera.
inline engine::Camera* CameraAndLight() {
  auto* cam = engine::GameObject::Create("Main Camera");
  cam->transform()->SetPosition({0.f, 1.6f, -5.f});
  cam->transform()->SetEulerAngles({10.f, 0.f, 0.f});
  auto* c = cam->AddComponent<engine::Camera>();
  c->backgroundColor = {0.55f, 0.7f, 0.85f, 1.f};
  auto* sun = engine::GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({50.f, 30.f, 0.f});
  sun->AddComponent<engine::Light>();
  return c;
}

inline void BuildShop() {
  CameraAndLight();
  // The plane mesh is 10 x 10, so scale 2 makes a floor of 20 x 20, from x -10 to 10 and z -5 to
  // 15.
  Shape("Floor", "plane", {0, 0, 5}, {2, 1, 2}, {0.8f, 0.78f, 0.72f, 1});
  Shape("Red Box", "box", {-2.2f, 0.5f, 2}, {1, 1, 1}, {0.9f, 0.15f, 0.1f, 1});
  auto* glow = Shape("Glow Sphere", "sphere", {-0.7f, 0.5f, 2}, {1, 1, 1}, {0.2f, 0.4f, 0.9f, 1});
  auto* m = &glow->GetComponent<engine::MeshRenderer>()->material;
  m->SetColor("_EmissionColor", {0.3f, 0.5f, 0.9f, 1});
  // The emission colour has no effect until this keyword is on; without it effectiveEmission()
  // stays black.
  m->EnableKeyword("_EMISSION");
  // Cylinders are 2 high at scale 1, so 0.5 gives a can 1 high, and the centre at y 0.5 stands it
  // on the floor.
  Shape("Can", "cylinder", {0.7f, 0.5f, 2}, {0.6f, 0.5f, 0.6f}, {0.95f, 0.8f, 0.2f, 1});
  auto* outlined = Shape("Crate", "box", {2.2f, 0.5f, 2}, {1, 1, 1}, {0.6f, 0.4f, 0.2f, 1});
  outlined->AddComponent<engine::Outline>();
  auto* ghost = Shape("Ghost", "box", {0.f, 0.5f, 4}, {1.5f, 1, 1}, {0.2f, 1.f, 0.3f, 0.4f});
  ghost->GetComponent<engine::MeshRenderer>()->material.SetTransparent(true);
  auto* person = Shape("Person", "capsule", {-3.4f, 1.f, 3.5f}, {0.6f, 1.f, 0.6f}, {0.3f, 0.6f, 0.4f, 1});
  // The parent's scale (0.6, 1, 0.6) multiplies in: the head is 0.7 * 0.6 = 0.42 wide and 0.45
  // high, nearly round, with its centre at y 1 + 0.95 = 1.95.
  Shape("Head", "sphere", {0, 0.95f, 0}, {0.7f, 0.45f, 0.7f}, {0.95f, 0.8f, 0.65f, 1}, person->transform());
  person->AddComponent<engine::Outline>()->color = {0.2f, 0.9f, 1.f, 1.f};  // one outline around both parts
  auto* label = engine::GameObject::Create("Label");
  label->transform()->SetPosition({2.2f, 1.35f, 1.6f});
  auto* text = label->AddComponent<engine::TextMesh>();
  text->text = "CRATE";
  text->characterSize = 0.3f;
  text->color = {0.1f, 0.1f, 0.1f, 1};
  text->bold = true;
  // From the camera this is 12 to the right and only 2 ahead, about 80 degrees off its axis, so
  // the arrow has to stand in for it at the screen edge.
  auto* far = Shape("Far Target", "box", {12.f, 0.5f, -3.f}, {1, 1, 1}, {1, 0, 1, 1});
  auto* arrow = engine::GameObject::Create("Waypoint");
  arrow->AddComponent<engine::WaypointArrow>()->target = far;
}

// A HUD: a panel with a title, an icon, a progress ring and a list of rows.
inline engine::UiDrawList Hud(glm::vec2 screen, int rows = 6) {
  using namespace engine;
  UiDrawList l;
  l.size = screen;
  // The helpers capture l by reference and append straight to it, so the order of the calls below
  // is the stacking order.
  auto rect = [&](glm::vec2 a, glm::vec2 b, glm::vec4 c, float r = 0) {
    UiCommand cmd;
    cmd.type = UiCommandType::Rect;
    cmd.min = a;
    cmd.max = b;
    cmd.color = c;
    cmd.rounding = r;
    l.commands.push_back(cmd);
  };
  auto text = [&](glm::vec2 a, glm::vec2 b, std::vector<UiTextRun> runs, float size, UiTextAlign al, bool bold = false) {
    UiCommand cmd;
    cmd.type = UiCommandType::Text;
    cmd.min = a;
    cmd.max = b;
    cmd.runs = std::move(runs);
    cmd.fontSize = size;
    cmd.align = al;
    cmd.bold = bold;
    l.commands.push_back(cmd);
  };
  auto image = [&](glm::vec2 a, glm::vec2 b, std::string sprite, glm::vec4 c, UiFillMethod fill = UiFillMethod::None,
                   float amount = 1) {
    UiCommand cmd;
    cmd.type = UiCommandType::Image;
    cmd.min = a;
    cmd.max = b;
    cmd.sprite = std::move(sprite);
    cmd.color = c;
    cmd.fill = fill;
    cmd.fillAmount = amount;
    l.commands.push_back(cmd);
  };
  const glm::vec4 ink{0.1f, 0.1f, 0.12f, 1};
  rect({20, 20}, {420, 130}, {1, 1, 1, 0.92f}, 14);
  image({32, 32}, {118, 118}, "icon:circle:e53935:TM", {1, 1, 1, 1});
  // The line break ends the first run, so the other two share the second line in different
  // colours.
  text({130, 30}, {410, 120}, {{"Tovi Mart\n", ink}, {"Open ", {0.1f, 0.6f, 0.2f, 1}}, {"since 8:00", ink}}, 32,
       UiTextAlign::MiddleLeft, true);
  // Placed from the right edge: on a screen 1280 wide it spans x 1160 to 1260.
  image({screen.x - 120, 20}, {screen.x - 20, 120}, "ring", {0.2f, 0.7f, 0.3f, 1}, UiFillMethod::Radial360, 0.7f);
  UiCommand clip;
  clip.type = UiCommandType::PushClip;
  clip.min = {20, 150};
  // The clip ends at 150 + 216 = 366. Row 4 runs from 342 to 386 and is cut partway, and row 5
  // starts at 390 and is hidden, so the default six rows cover both cases.
  clip.max = {420, 150 + 48.f * 4.5f};
  l.commands.push_back(clip);
  for (int i = 0; i < rows; ++i) {
    const float y = 150 + 48.f * float(i);
    rect({20, y}, {420, y + 44}, i % 2 ? glm::vec4(0.95f, 0.95f, 0.97f, 0.95f) : glm::vec4(0.85f, 0.88f, 0.95f, 0.95f), 6);
    image({26, y + 4}, {62, y + 40}, "icon:rounded:1e88e5:P" + std::to_string(i), {1, 1, 1, 1});
    text({70, y}, {410, y + 44}, {{"Product " + std::to_string(i + 1), ink}}, 24, UiTextAlign::MiddleLeft);
    // Shares its box with the product name; only the alignment keeps the two apart.
    text({70, y}, {410, y + 44}, {{"$" + std::to_string(2 + i) + ".99", {0.1f, 0.5f, 0.1f, 1}}}, 24,
         UiTextAlign::MiddleRight, true);
  }
  UiCommand pop;
  pop.type = UiCommandType::PopClip;
  // Closes the PushClip above; anything added between the two is cut to the list area.
  l.commands.push_back(pop);
  return l;
}

// A price tag on the front of the red box's shelf position, as a world canvas 200 x 100 units.
inline engine::UiDrawList PriceTag(glm::vec3 topLeft, float unitsPerMetre = 400.f) {
  using namespace engine;
  UiDrawList l;
  l.worldSpace = true;
  l.size = {200, 100};
  // At 400 units per metre k is 0.0025, which makes the 200 x 100 canvas 0.5 m wide and 0.25 m
  // high.
  const float k = 1.f / unitsPerMetre;
  l.canvasToWorld = glm::mat4(1.f);
  l.canvasToWorld[0] = glm::vec4(k, 0, 0, 0);
  // Canvas y grows downwards and world y upwards, hence the minus. The matrix is set by columns,
  // with the origin in column 3, so canvas (200, 100) lands at topLeft + (0.5, -0.25, 0).
  l.canvasToWorld[1] = glm::vec4(0, -k, 0, 0);
  l.canvasToWorld[3] = glm::vec4(topLeft, 1);
  UiCommand bg;
  bg.type = UiCommandType::Rect;
  bg.max = l.size;
  bg.color = {1, 0.95f, 0.4f, 1};
  bg.rounding = 8;
  l.commands.push_back(bg);
  UiCommand t;
  t.type = UiCommandType::Text;
  t.max = l.size;
  t.runs = {{"$4.99", {0.1f, 0.1f, 0.1f, 1}}};
  t.fontSize = 56;
  t.align = UiTextAlign::MiddleCenter;
  t.bold = true;
  l.commands.push_back(t);
  return l;
}

}  // namespace demo

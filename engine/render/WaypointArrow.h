#pragma once
// A screen marker for a world object: over the object while it is on screen, an arrow at the
// screen edge pointing towards it otherwise. Drawn above the 3D view, below screen canvases.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

namespace engine {

class Camera;

class WaypointArrow final : public Component {
  TOVI_COMPONENT(WaypointArrow)
 public:
  Ref<GameObject> target;
  glm::vec3 offset{0.f, 0.5f, 0.f};  // world offset from the target's position
  glm::vec4 color{1.f, 0.8f, 0.1f, 1.f};
  float size = 72.f;         // pixels of a 1080-pixel-high screen
  float edgeMargin = 40.f;   // pixels of a 1080-pixel-high screen
  bool showOnScreen = true;  // false: only the edge arrow, nothing while the target is in view
  std::string markerSprite = "marker";
  std::string arrowSprite = "arrow";

  void Fields(FieldVisitor& v) override {
    Component::Fields(v);
    v("target", target);
    v("offset", offset);
    v("color", color);
    v("size", size);
    v("edgeMargin", edgeMargin);
    v("showOnScreen", showOnScreen);
    v("markerSprite", markerSprite);
    v("arrowSprite", arrowSprite);
  }
  void OnEnable() override;
  void OnDisable() override;

 private:
  RegistrySlot slot_;
};

struct WaypointPlacement {
  bool onScreen = false;
  glm::vec2 position{0.f};  // window pixels
  float angle = 0.f;        // radians, 0 = pointing up, clockwise on screen
};

// Where the marker or arrow for `world` goes on a screen of `screenSize`; an arrow stays
// `margin` pixels inside the edges. A point behind the camera is never "on screen".
WaypointPlacement PlaceWaypoint(const Camera& camera, const glm::vec3& world, glm::vec2 screenSize, float margin);
// The same with the arrow kept off screen edges that something else covers (a banner):
// `insets` = left, top, right, bottom pixels, added to the margin on their side.
WaypointPlacement PlaceWaypoint(const Camera& camera, const glm::vec3& world, glm::vec2 screenSize, float margin,
                                const glm::vec4& insets);
// Screen's safe edges (see Screen::safeLeft) as `insets`.
glm::vec4 ScreenSafeInsets();
// Where `arrow` shows its target (which must be set) on a screen of `screenSize`: its offset, size
// and margin in pixels of that screen, kept inside the safe edges. What the renderer draws and
// what the automation reports.
WaypointPlacement PlaceWaypoint(const Camera& camera, const WaypointArrow& arrow, glm::vec2 screenSize);

}  // namespace engine

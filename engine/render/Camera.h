#pragma once
// Perspective camera. The 3D view is drawn from Camera::main().
//
// Screen points are in window pixels with (0,0) at the top-left corner and y growing down, the
// same space as pointer events and screen canvases; the screen is Screen::width x Screen::height
// unless a size is passed. Depth (the z of a screen point) is the distance in front of the camera
// along its forward axis, in world units; points behind the camera have a negative depth.
//
// The world is left-handed (+X right, +Y up, +Z forward). worldToCameraMatrix() flips Z so that the
// usual right-handed GL projection applies; nothing else in the engine deals with handedness.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ray.h"

namespace engine {

class Camera final : public Component {
  TOVI_COMPONENT(Camera)
 public:
  float fieldOfView = 60.f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.f};

  void Fields(FieldVisitor& v) override {
    Component::Fields(v);
    v("fieldOfView", fieldOfView);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("backgroundColor", backgroundColor);
  }

  // The camera the view is drawn from: the most recently enabled live camera, or null.
  static Camera* main();

  // Width over height of the screen (1 when the screen has no size).
  static float ScreenAspect(glm::vec2 screenSize);
  static glm::vec2 ScreenSize();

  // World -> view space of GL (camera looking down -Z); includes the handedness flip.
  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 projectionMatrix(float aspect) const;
  glm::mat4 ViewProjection(glm::vec2 screenSize) const;

  // Ray from the near plane through a screen point, direction normalised.
  Ray ScreenPointToRay(glm::vec2 screenPoint) const { return ScreenPointToRay(screenPoint, ScreenSize()); }
  Ray ScreenPointToRay(glm::vec2 screenPoint, glm::vec2 screenSize) const;
  // (x, y) in window pixels, z = depth in front of the camera.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const { return WorldToScreenPoint(world, ScreenSize()); }
  glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const;
  // Inverse of WorldToScreenPoint: the world point at depth screen.z under pixel (x, y).
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const { return ScreenToWorldPoint(screen, ScreenSize()); }
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen, glm::vec2 screenSize) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine

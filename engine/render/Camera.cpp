/*
 * Turns camera settings and a transform into view and projection matrices, and converts between
 * window pixels and world points with them. Enabling and disabling maintain one shared list whose
 * last entry is the main camera. The conversions take the screen size explicitly, so the same size
 * must go into both directions for a point to come back where it started.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"

namespace engine {
namespace {
// Live cameras in the order they were enabled; the last one is main.
std::vector<Camera*>& LiveCameras() {
  static std::vector<Camera*> cams;
  return cams;
}

// Leaves the transform's scale out, so a scaled parent cannot stretch the view.
glm::mat4 CameraToWorld(const Transform* t) {
  return glm::translate(glm::mat4(1.f), t->position()) * glm::mat4_cast(t->rotation());
}
}  // namespace

Camera* Camera::main() {
  auto& cams = LiveCameras();
  return cams.empty() ? nullptr : cams.back();
}

void Camera::OnEnable() {
  auto& cams = LiveCameras();
  // Removing first keeps one entry per camera and moves a re-enabled one to the end, where it
  // becomes main.
  cams.erase(std::remove(cams.begin(), cams.end(), this), cams.end());
  cams.push_back(this);
}

void Camera::OnDisable() {
  auto& cams = LiveCameras();
  cams.erase(std::remove(cams.begin(), cams.end(), this), cams.end());
}

float Camera::ScreenAspect(glm::vec2 s) { return (s.x > 0 && s.y > 0) ? s.x / s.y : 1.f; }

glm::vec2 Camera::ScreenSize() { return {float(Screen::width), float(Screen::height)}; }

glm::mat4 Camera::worldToCameraMatrix() const {
  const glm::mat4 flip = glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f));
  return flip * glm::inverse(CameraToWorld(transform()));
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
  // The clamps keep the matrix finite: near stays above 0, far beyond near, and the angle short of
  // 180 degrees.
  const float nearPlane = std::max(nearClipPlane, 1e-4f);
  const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
  const float fov = std::clamp(fieldOfView, 0.1f, 179.f);
  return glm::perspective(glm::radians(fov), aspect, nearPlane, farPlane);
}

glm::mat4 Camera::ViewProjection(glm::vec2 screenSize) const {
  return projectionMatrix(ScreenAspect(screenSize)) * worldToCameraMatrix();
}

Ray Camera::ScreenPointToRay(glm::vec2 p, glm::vec2 size) const {
  const glm::mat4 inv = glm::inverse(ViewProjection(size));
  // Pixels to the -1..1 range: x = 480 of 1920 gives -0.5. y is turned over, so the top row gives
  // +1.
  const float nx = size.x > 0 ? 2.f * p.x / size.x - 1.f : 0.f;
  const float ny = size.y > 0 ? 1.f - 2.f * p.y / size.y : 0.f;
  glm::vec4 a = inv * glm::vec4(nx, ny, -1.f, 1.f);
  glm::vec4 b = inv * glm::vec4(nx, ny, 1.f, 1.f);
  const glm::vec3 nearPoint = glm::vec3(a) / a.w;
  const glm::vec3 farPoint = glm::vec3(b) / b.w;
  return Ray{nearPoint, glm::normalize(farPoint - nearPoint)};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, glm::vec2 size) const {
  const glm::vec4 clip = ViewProjection(size) * glm::vec4(world, 1.f);
  const Transform* t = transform();
  // Taken from the forward axis, so it keeps its sign behind the camera.
  const float depth = glm::dot(world - t->position(), t->forward());
  // clip.w is the depth too; guard the camera's own plane.
  const float w = std::abs(clip.w) < 1e-7f ? 1e-7f : clip.w;
  const float nx = clip.x / w, ny = clip.y / w;
  return {(nx + 1.f) * 0.5f * size.x, (1.f - ny) * 0.5f * size.y, depth};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s, glm::vec2 size) const {
  // Direction through the pixel scaled so that its forward component is 1, times the depth.
  const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 0.1f, 179.f)) * 0.5f);
  const float aspect = ScreenAspect(size);
  const float nx = size.x > 0 ? 2.f * s.x / size.x - 1.f : 0.f;
  const float ny = size.y > 0 ? 1.f - 2.f * s.y / size.y : 0.f;
  // At 60 degrees tanHalf is about 0.577, so the top edge lies 0.577 units up per unit of depth.
  const glm::vec3 local(nx * tanHalf * aspect, ny * tanHalf, 1.f);
  const Transform* t = transform();
  return t->position() + t->rotation() * (local * s.z);
}

}  // namespace engine

#pragma once
// The usual world picking: rays from the main camera, hits from the physics world. Header-only so
// that the UI library itself needs neither the renderer nor physics; whoever links both installs
// it with ui->SetWorldPicking(CameraPhysicsPicking()).
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"

namespace engine {

inline WorldPicking CameraPhysicsPicking(int layerMask = Physics::AllLayers) {
  WorldPicking p;
  p.screenRay = [](glm::vec2 screen, glm::vec3& origin, glm::vec3& dir) {
    Camera* cam = Camera::main();
    if (!cam) return false;
    const Ray r = cam->ScreenPointToRay(screen);
    origin = r.origin;
    dir = r.direction;
    return true;
  };
  p.raycast = [layerMask](const glm::vec3& origin, const glm::vec3& dir, WorldPick& hit) {
    RaycastHit h;
    if (!Physics::Raycast(origin, dir, h, Physics::Infinity, layerMask) || !h.gameObject()) return false;
    hit = {h.gameObject(), h.distance, h.point};
    return true;
  };
  p.worldToScreen = [](const glm::vec3& world, glm::vec2& screen) {
    Camera* cam = Camera::main();
    if (!cam) return false;
    const glm::vec3 s = cam->WorldToScreenPoint(world);
    if (s.z <= 0) return false;
    screen = {s.x, s.y};
    return true;
  };
  return p;
}

}  // namespace engine

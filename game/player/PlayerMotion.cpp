// The player's walking and look routines of ToviBackend.
#include <algorithm>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "game/core/ToviBackend.h"

namespace Tovimont {
namespace {

// A vector of length 0.00001 or less normalises to zero.
glm::vec3 SafeNormalize(const glm::vec3& v) {
  const float len = glm::length(v);
  return len > 1e-5f ? v / len : glm::vec3(0.f);
}

}  // namespace

glm::vec3 ToviBackend::InputAxis(int mode) {
  using engine::Input;
  switch (mode) {
    case 0: return {Input::GetAxis("RotationX"), Input::GetAxis("RotationY"), Input::GetAxis("Depth")};
    case 1: return {Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"), Input::GetAxis("Depth")};
    default: return glm::vec3(0.f);
  }
}

glm::vec3 ToviBackend::DirectionMovingCharacterController(engine::CharacterController* controller,
                                                          engine::Transform* DirectionCamera, float speedMovement) {
  if (!controller) return glm::vec3(0.f);
  const float dt = engine::Time::deltaTime;
  const glm::vec3 input = InputAxis(1);
  if (glm::length2(input) >= 1e-10f && DirectionCamera) {
    glm::vec3 forward = DirectionCamera->forward();
    forward.y = 0.f;
    forward = SafeNormalize(forward);
    const glm::vec3 right = DirectionCamera->right();
    // Normalised, so any deflection of the stick walks at full speed; Depth does not move.
    const glm::vec3 direction = SafeNormalize(forward * input.y + right * input.x);
    controller->Move(direction * speedMovement * dt);
  }
  // A constant fall speed while off the ground, not an accelerating one.
  if (!controller->isGrounded()) controller->Move(engine::Physics::gravity * dt);
  return glm::vec3(0.f);
}

void ToviBackend::CameraLooking(engine::Transform* Target, engine::Transform* Camera, float SmoothValue,
                                float SensitiveX, float SensitiveY, glm::vec3 Offset, CameraMods Mode) {
  if (!Camera || Mode != CameraMods::fps) return;
  const glm::vec3 look = InputAxis(0);
  const glm::quat yaw = glm::angleAxis(glm::radians(look.x * SensitiveX), glm::vec3(0.f, 1.f, 0.f));
  // About the camera's own left axis, so positive values tilt the view up; no pitch stop.
  const glm::quat pitch = glm::angleAxis(glm::radians(look.y * SensitiveY), glm::vec3(-1.f, 0.f, 0.f));
  Camera->SetRotation(glm::normalize(yaw * Camera->rotation() * pitch));
  if (!Target || (Target == Camera && Offset == glm::vec3(0.f))) return;
  // Only the position eases toward the target; the rotation eases toward the pose just reached,
  // which keeps it, so the turn above is never pulled back toward the target's own rotation.
  const float t = std::clamp(engine::Time::deltaTime * SmoothValue, 0.f, 1.f);
  Camera->SetPosition(glm::mix(Camera->position(), Target->position() + Offset, t));
}

}  // namespace Tovimont

namespace Tovimont {

engine::RaycastHit ToviBackend::IsArrivedTarget(engine::Transform* TargetObject, MoveDirectoin Mode, float Distance,
                                                glm::vec3 Offest, int32_t layersToSkip) {
  engine::RaycastHit hit;
  if (!TargetObject) return hit;
  glm::vec3 dir(0.f);
  switch (Mode) {
    case MoveDirectoin::Left: dir = -TargetObject->right(); break;
    case MoveDirectoin::Right: dir = TargetObject->right(); break;
    case MoveDirectoin::Forward: dir = TargetObject->forward(); break;
    case MoveDirectoin::Forback: dir = -TargetObject->forward(); break;
  }
  if (dir == glm::vec3(0.f)) return hit;
  if (!engine::Physics::Raycast(TargetObject->position() + Offest, dir, hit, Distance, ~layersToSkip))
    hit = engine::RaycastHit{};
  return hit;
}

}  // namespace Tovimont

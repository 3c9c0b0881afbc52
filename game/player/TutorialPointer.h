#pragma once
// What the tutorial pointers share: the controller's waypoint indicator made under a target, and
// the player's camera turned toward a point over one second.
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"

namespace tutorialpointer {

// A copy of the controller's waypoint indicator under `target` (local pose zero, scale one), or null.
engine::GameObject* MarkTarget(engine::Transform* target);
// Turns the player's camera to look at `point` over `seconds`.
void TurnCameraTo(const glm::vec3& point, float seconds = 1.f);

}  // namespace tutorialpointer

/*
 * Places the waypoint marker on a tutorial target and turns the player's camera to a point, doing
 * nothing when the controller, prefab, player or camera is absent.
 */
#include "game/player/TutorialPointer.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/tween/Tween.h"
#include "game/hub/ToviController.h"
#include "game/player/ToviCharacter.h"

namespace tutorialpointer {

// Callers keep the returned marker to hide it later and must allow for null.
engine::GameObject* MarkTarget(engine::Transform* target) {
  ToviController* controller = ToviController::instance.get();
  if (!target || !controller || !controller->waypointIndicatorPrefab) return nullptr;
  engine::GameObject* marker = engine::Instantiate(controller->waypointIndicatorPrefab.get(), target);
  // Clears any offset the prefab carries, so the marker sits exactly on its target.
  marker->transform()->SetLocalPosition(glm::vec3(0.f));
  marker->transform()->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
  marker->transform()->SetLocalScale(glm::vec3(1.f));
  marker->SetActive(true);
  return marker;
}

void TurnCameraTo(const glm::vec3& point, float seconds) {
  ToviCharacter* player = ToviCharacter::instance.get();
  if (!player || !player->CameraTransform) return;
  engine::Tween::LookAt(player->CameraTransform.get(), point, seconds);
}

}  // namespace tutorialpointer

#include "game/progress/HintPointer.h"

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

void HintPointer::OnEnable() {
  if (buttonMarker) buttonMarker->SetActive(true);
  Point();
  Guide();
}

void HintPointer::Update() {
  // A target that appears after the hint (the first delivery box) is picked up when it exists;
  // one that went away (a box thrown out, the last customer served) drops its arrow. Looked for a few times a second,
  // as finding it (and the walk to it) may search the scene.
  sinceLastLook_ += engine::Time::deltaTime;
  if (sinceLastLook_ < 0.2f) return;
  sinceLastLook_ = 0.f;
  Point();
  Guide();
}

void HintPointer::Point() {
  engine::GameObject* t = target ? target() : nullptr;
  if (t == pointedAt.get() && instantiatedWayPointer) return;
  if (instantiatedWayPointer) engine::Destroy(instantiatedWayPointer.get());
  instantiatedWayPointer = nullptr;
  pointedAt = t;
  if (!t || !arrowTemplate) return;
  engine::GameObject* arrow = engine::Instantiate(arrowTemplate.get(), t->transform());
  arrow->name = "WaypointIndicator";
  arrow->transform()->SetLocalPosition({0.f, 0.f, 0.f});
  arrow->SetActive(true);
  instantiatedWayPointer = arrow;
}

bool HintPointer::NextTurn(const glm::vec3& from, const glm::vec3& to, glm::vec3* turn) const {
  engine::Scene* scene = gameObject()->scene();
  engine::NavMeshWorld* nav = scene ? scene->FindSystem<engine::NavMeshWorld>() : nullptr;
  if (!nav || !nav->hasMesh()) return false;
  std::vector<glm::vec3> corners;
  if (!nav->FindPath(from, to, {routeReach, 3.f, routeReach}, &corners) || corners.size() < 3) return false;
  // The first corner the player has not reached yet; a walk that ends with the last one is in
  // the open (the target itself shows the way then).
  for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
    const glm::vec2 d(corners[i].x - from.x, corners[i].z - from.z);
    if (glm::dot(d, d) > cornerReached * cornerReached) {
      *turn = corners[i];
      return true;
    }
  }
  return false;
}

bool HintPointer::InSight(const glm::vec3& eye, engine::GameObject* t) const {
  const glm::vec3 to = t->transform()->position() + glm::vec3(0.f, 0.5f, 0.f);
  const float distance = glm::length(to - eye);
  if (distance < 1e-3f) return true;
  engine::Camera* cam = engine::Camera::main();
  engine::Transform* viewer = cam ? cam->transform()->root() : nullptr;
  for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(eye, (to - eye) / distance, distance)) {
    engine::Transform* h = hit.transform();
    if (!h) continue;
    if (h == t->transform() || h->IsChildOf(t->transform())) return true;
    if (viewer && h->root() == viewer) continue;  // the player's own body and what it carries
    return false;
  }
  return true;
}

void HintPointer::Guide() {
  engine::GameObject* arrow = instantiatedWayPointer.get();
  engine::GameObject* t = pointedAt.get();
  engine::Camera* cam = engine::Camera::main();
  if (!arrow || !t) return;
  glm::vec3 turn;
  if (cam && !InSight(cam->transform()->position(), t) &&
      NextTurn(cam->transform()->position(), t->transform()->position(), &turn)) {
    arrow->transform()->SetPosition(turn + glm::vec3(0.f, turnMarkHeight, 0.f));
    routing_ = true;
  } else if (routing_) {
    arrow->transform()->SetLocalPosition({0.f, 0.f, 0.f});
    routing_ = false;
  }
}

void HintPointer::OnDisable() {
  if (buttonMarker) buttonMarker->SetActive(false);
  if (instantiatedWayPointer) engine::Destroy(instantiatedWayPointer.get());
  instantiatedWayPointer = nullptr;
  pointedAt = nullptr;
  routing_ = false;
}

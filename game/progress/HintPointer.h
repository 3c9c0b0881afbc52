#pragma once
// On a tutorial hint screen: while the hint shows, the hint marker over its button is lit and a
// waypoint arrow points at its world target. When the walk there turns a corner (the target is in
// another room or behind a wall) the arrow marks the walk's next corner instead, one after the
// other, until the way to the target is straight.
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class HintPointer : public engine::Behaviour {
  TOVI_COMPONENT(HintPointer)

 public:
  engine::Ref<engine::GameObject> buttonMarker;   // the button's "Hint" child, or none
  engine::Ref<engine::GameObject> arrowTemplate;  // the waypoint indicator copied under the target
  // The target at the moment the hint shows (some, like the first delivery box, appear later).
  std::function<engine::GameObject*()> target;
  engine::Ref<engine::GameObject> instantiatedWayPointer;
  engine::Ref<engine::GameObject> pointedAt;
  float routeReach = 1.5f;     // how far off the walkable floor the player and the target may be
  float cornerReached = 0.6f;  // across the floor: a corner this near is passed
  float turnMarkHeight = 0.f;  // raised above the corner on the floor, besides the arrow's own offset

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("buttonMarker", buttonMarker);
    v("arrowTemplate", arrowTemplate);
    v("instantiatedWayPointer", instantiatedWayPointer);
    v("pointedAt", pointedAt);
    v("routeReach", routeReach);
    v("cornerReached", cornerReached);
    v("turnMarkHeight", turnMarkHeight);
  }

 private:
  void Point();
  void Guide();
  // The next corner of the walk from `from` to `to` when the walk is not straight.
  // Whether nothing but the player's own things stands between the eye and the target.
  bool InSight(const glm::vec3& eye, engine::GameObject* t) const;
  bool NextTurn(const glm::vec3& from, const glm::vec3& to, glm::vec3* turn) const;
  float sinceLastLook_ = 0.f;
  bool routing_ = false;
};

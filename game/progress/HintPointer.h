#pragma once
// On a tutorial hint screen: while the hint shows, the hint marker over its button is lit and a
// waypoint arrow points at its world target.
#include <functional>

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

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("buttonMarker", buttonMarker);
    v("arrowTemplate", arrowTemplate);
    v("instantiatedWayPointer", instantiatedWayPointer);
    v("pointedAt", pointedAt);
  }

 private:
  void Point();
  float sinceLastLook_ = 0.f;
};

#pragma once
// Tutorial pointer at its own target: the waypoint indicator under the target and, half a second
// later, the camera turned toward it, while enabled.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class GenericLookAt : public engine::Behaviour {
  TOVI_COMPONENT(GenericLookAt)

 public:
  engine::Ref<engine::GameObject> targetLookAt;
  engine::Ref<engine::GameObject> instantiatedWayPointer;
  engine::Ref<engine::GameObject> objectRefGlobal;

  void OnEnable() override;
  void OnDisable() override;

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("targetLookAt", targetLookAt);
    v("instantiatedWayPointer", instantiatedWayPointer);
    v("objectRefGlobal", objectRefGlobal);
  }

 private:
  engine::Coroutine Point();
};

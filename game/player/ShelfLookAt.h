#pragma once
// Tutorial pointer at the shelf placed last: the waypoint indicator over the unit (its child 7)
// and the camera turned toward it, while enabled.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class ToviController;

class ShelfLookAt : public engine::Behaviour {
  TOVI_COMPONENT(ShelfLookAt)

 public:
  engine::Ref<ToviController> _toviController;
  engine::Ref<engine::GameObject> spawnObjectBigBox;
  bool lookAtBool = false;
  engine::Ref<engine::GameObject> instantiatedWayPointer;

  void OnEnable() override;
  void OnDisable() override;
  bool OnInvoke(std::string_view method) override;
  void LookAtObject();

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("_toviController", _toviController);
    v("spawnObjectBigBox", spawnObjectBigBox);
    v("lookAtBool", lookAtBool);
    v("instantiatedWayPointer", instantiatedWayPointer);
  }
};

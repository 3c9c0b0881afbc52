#pragma once
// Tutorial pointer at the first delivered box: marks it with the waypoint indicator and turns the
// player's camera toward it, while the tutorial screen that carries it is enabled.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class ToviController;

class LookScript : public engine::Behaviour {
  TOVI_COMPONENT(LookScript)

 public:
  engine::Ref<ToviController> _toviController;
  engine::Ref<engine::GameObject> spawnObjectBox;
  bool lookAtBool = false;
  engine::Ref<engine::GameObject> instantiatedWayPointer;

  void OnEnable() override;
  void OnDisable() override;
  bool OnInvoke(std::string_view method) override;
  void LookAtObject();

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("_toviController", _toviController);
    v("spawnObjectBox", spawnObjectBox);
    v("lookAtBool", lookAtBool);
    v("instantiatedWayPointer", instantiatedWayPointer);
  }
};

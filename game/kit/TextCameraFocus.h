#pragma once
// A world-space text that always faces the main camera.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class TextCameraFocus : public engine::Behaviour {
  TOVI_COMPONENT(TextCameraFocus)

 public:
  engine::Ref<engine::Transform> mainCamera;

  void Start() override;
  void Update() override;

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("mainCamera", mainCamera);
  }
};

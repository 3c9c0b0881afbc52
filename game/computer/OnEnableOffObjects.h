#pragma once
// Hides its objects while it is enabled and shows them again (those that still exist) when it is
// disabled.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class OnEnableOffObjects : public engine::Behaviour {
  TOVI_COMPONENT(OnEnableOffObjects)

 public:
  std::vector<engine::Ref<engine::GameObject>> objects;

  void OnEnable() override {
    for (auto& g : objects)
      if (g) g->SetActive(false);
  }
  void OnDisable() override {
    for (auto& g : objects)
      if (g) g->SetActive(true);
  }

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("objects", objects);
  }
};

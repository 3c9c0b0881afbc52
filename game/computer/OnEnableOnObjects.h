#pragma once
// Shows its objects while it is enabled and hides them again (those that still exist) when it is
// disabled.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class OnEnableOnObjects : public engine::Behaviour {
  TOVI_COMPONENT(OnEnableOnObjects)

 public:
  std::vector<engine::Ref<engine::GameObject>> objects;

  void OnEnable() override {
    for (auto& g : objects)
      if (g) g->SetActive(true);
  }
  void OnDisable() override {
    for (auto& g : objects)
      if (g) g->SetActive(false);
  }

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("objects", objects);
  }
};

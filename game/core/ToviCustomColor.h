#pragma once
// The renderers that take the shop's colour (walls and trim).
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class MeshRenderer;
}

class ToviCustomColor : public engine::Behaviour {
  TOVI_COMPONENT(ToviCustomColor)

 public:
  std::vector<engine::Ref<engine::MeshRenderer>> Renders;

  void SetRenders(const std::vector<engine::MeshRenderer*>& renders);

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("Renders", Renders);
  }
};

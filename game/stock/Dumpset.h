#pragma once
// The trash bin: its lids open while the player stands in front of it.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Animator;
}

class Dumpset : public engine::Behaviour {
  TOVI_COMPONENT(Dumpset)

 public:
  std::vector<engine::Ref<engine::Animator>> BodyCap;  // the lids
  std::vector<glm::vec3> ClosedRotation;               // kept, not read
  bool IsBussy = false;

  void Start() override;
  // True when the player steps in front of the bin, false when the player leaves.
  void OpenBox(bool Status);

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("BodyCap", BodyCap);
    v("IsBussy", IsBussy);
  }

 private:
  engine::Coroutine LidSequence(bool open);
  engine::CoroutineId pending_ = 0;
};

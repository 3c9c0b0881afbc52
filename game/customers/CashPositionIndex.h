#pragma once
// The order of one queue: the customers queueing at a head point, first at the head. Customers
// that are gone are dropped at the end of each frame, so the ones behind close up.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class CashPositionIndex : public engine::Behaviour {
  TOVI_COMPONENT(CashPositionIndex)

 public:
  std::vector<engine::Ref<engine::GameObject>> ListNPC;

  // Spacing of the queue places behind the head point, in metres.
  static constexpr float kSpacing = 0.5f;

  int IndexOf(const engine::GameObject* customer) const;
  void Remove(const engine::GameObject* customer);
  void LateUpdate() override;

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("ListNPC", ListNPC);
  }
};

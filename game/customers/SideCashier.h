#pragma once
// A second checkout staffed by an employee: scans each queued customer's products one after
// another, credits the sale to the shop's cash at once and sends the customer away.
#include <cstdint>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class ToviController;
class NPC;

class SideCashier final : public engine::Behaviour {
  TOVI_COMPONENT(SideCashier)

 public:
  engine::Ref<ToviController> _ToviController;
  engine::Ref<engine::Transform> ArrivePoint;
  engine::Ref<engine::Transform> UsingCharacter;
  std::vector<engine::Ref<engine::Transform>> Slots;
  engine::Ref<engine::Animator> _anim;
  int32_t TotalClients = 0;
  std::vector<engine::Ref<engine::Transform>> Clients;
  bool IsBusy = false;

  void Awake() override;
  void LateUpdate() override;
  // A queued customer gave up: it leaves this checkout's list.
  void Forget(engine::Transform* customer);

  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Coroutine Sale(engine::Ref<NPC> customer);
};

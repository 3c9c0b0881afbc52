#pragma once
// Brings customers into the shop: keeps the number alive under an allowance that grows by a
// timer (to at most 5) and by every customer that reaches a checkout, and creates each one at an
// entrance point with its way through the shop. No customers are created while the day has ended.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class NPC;

class ToviNPC final : public engine::Behaviour {
  TOVI_COMPONENT(ToviNPC)

 public:
  std::vector<engine::Ref<engine::Transform>> PointSpawn;      // entrance and exit points
  std::vector<engine::Ref<engine::Transform>> TargetWayPoint;  // first destinations
  engine::Ref<engine::Transform> LookAtIdle;
  engine::Ref<engine::Transform> PayingZone;
  std::vector<engine::Ref<engine::GameObject>> LISTNPC;  // customer models (templates)
  int32_t RandomTotalBuyers = 5;
  int32_t TotalItems = 0;
  int32_t LimitCharacter = 5;
  float TimeBtw = 5.f;
  std::vector<engine::Ref<NPC>> nPCs;
  // Where new customers are put in the hierarchy (the scene root when null).
  engine::Ref<engine::Transform> CustomersParent;

  void Start() override;
  void Update() override;

  // Customers created so far (the live ones are those whose reference still holds).
  const std::vector<engine::Ref<NPC>>& Spawned() const { return spawned_; }

  void Fields(engine::FieldVisitor& v) override;

 private:
  NPC* CreateCustomer();
  std::vector<engine::Ref<NPC>> spawned_;
  int serial_ = 0;
};

/*
 * Compares TotalItems with two bounds each frame: at LimitCharacter nothing happens, at
 * RandomTotalBuyers the timer runs, and below both a customer is created. CreateCustomer restarts
 * the timer and raises the count, so the growth of the allowance is paced by arrivals.
 */
#include "game/customers/ToviNPC.h"

#include <algorithm>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/customers/NPC.h"
#include "game/customers/StoreDayEnd.h"

void ToviNPC::Fields(engine::FieldVisitor& v) {
  engine::Behaviour::Fields(v);
  v("PointSpawn", PointSpawn);
  v("TargetWayPoint", TargetWayPoint);
  v("LookAtIdle", LookAtIdle);
  v("PayingZone", PayingZone);
  v("LISTNPC", LISTNPC);
  v("RandomTotalBuyers", RandomTotalBuyers);
  v("TotalItems", TotalItems);
  v("LimitCharacter", LimitCharacter);
  v("TimeBtw", TimeBtw);
  v("CustomersParent", CustomersParent);
}

void ToviNPC::Start() { TotalItems = static_cast<int32_t>(nPCs.size()); }

void ToviNPC::Update() {
  if (TotalItems >= LimitCharacter) return;
  // With 3 customers and an allowance of 3, TimeBtw runs down, the allowance becomes 4, and the
  // next Update creates the fourth.
  if (TotalItems >= RandomTotalBuyers) {
    if (TimeBtw > 0.f)
      TimeBtw -= engine::Time::deltaTime;
    else
      RandomTotalBuyers = std::min(RandomTotalBuyers + 1, 5);
    return;
  }
  CreateCustomer();
}

NPC* ToviNPC::CreateCustomer() {
  // Each failed check returns before TotalItems changes, so Update simply tries again next frame.
  if (PointSpawn.size() < 2 || TargetWayPoint.empty() || LISTNPC.empty()) return nullptr;
  const auto pick = [](std::size_t n) {
    return static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(n)));
  };
  engine::Transform* start = PointSpawn[pick(PointSpawn.size())].get();
  engine::Transform* target = TargetWayPoint[pick(TargetWayPoint.size())].get();
  // Ends as the last valid point other than the start: of points 0, 1 and 2, start 0 leaves by 2
  // and start 2 leaves by 1.
  engine::Transform* exit = nullptr;
  for (const auto& p : PointSpawn)
    if (p.get() != start && p) exit = p.get();
  if (StoreDayEnd::Get()) return nullptr;
  if (!start || !target || !exit) return nullptr;
  engine::GameObject* model = LISTNPC[pick(LISTNPC.size())].get();
  if (!model) return nullptr;
  engine::GameObject* copy = engine::Instantiate(model, CustomersParent ? CustomersParent.get() : nullptr);
  // Kept inactive until its route and manager are filled in, so it does not update with half-set
  // references.
  copy->SetActive(false);
  // A number after the model's name tells customers apart (the name's start picks the voice).
  copy->name = model->name + "#" + std::to_string(++serial_);
  copy->transform()->SetPosition(start->position());
  NPC* npc = copy->GetComponent<NPC>();
  if (!npc) npc = copy->AddComponent<NPC>();
  npc->Target = target;
  npc->StartPosition = start;
  npc->EndPosition = exit;
  npc->LookAtWindow = LookAtIdle;
  npc->PayingZone = PayingZone;
  npc->ManagerNPC = this;
  copy->SetActive(true);
  TimeBtw = static_cast<float>(engine::Random::Range(5, 12));
  ++TotalItems;
  spawned_.erase(std::remove_if(spawned_.begin(), spawned_.end(), [](const auto& r) { return !r; }), spawned_.end());
  spawned_.emplace_back(npc);
  return npc;
}

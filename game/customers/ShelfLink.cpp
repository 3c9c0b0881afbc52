/*
 * Answers questions about a shelf unit by looking up the ToviShelf on the same object at each
 * call, so claims and counts stay in the unit and its rows. Row and slot calls pass through Row,
 * which turns a bad index or a missing unit into null; the callers turn that into zero, null or no
 * action.
 */
#include "game/customers/ShelfLink.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/stock/ToviShelf.h"
#include "game/stock/TriggerShelf.h"

ToviShelf* ShelfLink::Unit() const { return gameObject()->GetComponent<ToviShelf>(); }

TriggerShelf* ShelfLink::Row(int row) const {
  ToviShelf* u = Unit();
  if (!u || row < 0 || row >= static_cast<int>(u->Shelfs.size())) return nullptr;
  return u->Shelfs[static_cast<std::size_t>(row)].get();
}

// A missing unit reads as in use, so it is not offered as free to claim.
bool ShelfLink::IsOnUse() const {
  ToviShelf* u = Unit();
  return !u || u->IsOnUse;
}

void ShelfLink::SetOnUse(bool onUse) {
  if (ToviShelf* u = Unit()) u->IsOnUse = onUse;
}

int ShelfLink::TotalItems() const {
  ToviShelf* u = Unit();
  return u ? u->TotalItems : 0;
}

engine::Transform* ShelfLink::PointTarget() {
  ToviShelf* u = Unit();
  return u ? u->PointTarget.get() : nullptr;
}

int ShelfLink::RowCount() const {
  ToviShelf* u = Unit();
  return u ? static_cast<int>(u->Shelfs.size()) : 0;
}

int ShelfLink::RowTotal(int row) const {
  TriggerShelf* r = Row(row);
  return r ? r->TotalItems : 0;
}

int ShelfLink::SlotCount(int row) const {
  TriggerShelf* r = Row(row);
  return r ? static_cast<int>(r->SlotsMenu.size()) : 0;
}

// Null covers a bad row, a bad slot and a slot without a unit in it.
engine::Transform* ShelfLink::SlotItem(int row, int slot) {
  TriggerShelf* r = Row(row);
  if (!r || slot < 0 || slot >= static_cast<int>(r->SlotsMenu.size())) return nullptr;
  engine::GameObject* unit = TriggerShelf::SlotUnit(r->SlotsMenu[static_cast<std::size_t>(slot)].get());
  return unit ? unit->transform() : nullptr;
}

void ShelfLink::TakeItem(int row, int slot) {
  TriggerShelf* r = Row(row);
  if (!r || slot < 0 || slot >= static_cast<int>(r->SlotsMenu.size())) return;
  r->TakeItem(r->SlotsMenu[static_cast<std::size_t>(slot)].get());
}

void ShelfLink::LinkAll() {
  // Both time and scene are compared: repeated calls in a frame skip the search, yet a scene
  // switched within that frame is still linked.
  static double lastTime = -1.0;
  static const void* lastScene = nullptr;
  const void* scene = engine::Scene::Current();
  if (engine::Time::time == lastTime && scene == lastScene) return;
  lastTime = engine::Time::time;
  lastScene = scene;
  for (ToviShelf* s : engine::GameObject::FindObjectsOfType<ToviShelf>())
    if (!s->gameObject()->GetComponent<ShelfLink>()) s->gameObject()->AddComponent<ShelfLink>();
}

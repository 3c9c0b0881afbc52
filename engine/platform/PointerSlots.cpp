/*
 * Maps touch ids to small slot numbers, holding one entry per finger that is down.
 */
#include "engine/platform/PointerSlots.h"

#include <algorithm>

namespace engine {

int PointerSlots::Acquire(int64_t id, bool create) {
  if (Contact* c = Find(id)) return c->slot;
  if (!create) return -1;
  // With slots 1 and 3 taken, the search stops at 2.
  int slot = 1;
  while (std::any_of(contacts_.begin(), contacts_.end(), [&](const Contact& c) { return c.slot == slot; })) ++slot;
  contacts_.push_back({id, slot, {0.f, 0.f}});
  return slot;
}

// The pointer goes stale once a contact is added or released.
PointerSlots::Contact* PointerSlots::Find(int64_t id) {
  for (Contact& c : contacts_)
    if (c.id == id) return &c;
  return nullptr;
}

void PointerSlots::Release(int64_t id) {
  contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(), [&](const Contact& c) { return c.id == id; }),
                  contacts_.end());
}

}  // namespace engine

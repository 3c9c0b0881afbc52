/*
 * Keeps a queue as a vector whose index is the customer's place, so erasing one entry moves those
 * behind it forward.
 */
#include "game/customers/CashPositionIndex.h"

#include <algorithm>

int CashPositionIndex::IndexOf(const engine::GameObject* customer) const {
  for (std::size_t i = 0; i < ListNPC.size(); ++i)
    if (ListNPC[i].get() == customer) return static_cast<int>(i);
  return -1;
}

// Erases duplicates too; a customer not in the queue changes nothing.
void CashPositionIndex::Remove(const engine::GameObject* customer) {
  ListNPC.erase(std::remove_if(ListNPC.begin(), ListNPC.end(), [&](const auto& r) { return r.get() == customer; }),
                ListNPC.end());
}

void CashPositionIndex::LateUpdate() {
  ListNPC.erase(std::remove_if(ListNPC.begin(), ListNPC.end(), [](const auto& r) { return !r; }), ListNPC.end());
}

#pragma once
// The deliveries that are paid for but have not arrived, as kept in the store under
// "PendingDeliveries": a first line "at<TAB>milliseconds" with the wall-clock time of the write,
// then one line per order in queue order (the running one first), its fields separated by tabs:
// product, icon, units, basket position, big box (0/1), box count, remaining seconds, energy.
// The running order's remaining time is as of that write; the ones behind it have not started.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pendingdeliveries {

inline constexpr std::string_view kKey = "PendingDeliveries";

struct Entry {
  std::string product;
  std::string icon;
  int units = 0;
  int spawnIndex = 0;
  bool bigBox = false;
  int count = 0;  // CountItems of the box
  float remaining = 0.f;
  int energy = 0;
};

struct Saved {
  int64_t stampMs = 0;
  std::vector<Entry> orders;
};

std::string Encode(const Saved& saved);
// A line that does not read as an order is left out and described in `problems`.
Saved Decode(std::string_view text, std::vector<std::string>* problems = nullptr);
// Time that passed while the game was away, spent as the game would have spent it: the first
// order's wait runs down, then the next one's starts, and so on. Negative time counts as none.
void Elapse(std::vector<Entry>& orders, double seconds);

}  // namespace pendingdeliveries

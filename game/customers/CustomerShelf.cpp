/*
 * Keeps one program-wide list of shelf units: RegisterShelf adds a unit once, a repeated call
 * keeping its place, and UnregisterShelf, which the destructor also calls, removes it before its
 * pointer goes stale.
 */
#include "game/customers/CustomerShelf.h"

#include <algorithm>

namespace {
std::vector<CustomerShelf*>& Registry() {
  static std::vector<CustomerShelf*> units;
  return units;
}
}  // namespace

CustomerShelf::~CustomerShelf() { UnregisterShelf(); }

const std::vector<CustomerShelf*>& CustomerShelf::All() { return Registry(); }

CustomerShelf* CustomerShelf::Of(engine::Component* c) { return dynamic_cast<CustomerShelf*>(c); }

void CustomerShelf::RegisterShelf() {
  auto& r = Registry();
  if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void CustomerShelf::UnregisterShelf() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

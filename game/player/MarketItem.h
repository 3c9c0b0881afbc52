#pragma once
// Makes a world fixture tappable: a tap (a press released over it without dragging) runs its
// actions. Actions are added and removed by name, so a handler can be subscribed while the player
// looks at the fixture and dropped again when the gaze moves on.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEvents.h"

class MarketItem : public engine::Behaviour, public engine::IPointerClickHandler {
  TOVI_COMPONENT(MarketItem)

 public:
  MarketItem() = default;
  MarketItem(const MarketItem& o) : engine::Behaviour(o) {}  // actions are run-time wiring

  void AddAction(std::string name, std::function<void()> fn) { onclick.emplace_back(std::move(name), std::move(fn)); }
  // Removes one action of that name; false when there is none.
  bool RemoveAction(std::string_view name) {
    for (auto it = onclick.begin(); it != onclick.end(); ++it)
      if (it->first == name) {
        onclick.erase(it);
        return true;
      }
    return false;
  }
  int ActionCount(std::string_view name) const {
    int n = 0;
    for (const auto& a : onclick) n += a.first == name ? 1 : 0;
    return n;
  }
  void Tap() {
    auto snapshot = onclick;
    for (auto& a : snapshot) a.second();
  }
  void OnPointerClick(engine::PointerEventData&) override { Tap(); }

 private:
  std::vector<std::pair<std::string, std::function<void()>>> onclick;
};

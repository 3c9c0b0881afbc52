#include "app/bot/Strategy.h"

namespace bot {
namespace {

// Customers judge a price against itself, not against the market: a shelf sells as often at the
// panel's ceiling (1.5 x market) as at the market price. Greedy asks the ceiling; a price more
// than 1.25 x market costs 4 energy each time it is set, so it is set once and kept. An
// advertisement costs about a minute of the player's time: cheap watches none.
const Strategy kStrategies[] = {
    {"balanced", [](double market, double) { return market; }, 1, 40.0, 40, true, true, true, 120.0},
    {"greedy", [](double market, double) { return market * 1.5; }, 0, 60.0, 60, true, false, true, 60.0},
    {"cheap", [](double, double cost) { return cost * 1.1; }, 1, 20.0, 20, false, false, false, 0.0},
};

}  // namespace

const Strategy* FindStrategy(const std::string& name) {
  for (const Strategy& s : kStrategies)
    if (s.name == name) return &s;
  return nullptr;
}

std::vector<std::string> StrategyNames() {
  std::vector<std::string> out;
  for (const Strategy& s : kStrategies) out.push_back(s.name);
  return out;
}

}  // namespace bot

#include "app/bot/Strategy.h"

namespace bot {
namespace {

// Customers judge a price against itself, not against the market: a shelf sells as often at the
// panel's ceiling (1.5 x market) as at the market price. Greedy asks the ceiling; a price more
// than 1.25 x market costs 4 energy each time it is set, so it is set once and kept. An
// advertisement costs about a minute of the player's time: cheap watches none. Four rows of a
// starter product cost about $40 to stock.
const Strategy kStrategies[] = {
    {.name = "balanced",
     .price = [](double market, double) { return market; },
     .spareBoxes = 1,
     .reserve = 40.0,
     .energyKept = 40,
     .buysLicences = true,
     .buysExpansions = true,
     .takesRewardOffers = true,
     .adSkipWait = 120.0,
     .boxShareOfMoney = 0.5,
     .deliveryQueueDays = 1.0,
     .reorderBelow = 0.5,
     .errandEvery = 180.0,
     .furnitureStock = 40.0},
    {.name = "greedy",
     .price = [](double market, double) { return market * 1.5; },
     .spareBoxes = 0,
     .reserve = 60.0,
     .energyKept = 60,
     .buysLicences = true,
     .buysExpansions = false,
     .takesRewardOffers = true,
     .adSkipWait = 60.0,
     .boxShareOfMoney = 0.5,
     .deliveryQueueDays = 1.0,
     .reorderBelow = 0.5,
     .errandEvery = 180.0,
     .furnitureStock = 60.0},
    {.name = "cheap",
     .price = [](double, double cost) { return cost * 1.1; },
     .spareBoxes = 1,
     .reserve = 20.0,
     .energyKept = 20,
     .buysLicences = false,
     .buysExpansions = false,
     .takesRewardOffers = false,
     .adSkipWait = 0.0,
     .boxShareOfMoney = 0.5,
     .deliveryQueueDays = 1.0,
     .reorderBelow = 0.5,
     .errandEvery = 180.0,
     .furnitureStock = 30.0},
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

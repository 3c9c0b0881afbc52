#pragma once
// One simulated day as the simulator reports it: the day's record and the shop right after it.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace sim {

struct DayRow {
  int day = 0;
  double moneyStart = 0, money = 0;
  int energy = 0;
  double level = 0;
  int served = 0;
  std::vector<std::pair<std::string, int>> turnedAway;  // reason -> customers, in the game's order
  int gaveUp = 0;
  double sales = 0, costOfGoods = 0, purchases = 0, rewards = 0, profit = 0;
  int deliveries = 0, adsShown = 0;
  // The shop right after the day: licences and expansions owned, deliveries paid for and not
  // arrived yet.
  int licences = 0, expansions = 0, deliveriesPending = 0;
  // Where the day's money and energy went: purchases split into stock (with furniture), licences
  // and expansions (they add up to `purchases`), energy spent, boxes ordered.
  int energySpent = 0, boxesOrdered = 0;
  double purchasesStock = 0, purchasesLicences = 0, purchasesExpansions = 0;
  int furnitureBought = 0;  // shelf units, fridges and freezers paid for
  std::vector<std::pair<std::string, int>> unitsSold{};  // product -> units, in the record's order

  int TurnedAwayTotal() const;
};

// `record`: one finished day (the last entry of `state.game.pastDays`); `game`: `state.game` read
// right after that day ended. A missing or non-numeric field reads 0.
DayRow DayRowFrom(const nlohmann::ordered_json& record, const nlohmann::ordered_json& game);

}  // namespace sim

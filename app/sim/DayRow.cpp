/*
 * Flattens a day's JSON record and the game state that follows it into a DayRow. What happened
 * during the day comes from the record; money, energy, level and what the shop owns come from the
 * game, so both must belong to the same day. Lookups go through Number and Count, which turn
 * absent or mistyped values into 0 instead of throwing.
 */
#include "app/sim/DayRow.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sim {
namespace {

using Json = nlohmann::ordered_json;

double Number(const Json& object, const char* key) {
  if (!object.is_object()) return 0;
  auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return 0;
  return it->get<double>();
}

// Reads the number as a double and rounds halves away from zero, so 2.5 gives 3.
int Count(const Json& value) {
  if (!value.is_number()) return 0;
  const double d = value.get<double>();
  // NaN fails both comparisons below and would reach the rounding, which has no answer for it.
  if (std::isnan(d)) return 0;
  constexpr double kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  // Limits the value before the conversion, since casting a double outside the range of int is
  // undefined.
  return d >= kMax   ? std::numeric_limits<int>::max()
         : d <= kMin ? std::numeric_limits<int>::min()
                     : int(std::lround(d));
}

int Count(const Json& object, const char* key) {
  if (!object.is_object()) return 0;
  auto it = object.find(key);
  return it == object.end() ? 0 : Count(*it);
}

}  // namespace

// Adds in long long and limits the sum at the end: two counts of 2,000,000,000 give 2,147,483,647
// rather than wrapping round.
int DayRow::TurnedAwayTotal() const {
  long long total = 0;
  for (const auto& [reason, n] : turnedAway) total += n;
  return int(std::clamp<long long>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

DayRow DayRowFrom(const Json& record, const Json& game) {
  DayRow row;
  row.day = Count(record, "day");
  row.moneyStart = Number(record, "moneyStart");
  row.money = Number(game, "money");
  row.energy = Count(game, "energy");
  row.level = Number(game, "storeLevel");
  row.served = Count(record, "served");
  if (record.is_object()) {
    // ordered_json keeps the order of the record, and that order later decides the order of CSV
    // columns and chart series.
    auto it = record.find("turnedAway");
    if (it != record.end() && it->is_object())
      for (const auto& [reason, n] : it->items()) row.turnedAway.emplace_back(reason, Count(n));
  }
  row.gaveUp = Count(record, "gaveUp");
  row.sales = Number(record, "sales");
  row.costOfGoods = Number(record, "costOfGoods");
  row.purchases = Number(record, "purchases");
  row.rewards = Number(record, "rewards");
  row.profit = Number(record, "profit");
  row.deliveries = Count(record, "deliveries");
  row.adsShown = Count(record, "adsShown");
  // The length of a list in the game state, or 0 if it is absent or not an array.
  auto size = [&](const char* key) {
    if (!game.is_object()) return 0;
    auto it = game.find(key);
    return it != game.end() && it->is_array() ? static_cast<int>(it->size()) : 0;
  };
  row.licences = size("licences");
  row.expansions = size("expansions");
  row.deliveriesPending = size("deliveries");
  row.energySpent = Count(record, "energySpent");
  row.boxesOrdered = Count(record, "boxesOrdered");
  if (record.is_object()) {
    auto by = record.find("purchasesBy");
    if (by != record.end()) {
      // purchasesBy needs no type check here, because Number returns 0 for anything but an object.
      row.purchasesStock = Number(*by, "stock");
      row.purchasesLicences = Number(*by, "licences");
      row.purchasesExpansions = Number(*by, "expansions");
    }
    auto stock = record.find("stock");
    if (stock != record.end()) row.furnitureBought = Count(*stock, "furnitureBought");
    auto sold = record.find("unitsSold");
    if (sold != record.end() && sold->is_object())
      for (const auto& [product, n] : sold->items()) row.unitsSold.emplace_back(product, Count(n));
  }
  return row;
}

}  // namespace sim

#pragma once
// How the bot runs the shop: what it asks for its goods, how much stock it keeps, what it saves
// and what it spends on growing the shop. One small table of named strategies.
#include <string>
#include <vector>

namespace bot {

struct Strategy {
  std::string name;  // "balanced", "greedy", "cheap"
  // The sale price for a row, from the market price and the unit cost the price panel shows.
  double (*price)(double market, double cost);
  // Boxes kept in reserve per product beyond what fills its rows (in the store room or on order).
  int spareBoxes;
  // Money never spent on stock, licences, furniture or expansions.
  double reserve;
  // Energy never spent on hurrying a delivery along (the morning's deliveries are skipped with
  // energy so that the shop opens stocked).
  int energyKept;
  bool buysLicences;
  bool buysExpansions;
  // Each morning, the bank's rewarded offers: cash, and energy when it runs below `energyKept`.
  bool takesRewardOffers;
  // A delivery still this many seconds away, with no energy to spare for it, is skipped by
  // watching an advertisement (0: never).
  double adSkipWait;
  // A bare row is given a product whose box costs at most this share of the money to spend, so
  // that the other bare rows can be stocked too.
  double boxShareOfMoney;
  // No more stock is ordered while the deliveries on their way add up to more than this many
  // days of opening hours: each box waits for all before it.
  double deliveryQueueDays;
  // During opening hours, a row under this share of its slots is worth a reorder.
  double reorderBelow;
  // Game seconds behind the counter, nobody queueing, before the next errand is looked for.
  double errandEvery;
  // Once every row holds a product, another shelf unit is bought when the money left after it,
  // beyond `reserve`, still stocks its rows: `furnitureStock` dollars (0: never buys furniture).
  double furnitureStock;
};

const Strategy* FindStrategy(const std::string& name);  // null for an unknown name
std::vector<std::string> StrategyNames();

}  // namespace bot

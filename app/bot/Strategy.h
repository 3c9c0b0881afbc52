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
  // Money never spent on stock, licences or expansions.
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
};

const Strategy* FindStrategy(const std::string& name);  // null for an unknown name
std::vector<std::string> StrategyNames();

}  // namespace bot

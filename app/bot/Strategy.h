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
  bool buysLicences;
  bool buysExpansions;
};

const Strategy* FindStrategy(const std::string& name);  // null for an unknown name
std::vector<std::string> StrategyNames();

}  // namespace bot

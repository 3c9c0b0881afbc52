#pragma once
// Stand-ins for the shopkeeper and the strategies until the real ones arrive: the agreed
// interfaces, with a shopkeeper that leaves the shop as it stands.
#include <string>
#include <vector>

#include "app/bot/Hands.h"
#include "app/bot/Link.h"

namespace bot {

struct Strategy {
  std::string name;
  // The sale price for a row, from the market price and the unit cost the price panel shows.
  double (*price)(double market, double cost);
};
const Strategy* FindStrategy(const std::string& name);
std::vector<std::string> StrategyNames();

class Shopkeeper {
 public:
  Shopkeeper(Link& link, Hands& hands, const Strategy& strategy);
  bool PrepareShop(std::string* error);
  bool Errand(double seconds, std::string* error);

 private:
  Link& link_;
  Hands& hands_;
  const Strategy& strategy_;
};

}  // namespace bot

/*
 * Stands in for shopkeeping without acting: preparation succeeds at once and errands report
 * nothing to do, while strategies are still looked up by name.
 */
#include "app/bot/StubShopkeeper.h"

namespace bot {
namespace {

// "cheap" asks halfway between cost and market: cost 1.00 and market 2.00 give 1.50.
const Strategy kStrategies[] = {
    {"balanced", [](double market, double) { return market; }},
    {"greedy", [](double market, double) { return market * 1.3; }},
    {"cheap", [](double market, double cost) { return cost + (market - cost) * 0.5; }},
};

}  // namespace

// The match is exact, and the pointer stays valid because the table is static.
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

Shopkeeper::Shopkeeper(Link& link, Hands& hands, const Strategy& strategy)
    : link_(link), hands_(hands), strategy_(strategy) {}

bool Shopkeeper::PrepareShop(std::string*) {
  (void)link_;
  (void)hands_;
  (void)strategy_;
  return true;
}
bool Shopkeeper::Errand(double, std::string*) { return false; }

}  // namespace bot

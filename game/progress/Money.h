#pragma once
// The one path by which the player's money changes. The new amount and the day's ledger line
// reach the save in one write or not at all, so a restart never finds money that disagrees with
// the day's figures; then `Changed` tells the read-outs. Each returns whether the write reached
// the file.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/progress/DayLedger.h"

namespace money {

// A customer paid `total` (cash or card) for goods that cost `costOfGoods`; `units` names each
// unit sold, once per unit.
bool Sale(float total, double costOfGoods, const std::vector<std::string>& units);
// Stock (with furniture), licences, expansions.
bool Spend(float amount, Spending kind);
// Rewarded advertisements and the bank's gift.
bool Reward(float amount);

// The money now ("CashValue", 0 before the first play scene wrote it).
float Cash();
// Raised after every change above with the new amount; the HUD's money read-outs listen.
engine::Event<float>& Changed();

}  // namespace money

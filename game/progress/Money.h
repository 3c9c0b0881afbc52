#pragma once
// The one path by which the player's money changes. The new amount and the day's ledger line
// reach the save in one write or not at all, so a restart never finds money that disagrees with
// the day's figures. Each returns whether the write reached the file.
namespace money {

// A customer paid `total` (cash or card) for goods that cost `costOfGoods`.
bool Sale(float total, double costOfGoods);
// Stock, licences, expansions.
bool Spend(float amount);
// Rewarded advertisements and the bank's gift.
bool Reward(float amount);

}  // namespace money

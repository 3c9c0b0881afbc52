#pragma once
// The one path by which the player's energy changes ("EnergyValue"). A spend reaches the save in
// one write with the day's ledger line; then `Changed` tells the read-outs.
#include "engine/core/Event.h"

namespace energy {

// Spends `amount` out of `balance`, the energy the caller checked the cost against; `what` names
// the write for the player should it fail ("a price change").
void Spend(int amount, int balance, const char* what);
// Rewarded advertisements.
void Reward(int amount);

// Raised after every change above with the new amount; the HUD's energy read-out listens.
engine::Event<int>& Changed();

}  // namespace energy

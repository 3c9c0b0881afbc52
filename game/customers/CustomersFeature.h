#pragma once
// The customers' part of the play scene: the cash counter with the side checkout (CheckoutLayout),
// the customer templates, the spawner, the register and its payment screens (CustomerLayout).
#include "game/kit/PlayContext.h"

namespace game {

void AddCustomers(PlayContext& ctx);

}  // namespace game

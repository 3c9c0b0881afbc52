#pragma once
// The ordering part of the automation protocol's "game" state: basket, deliveries, licences and
// expansions owned (docs/automation.md).
#include "engine/data/DataValue.h"

namespace game {

void AddOrderingState(engine::DataValue& game);

}  // namespace game

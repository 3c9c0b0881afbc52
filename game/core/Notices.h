#pragma once
// The short messages over the view ("Order has arrived!", "NO ENOUGH MONEY"). Any part of the
// game posts them here; the hub shows them (ToviController::SpawnNotification: several lines
// come under an "ITEMS ORDERD" header, a repeat is counted, at most a few at once).
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace notices {

void Post(std::vector<std::string> lines);
// Raised by Post; the hub listens.
engine::Event<const std::vector<std::string>&>& Posted();

}  // namespace notices

#pragma once
// The objective and tutorial steps that ordering, licences and expansions complete. Objective
// flags are stored here; showing an objective's screen goes through `showObjective`, which the
// objectives feature installs. Until it does, the names asked for are only remembered.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace computerhooks {

// "ObjectiveScreen" + name: 1 once the objective is done.
int ObjectiveFlag(std::string_view name);
void SetObjectiveFlag(std::string_view name, int value);

inline std::function<void(std::string_view)> showObjective;
void ShowObjective(std::string_view name);
// Every objective asked for while no screen handler was installed, oldest first (tests).
std::vector<std::string>& RequestedObjectives();

}  // namespace computerhooks

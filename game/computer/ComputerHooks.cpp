/*
 * Reads and writes objective flags in the preference store, and passes a requested objective to
 * the installed handler or, without one, remembers its name.
 */
#include "game/computer/ComputerHooks.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/core/ToviRef.h"

namespace computerhooks {

int ObjectiveFlag(std::string_view name) {
  return engine::PreferenceStore::Instance().GetInt(ToviRef::ObjectiveFlag(name), 0);
}

void SetObjectiveFlag(std::string_view name, int value) {
  engine::PreferenceStore::Instance().SetInt(ToviRef::ObjectiveFlag(name), value);
}

std::vector<std::string>& RequestedObjectives() {
  // Created on first use, so asking early is fine.
  static std::vector<std::string> names;
  return names;
}

void ShowObjective(std::string_view name) {
  if (showObjective) {
    showObjective(name);
    return;
  }
  RequestedObjectives().emplace_back(name);
}

}  // namespace computerhooks

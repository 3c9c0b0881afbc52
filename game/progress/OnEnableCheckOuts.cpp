/*
 * Copies the saved generic checkout count into the hub's counter text on every enable, and does
 * nothing while the hub or that text is absent.
 */
#include "game/progress/OnEnableCheckOuts.h"

#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/hub/ToviController.h"
#include "game/progress/ObjectiveManager.h"

void OnEnableCheckOuts::OnEnable() {
  ToviController* c = ToviController::instance.get();
  if (!c || !c->objectiveCheckoutsGenericText) return;
  c->objectiveCheckoutsGenericText->text =
      std::to_string(engine::PreferenceStore::Instance().GetInt(ObjectiveManager::kCountGeneric, 20));
}

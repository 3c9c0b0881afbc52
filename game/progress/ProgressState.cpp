/*
 * Writes a snapshot of the day, the current objective and hint, and the settings into the game
 * section of the state reply. AddProgressState reads the managers through their static instances
 * and the saved values from the PreferenceStore, and changes neither. A manager that does not
 * exist yields null or a default, so the reply carries the same top-level keys in scenes without a
 * clock or tutorial.
 */
#include "game/progress/ProgressState.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSettings.h"
#include "game/core/ToviBackend.h"
#include "game/core/ToviRef.h"
#include "game/progress/DayLedger.h"
#include "game/progress/ObjectiveManager.h"
#include "game/progress/TimeManager.h"
#include "game/progress/TutorialManager.h"

namespace game {
namespace {

// The saved counter of a check-out objective, or null for a state that counts nothing. A state
// added here needs a case in Goal too, or its target is reported as 0.
const char* CounterKey(ObjectiveState s) {
  switch (s) {
    case ObjectiveState::Perform4CheckOuts:
      return ObjectiveManager::kCount4;
    case ObjectiveState::Perform8CheckOuts:
      return ObjectiveManager::kCount8;
    case ObjectiveState::Perform12CheckOuts:
      return ObjectiveManager::kCount12;
    case ObjectiveState::Perform15CheckOuts:
      return ObjectiveManager::kCount15;
    case ObjectiveState::PerformGenericCheckOuts:
      return ObjectiveManager::kCountGeneric;
    default:
      return nullptr;
  }
}

int Goal(ObjectiveState s) {
  switch (s) {
    case ObjectiveState::Perform4CheckOuts:
      return 4;
    case ObjectiveState::Perform8CheckOuts:
      return 8;
    case ObjectiveState::Perform12CheckOuts:
      return 12;
    case ObjectiveState::Perform15CheckOuts:
      return 15;
    case ObjectiveState::PerformGenericCheckOuts:
      return ObjectiveManager::GenericTarget();
    default:
      return 0;
  }
}

}  // namespace

void AddProgressState(engine::DataValue& game) {
  using engine::DataValue;
  auto& store = engine::PreferenceStore::Instance();

  DataValue objective;  // null while no objective is on screen
  if (ObjectiveManager* m = ObjectiveManager::instance.get())
    if (m->_currentObjectiveScreen && m->_currentObjectiveScreen->activeSelf()) {
      objective = DataValue::MakeObject();
      const ObjectiveState s = m->_currentObjectiveState;
      objective.Set("state", ObjectiveStateName(s));
      // Only counting objectives get these two fields: Perform8CheckOuts reports the number saved
      // under kCount8 with a target of 8, while other states carry just their name.
      if (const char* key = CounterKey(s)) {
        objective.Set("counter", store.GetInt(key, 0));
        objective.Set("target", Goal(s));
      }
    }
  game.Set("objective", std::move(objective));

  DataValue hint;
  if (TutorialManager* t = TutorialManager::instance.get())
    if (t->_currentTutorialScreen && t->_currentTutorialScreen->activeSelf())
      hint = DataValue(TutorialStateName(t->_currentTutorialState));
  game.Set("hint", std::move(hint));

  TimeManager* clock = TimeManager::instance.get();
  game.Set("dayTime", clock ? clock->timer : 0.f);
  game.Set("shopOpen", clock && clock->isTimerRunning);
  // Taken from `closedForEvening`, not from the clock's own `dayEnd`, which is cleared once the
  // evening screen shows; the reply would otherwise lose the evening at that point.
  game.Set("dayEnd", clock && clock->closedForEvening);
  game.Set("dayLength", clock ? clock->shopOpenDuration : 720.f);

  // A finished day is listed once: among the past days, no longer as today.
  DayLedger* ledger = DayLedger::instance.get();
  if (ledger && !ledger->ended())
    game.Set("today", ledger->Today().ToData());
  else
    game.Set("today", DataValue());
  DataValue past = DataValue::MakeArray();
  // PastDays is called on the class, so the history is asked for even when no ledger instance
  // exists.
  for (const DayRecord& d : DayLedger::PastDays()) past.Push(d.ToData());
  game.Set("pastDays", std::move(past));

  using Tovimont::ToviBackend;
  using Tovimont::VolumeMode;
  DataValue settings = DataValue::MakeObject();
  settings.Set("resolution", store.GetFloat(ToviRef::ValueResolution, 0.f));
  // The scale in force now, while `resolution` above is the saved choice; a setting never saved
  // reads as 0.
  settings.Set("renderScale", engine::RenderSettings::renderScale);
  settings.Set("lookX", store.GetFloat(ToviRef::ValueLookX, 0.f));
  settings.Set("lookY", store.GetFloat(ToviRef::ValueLookY, 0.f));
  settings.Set("cashierLook", store.GetFloat(ToviRef::ValueCashier, 0.f));
  settings.Set("music", ToviBackend::GetVolume(VolumeMode::music));
  settings.Set("sound", ToviBackend::GetVolume(VolumeMode::sound));
  settings.Set("effect", ToviBackend::GetVolume(VolumeMode::effect));
  game.Set("settings", std::move(settings));
}

}  // namespace game

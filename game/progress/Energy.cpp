/*
 * Stores the new energy amount, then raises Changed with the value read back; a spend also adds
 * its line to the day's ledger.
 */
#include "game/progress/Energy.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/core/ToviRef.h"
#include "game/progress/DayLedger.h"

namespace energy {

void Spend(int amount, int balance, const char* what) {
  auto& store = engine::PreferenceStore::Instance();
  {
    // The inner block ends the batch before listeners run. A balance of 10 and an amount of 3
    // store 7.
    engine::PreferenceStore::Batch batch(store, what);
    store.SetInt(ToviRef::EnergyValue, balance - amount);
    DayLedger::EnergySpent(amount);
  }
  Changed().Invoke(store.GetInt(ToviRef::EnergyValue, 0));
}

void Reward(int amount) {
  auto& store = engine::PreferenceStore::Instance();
  store.SetInt(ToviRef::EnergyValue, store.GetInt(ToviRef::EnergyValue, 0) + amount);
  Changed().Invoke(store.GetInt(ToviRef::EnergyValue, 0));
}

engine::Event<int>& Changed() {
  static engine::Event<int> changed;
  return changed;
}

}  // namespace energy

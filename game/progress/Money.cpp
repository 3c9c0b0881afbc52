/*
 * Sale, Spend and Reward pass a signed delta and a ledger callback to Change, which applies both
 * inside one batch and then tells the listeners.
 */
#include "game/progress/Money.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/core/ToviRef.h"
#include "game/progress/DayLedger.h"

namespace money {
namespace {

template <class LedgerLine>
bool Change(float delta, const char* what, LedgerLine line) {
  auto& store = engine::PreferenceStore::Instance();
  bool written = false;
  {
    engine::PreferenceStore::Batch batch(store, what);
    store.SetFloat(ToviRef::CashValue, store.GetFloat(ToviRef::CashValue, 0.f) + delta);
    line();
    written = batch.Commit();
  }
  // Raised even when the commit failed, with the cash read back from the store; only the returned
  // value tells the caller of the failure.
  Changed().Invoke(Cash());
  return written;
}

}  // namespace

bool Sale(float total, double costOfGoods, const std::vector<std::string>& units) {
  return Change(total, "a sale", [&] { DayLedger::Sale(total, costOfGoods, units); });
}

bool Spend(float amount, Spending kind) {
  // Callers pass a positive amount: 30 takes 30 off the cash, while the ledger line receives plain
  // 30.
  return Change(-amount, "a purchase", [&] { DayLedger::Purchase(amount, kind); });
}

bool Reward(float amount) {
  return Change(amount, "a reward", [&] { DayLedger::Reward(amount); });
}

float Cash() { return engine::PreferenceStore::Instance().GetFloat(ToviRef::CashValue, 0.f); }

engine::Event<float>& Changed() {
  static engine::Event<float> changed;
  return changed;
}

}  // namespace money

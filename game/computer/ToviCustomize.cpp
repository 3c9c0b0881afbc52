/*
 * Sells one entry of the customisation page. A press on the buy button compares cash and store
 * level with the entry's targets; when both suffice, the unlock and the payment go through one
 * preference batch, otherwise a toast is shown and a delayed Invoke hides it again by way of
 * OnInvoke. The Expand flags decide which key is saved, so their order must match wherever they
 * are listed here.
 */
#include "game/computer/ToviCustomize.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/progress/Money.h"

#include <string_view>

#include "game/computer/ComputerController.h"
#include "game/computer/ComputerHooks.h"
#include "game/core/NumberFormat.h"
#include "game/core/ToviBackend.h"
#include "game/core/ToviController.h"
#include "game/core/ToviRef.h"
#include "game/core/ToviUI.h"

using Tovimont::DataType;
using Tovimont::ToviBackend;

namespace {

// Skips a null object, so an entry with some of its references unassigned still works.
void SetActive(engine::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}

// Same order as the flag arrays below: flags[2] is ExpandThree and saves under kKeys[2],
// ExpandBoxThree.
constexpr std::string_view kKeys[8] = {ToviRef::ExpandBoxOne,   ToviRef::ExpandBoxTwo,  ToviRef::ExpandBoxThree,
                                       ToviRef::ExpandBoxFour,  ToviRef::ExpandBoxFive, ToviRef::ExpandBoxSix,
                                       ToviRef::ExpandBoxSeven, ToviRef::ExpandBoxEight};

}  // namespace

// The first flag set wins: with only ExpandThree set the loop stops at i = 2 and returns 3.
int ToviCustomize::ExpansionNumber() const {
  const bool flags[8] = {ExpandOne,  ExpandTwo, ExpandThree, ExpandFour,
                         ExpandFive, ExpandSix, ExpandSeven, ExpandEight};
  for (int i = 0; i < 8; ++i)
    if (flags[i]) return i + 1;
  return 0;
}

void ToviCustomize::ShowOwned() {
  SetActive(BtnShop.get(), false);
  SetActive(priceText.get(), false);
  SetActive(UnlockText.get(), true);
}

void ToviCustomize::BuyBtnPressed() {
  const float cash = money::Cash();
  const float level = ToviBackend::GetValueFromFloat(ToviRef::StoreLevel);
  ::ComputerController* computer = ComputerController.get();
  // Both limits are inclusive, so a Price of 200 can be paid with exactly 200 in cash.
  if (cash >= static_cast<float>(Price) && level >= static_cast<float>(LevelTarget)) {
    engine::PreferenceStore::Batch batch("an expansion");
    UnlockExpansion();
    money::Spend(static_cast<float>(Price), Spending::Expansion);
    batch.Commit();
    return;
  }
  // A player short of both level and cash gets only the level toast.
  if (level < static_cast<float>(LevelTarget)) {
    if (computer) SetActive(computer->levelReachToast.get(), true);
    // The name must match a string tested in OnInvoke, or the toast is not hidden.
    Invoke("LevelReachToastOff", 1.5);
  } else {
    if (computer) SetActive(computer->notEnoughMoneyToast.get(), true);
    if (ToviController* c = ToviController::instance.get()) {
      c->PlusBtnCashDirectPressed();
      c->PlusBtnCashPressed();
    }
    Invoke("NotEnoughMoneyToastOff", 1.5);
  }
}

void ToviCustomize::UnlockExpansion() {
  ToviController* controller = ToviController::instance.get();
  // The colour editor only switches views; without an Expand flag as well, no key is saved for it.
  if (IsColorize) {
    if (controller)
      if (ToviUI* ui = controller->gameObject()->GetComponent<ToviUI>()) SetActive(ui->PanelColorize.get(), true);
    if (ComputerController) ComputerController->gameObject()->SetActive(false);
    SetActive(PlayerContainer.get(), false);
    SetActive(CustomizePage.get(), false);
  }
  const bool flags[8] = {ExpandOne,  ExpandTwo, ExpandThree, ExpandFour,
                         ExpandFive, ExpandSix, ExpandSeven, ExpandEight};
  for (int i = 0; i < 8; ++i) {
    // There is no break after a match: each flag that is set is saved, unlike in ExpansionNumber.
    if (!flags[i]) continue;
    ToviBackend::SaveData(kKeys[i], "done", DataType::stringV);
    if (controller) controller->UpdateBoxsRoom();
    ShowOwned();
  }
  // The flag is tested for 0 and then set to 1, so this objective is not shown again on a later
  // call.
  if (ExpandOne && computerhooks::ObjectiveFlag("PurchaseNewExpansion") == 0) {
    computerhooks::SetObjectiveFlag("PurchaseNewExpansion", 1);
    computerhooks::ShowObjective("BuyMoreProducts");
  }
}

void ToviCustomize::LevelReachToastOff() {
  if (ComputerController) SetActive(ComputerController->levelReachToast.get(), false);
}

void ToviCustomize::NotEnoughMoneyToastOff() {
  if (ComputerController) SetActive(ComputerController->notEnoughMoneyToast.get(), false);
}

bool ToviCustomize::OnInvoke(std::string_view method) {
  if (method == "LevelReachToastOff") {
    LevelReachToastOff();
    return true;
  }
  if (method == "NotEnoughMoneyToastOff") {
    NotEnoughMoneyToastOff();
    return true;
  }
  return engine::Behaviour::OnInvoke(method);
}

/*
 * Checks a licence purchase against store level and cash, records it as a flag in the preference
 * store and updates the entry on screen. Start shows what the store says is owned and fills the
 * entries from licenseDatas; PerformAction sells or refuses, and a delayed ToastOff takes the
 * refusal message down. One index links an entry, its data and its stored flag, so reordering
 * either list changes which licences saved flags refer to.
 */
#include "game/computer/LicenseManager.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/computer/ComputerController.h"
#include "game/computer/ComputerHooks.h"
#include "game/computer/Lisence.h"
#include "game/core/Notices.h"
#include "game/core/NumberFormat.h"
#include "game/core/ToviBackend.h"
#include "game/core/ToviController.h"
#include "game/core/ToviRef.h"
#include "game/progress/Money.h"
#include "game/settings/ToviAudioManager.h"

using Tovimont::DataType;
using Tovimont::ToviBackend;

void LicenseManager::Awake() {
  if (!instance) instance = this;
}

void LicenseManager::OnDestroy() {
  // A second manager that never became the instance must not clear the first one's registration.
  if (instance.get() == this) instance = nullptr;
}

void LicenseManager::Start() {
  auto& store = engine::PreferenceStore::Instance();
  for (std::size_t a = 0; a < licenses.size(); ++a)
    if (licenses[a] && store.GetInt(ToviRef::LicenseFlag(static_cast<int>(a)), 0) == 1) licenses[a]->ShowOwned();
  store.SetInt(ToviRef::LicenseFlag(0), 1);
  for (std::size_t i = 0; i < licenses.size() && i < licenseDatas.size(); ++i)
    if (licenses[i])
      licenses[i]->Setdata(licenseDatas[i].licenseUnlockNumber, licenseDatas[i].licensePrice,
                           licenseDatas[i].licenseId);
}

void LicenseManager::PerformAction(int id) {
  ToviAudioManager::Play(&ToviAudioManager::clickSoundNew);
  if (id < 0 || id >= static_cast<int>(licenseDatas.size())) return;
  const game::LicenseData& data = licenseDatas[static_cast<std::size_t>(id)];
  const float level = ToviBackend::GetValueFromFloat(ToviRef::StoreLevel);
  const float cash = money::Cash();
  auto& store = engine::PreferenceStore::Instance();
  ToviController* controller = ToviController::instance.get();
  ComputerController* computer = computerController.get();
  // Both limits are inclusive: level 3 with cash 50 buys a licence that needs level 3 and costs
  // 50.
  if (level >= static_cast<float>(data.licenseUnlockNumber) && cash >= data.licensePrice) {
    // A licence already owned ends here, before the payment, so a repeated press costs nothing.
    if (store.GetInt(ToviRef::LicenseFlag(id), 0) != 0) return;
    // Flag and payment belong to one batch, so the store does not end up with the one but not the
    // other.
    engine::PreferenceStore::Batch batch(store, "a licence");
    store.SetInt(ToviRef::LicenseFlag(id), 1);
    money::Spend(data.licensePrice, Spending::Licence);
    batch.Commit();
    if (computer) computer->UpdateItemsLock();
    if (id < static_cast<int>(licenses.size()) && licenses[static_cast<std::size_t>(id)])
      licenses[static_cast<std::size_t>(id)]->ShowOwned();
    ToviAudioManager::Play(&ToviAudioManager::paymentCompleteAudioSource);
    if (computerhooks::ObjectiveFlag("PurchaseNewProductLicense") == 0) {
      computerhooks::SetObjectiveFlag("PurchaseNewProductLicense", 1);
      computerhooks::ShowObjective("Perform12CheckOuts");
    }
    return;
  }
  // Level is tested before cash: a player short of both is told about the level alone.
  if (level < static_cast<float>(data.licenseUnlockNumber)) {
    notices::Post({"Store Level Does Not Meet!" + FormatIntText(data.licenseUnlockNumber)});
    toastShown_ = computer ? computer->levelReachToast : engine::Ref<engine::GameObject>();
  } else {
    if (controller) {
      notices::Post({"Not Enough Cash!"});
      controller->PlusBtnCashDirectPressed();
      controller->PlusBtnCashPressed();
    }
    toastShown_ = computer ? computer->notEnoughMoneyToast : engine::Ref<engine::GameObject>();
  }
  if (toastShown_) toastShown_->SetActive(true);
  // The call comes back by name through OnInvoke, so this text must match the one compared there.
  Invoke("ToastOff", 1.5);
}

bool LicenseManager::OnInvoke(std::string_view method) {
  if (method == "ToastOff") {
    ToastOff();
    return true;
  }
  return engine::Behaviour::OnInvoke(method);
}

void LicenseManager::ToastOff() {
  if (toastShown_) toastShown_->SetActive(false);
}

// The player's side of the checkout: stepping behind the counter and out, and scanning a tapped
// product. The payment itself is the checkout's (game/customers/CheckoutPayment).

#include "engine/physics/CharacterController.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/core/Interstitials.h"
#include "game/core/ToviController.h"
#include "game/core/ToviUI.h"
#include "game/customers/CashRegister.h"
#include "game/customers/CheckoutPayment.h"
#include "game/player/BooleanManager.h"
#include "game/player/ToviCharacter.h"
#include "game/player/ToviLinker.h"
#include "game/progress/TutorialManager.h"
#include "game/progress/TutorialState.h"
#include "game/remoteconfig/MyRemoteConfigManager.h"
#include "game/settings/ToviAudioManager.h"
#include "game/stock/ItemInfo.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}

// Finds the linker on the controller's own game object. The result is null when there is no
// controller or no such component, so callers test it.
ToviLinker* Linker(ToviController* c) { return c ? c->gameObject()->GetComponent<ToviLinker>() : nullptr; }

void ShowButton(const engine::Ref<engine::Button>& b, bool on) {
  if (b) b->gameObject()->SetActive(on);
}

// The computer cannot be aimed at from behind the counter.
void ComputerVolume(ToviController* c, bool on) {
  // GetChild(0) below needs at least one child, so an empty parent ends here.
  if (!c || !c->computerObjectParent || c->computerObjectParent->transform()->childCount() == 0) return;
  // Only the collider of the first child is switched; the object itself stays active.
  if (auto* col = c->computerObjectParent->transform()->GetChild(0)->gameObject()->GetComponent<engine::Collider>())
    col->SetEnabled(on);
}

}  // namespace

// Without CashData only the interstitial request and the click sound happen. With a box in hand
// the method stops before the locks, the leave button and the camera turn.
void ToviCharacter::EnterCashCounter() {
  const MyRemoteConfigManager* remote = MyRemoteConfigManager::Instance.get();
  // When there is no remote config instance the condition is false.
  BreakInterstitial(remote && remote->EnterCashCounterValue, "Interstitial_Show_EnterCashCounter");
  ToviAudioManager::Play(&ToviAudioManager::clickSoundNew);
  if (!CashData) return;
  if (_ToviController && _ToviController->shopSignGameObject) _ToviController->shopSignGameObject->SetActive(false);
  counterCheck = true;
  // Runs on the first entry only: the flag goes from 0 to 1 here, even with no TutorialManager to
  // show the next step, and later entries skip the block.
  if (TutorialFlag(TutorialState::GoCashCounter) == 0) {
    SetTutorialFlag(TutorialState::GoCashCounter, 1);
    if (TutorialManager::instance) TutorialManager::instance->ShowTutorial(TutorialState::CheckOut);
  }
  if (_ToviController) _ToviController->UpdateCheckout();
  if (_ToviController && _ToviController->hitCashCounterObject) _ToviController->hitCashCounterObject->SetActive(false);
  if (BOOL && (BOOL->IsHoldingBox || BOOL->IsHoldingBigBox)) return;
  ToviLinker* linker = Linker(_ToviController.get());
  // The visible leave button marks a player already at the counter, so a repeated call neither
  // sends the entry event again nor turns the camera a second time.
  const bool leaveShown = linker && linker->LeaveCash && linker->LeaveCash->gameObject()->activeSelf();
  if (!leaveShown) {
    ComputerVolume(_ToviController.get(), false);
    AnalyticsManager::TriggerFirebaseEvent("CashCounterEntered");
    CashData->IsLocked = true;
    if (BOOL) BOOL->IsLocked = true;
    if (linker && linker->LeaveCash) {
      // While the CheckOut flag is 0 the button stays hidden and this block can run again.
      // Clearing first keeps a single listener; two would count one press as two leaves.
      linker->LeaveCash->onClick.RemoveAllListeners();
      const engine::Ref<ToviCharacter> self(this);
      linker->LeaveCash->onClick.AddListener([self] {
        if (self) self->OnLeaveCashCounterPressed();
      });
      // Until the CheckOut flag is set there is no button to leave with, which holds a new player
      // at the counter for that tutorial step.
      ShowButton(linker->LeaveCash, TutorialFlag(TutorialState::CheckOut) != 0);
    }
    if (CameraTransform && CashData->CameraReference) {
      // Look along the counter towards the customers.
      const glm::vec3 fwd = CashData->CameraReference->forward();
      // Dropping y levels the view whatever the pitch of the reference, and normalising restores
      // unit length: (0.6, -0.8, 0) becomes (0.6, 0, 0), then (1, 0, 0). The reference must not
      // point straight up or down, as a zero vector has no direction.
      CameraTransform->SetRotation(engine::LookRotation(glm::normalize(glm::vec3(fwd.x, 0.f, fwd.z))));
    }
    if (_ToviController)
      if (auto* ui = _ToviController->gameObject()->GetComponent<ToviUI>()) Show(ui->PanelController, false);
  }
  // Also reached when the leave button was already showing, so the eraser is put away on that path
  // too.
  if (BOOL) BOOL->IsEraser = false;
  if (Eraser) Eraser->gameObject()->SetActive(false);
}

// The leave button's handler. It restores the computer's collider and the counter object, which
// LeaveCashCounter does not touch, then leaves the locks, the stick and the button to that method.
void ToviCharacter::OnLeaveCashCounterPressed() {
  if (TutorialFlag(TutorialState::leaveCashCounter) == 0) {
    SetTutorialFlag(TutorialState::leaveCashCounter, 1);
    if (TutorialManager::instance) TutorialManager::instance->ShowTutorial(TutorialState::InteractComputer);
  }
  ComputerVolume(_ToviController.get(), true);
  if (_ToviController && _ToviController->hitCashCounterObject) _ToviController->hitCashCounterObject->SetActive(true);
  AnalyticsManager::TriggerFirebaseEvent("CashCounterLeave");
  // Counted before the comparison, so the present leave is included: with a threshold of 4, leaves
  // one to three pass without a break and the fourth asks for one.
  ++leaveTimes;
  // From the fourth leave of a visit on, every leave is a break for an interstitial.
  if (leaveTimes >= timesStampsToWatchAds) BreakInterstitial(true, nullptr);
  LeaveCashCounter();
}

// Releases both locks that EnterCashCounter took and brings back the shop sign and the stick. A
// caller that skips OnLeaveCashCounterPressed must restore the computer's collider and the counter
// object itself.
void ToviCharacter::LeaveCashCounter() {
  counterCheck = false;
  if (_ToviController && _ToviController->shopSignGameObject) _ToviController->shopSignGameObject->SetActive(true);
  if (CashData) CashData->IsLocked = false;
  if (BOOL) BOOL->IsLocked = false;
  if (STINGCONTROLLER) {
    // The eraser comes back in hand when it was in use before.
  }
  if (_ToviController)
    if (auto* ui = _ToviController->gameObject()->GetComponent<ToviUI>()) Show(ui->PanelController, true);
  if (_Controller) _Controller->SetEnabled(true);
  // The linker may be null, so it is tested before its member is read; the empty Ref used instead
  // makes ShowButton do nothing.
  ShowButton(Linker(_ToviController.get()) ? Linker(_ToviController.get())->LeaveCash : engine::Ref<engine::Button>(),
             false);
}

// Scans only while IsLocked is set, which EnterCashCounter does and LeaveCashCounter undoes, and
// while IsBusyWithItems holds.
void ToviCharacter::InteractWithItem(engine::GameObject* item) {
  // Comes before the checks, so the hand disappears even when the tap is then rejected.
  if (itemHand) itemHand->SetActive(false);
  if (!item || !BOOL || !BOOL->IsBusyWithItems || !BOOL->IsLocked) return;
  if (BOOL->IsCheckingMethode) return;
  // A tapped object without ItemInfo is ignored.
  if (auto* info = item->GetComponent<ItemInfo>()) {
    AnalyticsManager::TriggerFirebaseEvent("ItemScanned");
    if (CashData) CashData->MoveItemToScan(info);
  }
}

// ---------------------------------------------------------------------------------------------
// The payment (game/customers/CheckoutPayment)

void ToviCharacter::InteractWithCard(engine::GameObject* card) { CheckoutPayment(*this).CardTapped(card); }
// Each of these forwards builds a CheckoutPayment around the player that lasts for one call, so
// whatever must survive from one tap to the next cannot be a plain member of that temporary.
void ToviCharacter::InteractWithCash(engine::GameObject* cash) { CheckoutPayment(*this).CashTapped(cash); }
void ToviCharacter::TakeCardPayment() { CheckoutPayment(*this).OpenTerminal(); }
void ToviCharacter::TakeAction_Cash() { CheckoutPayment(*this).OpenDrawer(); }
void ToviCharacter::Input(std::string_view value) { CheckoutPayment(*this).Key(value); }
void ToviCharacter::Resetvalue() { CheckoutPayment(*this).Delete(); }
void ToviCharacter::CheckCardAmount() { CheckoutPayment(*this).Check(); }
void ToviCharacter::AddValue(float value) { CheckoutPayment(*this).Give(value); }
void ToviCharacter::UndoLastAction() { CheckoutPayment(*this).Undo(); }
void ToviCharacter::OkBtnPressed() { CheckoutPayment(*this).Ok(); }
void ToviCharacter::WrongValueToast() { CheckoutPayment(*this).HideWrongValue(); }

// The player's side of the checkout: stepping behind the counter and out, scanning a tapped
// product, and taking the payment on the card terminal or from the cash drawer.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/core/Interstitials.h"
#include "game/core/ToviController.h"
#include "game/core/ToviRef.h"
#include "game/core/ToviUI.h"
#include "game/customers/CashRegister.h"
#include "game/customers/NPC.h"
#include "game/player/BooleanManager.h"
#include "game/player/CashNote.h"
#include "game/player/ToviCharacter.h"
#include "game/player/ToviLinker.h"
#include "game/progress/Money.h"
#include "game/progress/TutorialManager.h"
#include "game/progress/TutorialState.h"
#include "game/remoteconfig/MyRemoteConfigManager.h"
#include "game/settings/ToviAudioManager.h"
#include "game/stock/ItemInfo.h"

namespace {

std::string Fixed2(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  return buf;
}

bool PrintEqual(float a, float b) { return Fixed2(a) == Fixed2(b); }

bool Approximately(float a, float b) {
  return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.f * FLT_TRUE_MIN);
}

// A number in the C locale, the whole text; false for anything else.
bool ParseAmount(const std::string& text, float* out) {
  if (text.empty()) return false;
  const char* s = text.c_str();
  char* end = nullptr;
  const double v = std::strtod(s, &end);
  if (end == s || *end != '\0' || !std::isfinite(v)) return false;
  *out = static_cast<float>(v);
  return true;
}

void Show(const engine::Ref<engine::GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
void ShowText(const engine::Ref<engine::Text>& t, bool on) {
  if (t) t->gameObject()->SetActive(on);
}

NPC* Served(CashRegister* reg) { return reg ? reg->Serving() : nullptr; }

using Sound = ToviAudioManager::Source ToviAudioManager::*;
void Play(Sound s) { ToviAudioManager::Play(s); }

// The customer nods or shakes its head, with its own voice.
void SayYes(NPC* npc) {
  if (!npc) return;
  npc->PlayAnim("HeadYes");
  npc->Voice(&ToviAudioManager::maleHeadYesAudioSource, &ToviAudioManager::femaleHeadYesAudioSource);
}
void SayNo(NPC* npc) {
  if (!npc) return;
  npc->PlayAnim("HeadNo");
  npc->Voice(&ToviAudioManager::maleSayNoAudioSource, &ToviAudioManager::femaleSayNoAudioSource);
}

ToviLinker* Linker(ToviController* c) { return c ? c->gameObject()->GetComponent<ToviLinker>() : nullptr; }

void ShowButton(const engine::Ref<engine::Button>& b, bool on) {
  if (b) b->gameObject()->SetActive(on);
}

// The computer cannot be aimed at from behind the counter.
void ComputerVolume(ToviController* c, bool on) {
  if (!c || !c->computerObjectParent || c->computerObjectParent->transform()->childCount() == 0) return;
  if (auto* col = c->computerObjectParent->transform()->GetChild(0)->gameObject()->GetComponent<engine::Collider>())
    col->SetEnabled(on);
}

}  // namespace

void ToviCharacter::EnterCashCounter() {
  const MyRemoteConfigManager* remote = MyRemoteConfigManager::Instance.get();
  BreakInterstitial(remote && remote->EnterCashCounterValue, "Interstitial_Show_EnterCashCounter");
  ToviAudioManager::Play(&ToviAudioManager::clickSoundNew);
  if (!CashData) return;
  if (_ToviController && _ToviController->shopSignGameObject) _ToviController->shopSignGameObject->SetActive(false);
  counterCheck = true;
  if (TutorialFlag(TutorialState::GoCashCounter) == 0) {
    SetTutorialFlag(TutorialState::GoCashCounter, 1);
    if (TutorialManager::instance) TutorialManager::instance->ShowTutorial(TutorialState::CheckOut);
  }
  if (_ToviController) _ToviController->UpdateCheckout();
  if (_ToviController && _ToviController->hitCashCounterObject) _ToviController->hitCashCounterObject->SetActive(false);
  if (BOOL && (BOOL->IsHoldingBox || BOOL->IsHoldingBigBox)) return;
  ToviLinker* linker = Linker(_ToviController.get());
  const bool leaveShown = linker && linker->LeaveCash && linker->LeaveCash->gameObject()->activeSelf();
  if (!leaveShown) {
    ComputerVolume(_ToviController.get(), false);
    AnalyticsManager::TriggerFirebaseEvent("CashCounterEntered");
    CashData->IsLocked = true;
    if (BOOL) BOOL->IsLocked = true;
    if (linker && linker->LeaveCash) {
      linker->LeaveCash->onClick.RemoveAllListeners();
      const engine::Ref<ToviCharacter> self(this);
      linker->LeaveCash->onClick.AddListener([self] {
        if (self) self->OnLeaveCashCounterPressed();
      });
      ShowButton(linker->LeaveCash, TutorialFlag(TutorialState::CheckOut) != 0);
    }
    if (CameraTransform && CashData->CameraReference) {
      // Look along the counter towards the customers.
      const glm::vec3 fwd = CashData->CameraReference->forward();
      CameraTransform->SetRotation(engine::LookRotation(glm::normalize(glm::vec3(fwd.x, 0.f, fwd.z))));
    }
    if (_ToviController)
      if (auto* ui = _ToviController->gameObject()->GetComponent<ToviUI>()) Show(ui->PanelController, false);
  }
  if (BOOL) BOOL->IsEraser = false;
  if (Eraser) Eraser->gameObject()->SetActive(false);
}

void ToviCharacter::OnLeaveCashCounterPressed() {
  if (TutorialFlag(TutorialState::leaveCashCounter) == 0) {
    SetTutorialFlag(TutorialState::leaveCashCounter, 1);
    if (TutorialManager::instance) TutorialManager::instance->ShowTutorial(TutorialState::InteractComputer);
  }
  ComputerVolume(_ToviController.get(), true);
  if (_ToviController && _ToviController->hitCashCounterObject) _ToviController->hitCashCounterObject->SetActive(true);
  AnalyticsManager::TriggerFirebaseEvent("CashCounterLeave");
  ++leaveTimes;
  // From the fourth leave of a visit on, every leave is a break for an interstitial.
  if (leaveTimes >= timesStampsToWatchAds) BreakInterstitial(true, nullptr);
  LeaveCashCounter();
}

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
  ShowButton(Linker(_ToviController.get()) ? Linker(_ToviController.get())->LeaveCash : engine::Ref<engine::Button>(),
             false);
}

void ToviCharacter::InteractWithItem(engine::GameObject* item) {
  if (itemHand) itemHand->SetActive(false);
  if (!item || !BOOL || !BOOL->IsBusyWithItems || !BOOL->IsLocked) return;
  if (BOOL->IsCheckingMethode) return;
  if (auto* info = item->GetComponent<ItemInfo>()) {
    AnalyticsManager::TriggerFirebaseEvent("ItemScanned");
    if (CashData) CashData->MoveItemToScan(info);
  }
}

void ToviCharacter::CameraToPaymentView() {
  if (CameraTransform) {
    PositionCamera = CameraTransform->localPosition();
    RotationCamera = CameraTransform->localEulerAngles();
  }
  if (BOOL) BOOL->IsMoveCameraForPay = true;
  StartCoroutine(ResetCameraPosition(true));
  if (_ToviController) {
    if (auto* ui = _ToviController->gameObject()->GetComponent<ToviUI>()) Show(ui->PanelController, false);
    if (ToviLinker* l = Linker(_ToviController.get())) {
      ShowButton(l->LeaveCash, false);
      ShowButton(l->BtnInteract, false);
    }
  }
}

void ToviCharacter::ClosePayment() {
  NPC* npc = Served(CashData.get());
  if (CashData && npc) CashData->removeClient(npc);
  StartCoroutine(ResetCameraPosition(false));
  if (ToviLinker* l = Linker(_ToviController.get())) {
    if (engine::PreferenceStore::Instance().GetInt("totalCheckOuts", 0) > 2) ShowButton(l->LeaveCash, true);
    ShowButton(l->BtnInteract, true);
  }
  if (BOOL) BOOL->IsMoveCameraForPay = false;
}

void ToviCharacter::InteractWithCard(engine::GameObject* card) {
  if (!card || !BOOL || !BOOL->IsBusyWithItems || !BOOL->IsLocked || !BOOL->IsCheckingMethode) return;
  NPC* npc = Served(CashData.get());
  if (!npc || npc->Mode != ModePayement::MasterCard) return;
  Play(&ToviAudioManager::cardUiBtnAudioSource);
  if (cardHand) cardHand->SetActive(false);
  AnalyticsManager::TriggerFirebaseEvent("CardReceived");
  Show(myCanvas, true);
  TakeCardPayment();
}

void ToviCharacter::TakeCardPayment() {
  if (!CashData) return;
  ShowText(CashData->customerChange, false);
  ShowText(CashData->customerReciving, false);
  ShowText(CashData->givingText, false);
  ShowText(CashData->guideText, true);
  NPC* npc = Served(CashData.get());
  if (npc && npc->Bankcard && _ToviController && _ToviController->flyingCardPos) {
    engine::Ref<engine::Transform> card(npc->Bankcard.get());
    engine::Ref<engine::Transform> pos(_ToviController->flyingCardPos.get());
    engine::Tween::Jump(card.get(), pos->position(), 0.1f, 1, 0.2f).OnComplete([card, pos] {
      if (!card || !pos) return;
      card->SetParent(pos.get(), true);
      card->SetLocalRotation(glm::quat(1, 0, 0, 0));
    });
  }
  if (npc && !animStrings.empty())
    npc->PlayAnim(
        animStrings[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(animStrings.size())))]);
  inputValues.clear();
  value1.clear();
  if (inputText) inputText->text = "";
  CameraToPaymentView();
}

void ToviCharacter::Input(std::string_view value) {
  Play(&ToviAudioManager::cardUiBtnAudioSource);
  std::string shown = inputText ? inputText->text : value1;
  if (shown == "0") shown.clear();
  if (value == "." && shown.find('.') != std::string::npos) return;
  // A display long enough for any price; more digits are ignored.
  if (shown.size() >= 12) return;
  inputValues.emplace_back(value);
  shown += value;
  if (inputText) inputText->text = shown;
  value1 = shown;
}

void ToviCharacter::Resetvalue() {
  Play(&ToviAudioManager::clickSoundNew);
  std::string shown = inputText ? inputText->text : value1;
  if (!shown.empty()) shown.pop_back();
  if (!inputValues.empty()) inputValues.pop_back();
  if (shown.empty()) shown = "0";
  if (inputText) inputText->text = shown;
  value1 = shown;
}

void ToviCharacter::CheckCardAmount() {
  if (!CashData || !CashData->PriceTotal || CashData->PriceTotal->text.empty()) {
    engine::Log::Info("priceTotal is empty or null");
    return;
  }
  // The payment goes through a second later; pressing the key again meanwhile must not pay twice.
  if (cardAccepted_) return;
  std::string dueText = CashData->PriceTotal->text;
  dueText.pop_back();
  float typed = 0.f, due = 0.f;
  NPC* npc = Served(CashData.get());
  if (ParseAmount(value1, &typed) && ParseAmount(dueText, &due) && Approximately(typed, due)) {
    cardAccepted_ = true;
    Play(&ToviAudioManager::paymentCompleteAudioSource);
    SayYes(npc);
    StartCoroutine(DelayForHeadYes(due));
    return;
  }
  ShowWrongValue();
  SayNo(npc);
}

engine::Coroutine ToviCharacter::DelayForHeadYes(float due) {
  co_await engine::Wait(1.0);
  const NPC* paying = Served(CashData.get());
  const double cost = paying ? paying->saleCost : 0.0;
  const std::vector<std::string> units = paying ? paying->saleUnits : std::vector<std::string>{};
  ClosePayment();
  Show(myCanvas, false);
  if (inputText) inputText->text = "";
  value1.clear();
  inputValues.clear();
  money::Sale(due, cost, units);
  cardAccepted_ = false;
}

void ToviCharacter::InteractWithCash(engine::GameObject* cash) {
  if (!cash || !BOOL || !BOOL->IsBusyWithItems || !BOOL->IsLocked || !BOOL->IsCheckingMethode) return;
  NPC* npc = Served(CashData.get());
  if (!npc || npc->Mode != ModePayement::Cash) return;
  Play(&ToviAudioManager::cashRegisterAudioSource);
  if (cardHand) cardHand->SetActive(false);
  AnalyticsManager::TriggerFirebaseEvent("CashReceived");
  Show(cashUiCanvas, true);
  TakeAction_Cash();
}

void ToviCharacter::TakeAction_Cash() {
  if (!CashData) return;
  ShowText(CashData->customerReciving, true);
  ShowText(CashData->customerChange, true);
  ShowText(CashData->givingText, true);
  ShowText(CashData->PriceTotal, true);
  ShowText(CashData->guideText, false);
  NPC* npc = Served(CashData.get());
  if (npc && !animStrings.empty())
    npc->PlayAnim(
        animStrings[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(animStrings.size())))]);
  if (!CashData->PriceTotal || CashData->PriceTotal->text.empty()) return;
  std::string dueText = CashData->PriceTotal->text;
  dueText.pop_back();
  float due = 0.f;
  if (!ParseAmount(dueText, &due)) return;
  const CashNote note = DrawCustomerNote(due, customerValues);
  customerNote = note.value;
  changeGivebackToCustomer = note.value - due;
  if (npc) {
    if (npc->Bankcard) npc->Bankcard->gameObject()->SetActive(false);
    if (npc->CashHandy) npc->CashHandy->gameObject()->SetActive(false);
  }
  if (CashData->customerReciving) CashData->customerReciving->text = "$" + std::to_string(static_cast<int>(note.value));
  if (CashData->customerChange) CashData->customerChange->text = "$" + Fixed2(changeGivebackToCustomer);
  totalValue = 0.f;
  valueStack.clear();
  cashStack.clear();
  RefreshEnteredAmount();
  CameraToPaymentView();
}

void ToviCharacter::RefreshEnteredAmount() {
  if (totalValue < 0.009f) totalValue = 0.f;
  if (EnteredAmount) {
    EnteredAmount->text = "$" + Fixed2(totalValue);
    EnteredAmount->color =
        PrintEqual(totalValue, changeGivebackToCustomer) ? glm::vec4(0, 1, 0, 1) : glm::vec4(1, 0, 0, 1);
  }
}

void ToviCharacter::AddValue(float value) {
  Play(value < 1.f ? &ToviAudioManager::cashCentAudioSource : &ToviAudioManager::moneyPaperAudioSource);
  engine::GameObject* money = nullptr;
  if (_ToviController) {
    const bool coin = value < 1.f;
    engine::GameObject* tmpl = coin ? _ToviController->oneCentPrefab.get() : _ToviController->cash1DollorPrefab.get();
    engine::Transform* dest = _ToviController->userCashPos.get();
    if (coin && !_ToviController->userCoinsRandomPositions.empty())
      dest = _ToviController
                 ->userCoinsRandomPositions[static_cast<std::size_t>(
                     engine::Random::Range(0, static_cast<int>(_ToviController->userCoinsRandomPositions.size())))]
                 .get();
    if (tmpl && dest) {
      money = engine::Instantiate(tmpl, transform()->position(), glm::quat(1, 0, 0, 0));
      money->name = (coin ? "Coin " : "Note ") + Fixed2(value);
      // Each denomination has its own face colour.
      static const glm::vec4 kNoteFaces[] = {{0.6f, 0.8f, 0.55f, 1},
                                             {0.55f, 0.7f, 0.9f, 1},
                                             {0.95f, 0.75f, 0.45f, 1},
                                             {0.75f, 0.6f, 0.85f, 1},
                                             {0.9f, 0.55f, 0.5f, 1}};
      static const glm::vec4 kCoinFaces[] = {{0.75f, 0.45f, 0.25f, 1},
                                             {0.78f, 0.78f, 0.8f, 1},
                                             {0.82f, 0.82f, 0.85f, 1},
                                             {0.86f, 0.86f, 0.88f, 1},
                                             {0.9f, 0.78f, 0.4f, 1}};
      const float noteValues[] = {1.f, 5.f, 10.f, 20.f, 50.f};
      const float coinValues[] = {0.01f, 0.05f, 0.1f, 0.25f, 0.5f};
      int face = 0;
      for (int i = 0; i < 5; ++i)
        if (std::fabs((coin ? coinValues[i] : noteValues[i]) - value) < 1e-4f) face = i;
      if (money->transform()->childCount() > 0)
        if (auto* r = money->transform()->GetChild(0)->gameObject()->GetComponent<engine::MeshRenderer>())
          r->material.color = coin ? kCoinFaces[face] : kNoteFaces[face];
      engine::Tween::Jump(money->transform(), dest->position(), 0.5f, 1, 0.5f);
      engine::Tween::Rotate(money->transform(), glm::vec3(0.f, engine::Random::Range(0.f, 360.f), 0.f), 0.5f);
    }
  }
  selectedCashForStack = money;
  valueStack.push_back(value);
  cashStack.emplace_back(money);
  totalValue += value;
  RefreshEnteredAmount();
}

void ToviCharacter::UndoLastAction() {
  Play(&ToviAudioManager::clickSoundNew);
  if (valueStack.empty()) return;
  const float value = valueStack.back();
  valueStack.pop_back();
  engine::Ref<engine::GameObject> money = cashStack.empty() ? engine::Ref<engine::GameObject>() : cashStack.back();
  if (!cashStack.empty()) cashStack.pop_back();
  if (money) {
    engine::Ref<engine::GameObject> m = money;
    engine::Tween::Jump(money->transform(), transform()->position(), 0.5f, 1, 0.5f).OnComplete([m] {
      if (m) engine::Destroy(m.get());
    });
  }
  totalValue -= value;
  RefreshEnteredAmount();
}

void ToviCharacter::OkBtnPressed() {
  NPC* npc = Served(CashData.get());
  if (PrintEqual(totalValue, changeGivebackToCustomer)) {
    if (npc && Fixed2(changeGivebackToCustomer) != "0.00") npc->PlayAnim("PickupCash");
    StartCoroutine(CashAcceptance());
    return;
  }
  ShowWrongValue();
  SayNo(npc);
  AnalyticsManager::TriggerFirebaseEvent("WrongPriceEntered");
}

engine::Coroutine ToviCharacter::CashAcceptance() {
  co_await engine::Wait(0.5);
  SayYes(Served(CashData.get()));
  for (auto& m : cashStack)
    if (m) engine::Destroy(m.get());
  co_await engine::Wait(0.5);
  AnalyticsManager::TriggerFirebaseEvent("CorrectPriceEntered");
  ClosePayment();
  Show(cashUiCanvas, false);
  totalValue = 0.f;
  if (EnteredAmount) EnteredAmount->text = "";
  valueStack.clear();
  cashStack.clear();
  customerNote = 0.f;
  if (CashData) {
    if (CashData->customerReciving) CashData->customerReciving->text = "";
    if (CashData->customerChange) CashData->customerChange->text = "";
  }
  Play(&ToviAudioManager::paymentCompleteAudioSource);
  if (_ToviController) {
    _ToviController->UpdateCash();
    _ToviController->UpdateEnergy();
  }
}

void ToviCharacter::ShowWrongValue() {
  Play(&ToviAudioManager::errorWrongValueAudioSource);
  if (_ToviController && _ToviController->wrongValueEnteredToast) {
    _ToviController->wrongValueEnteredToast->SetActive(true);
    StartCoroutine(HideToastLater());
  }
}

engine::Coroutine ToviCharacter::HideToastLater() {
  co_await engine::Wait(1.5);
  WrongValueToast();
}

void ToviCharacter::WrongValueToast() {
  if (_ToviController && _ToviController->wrongValueEnteredToast)
    _ToviController->wrongValueEnteredToast->SetActive(false);
}

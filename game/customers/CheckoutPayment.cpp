/*
 * Takes the served customer's payment at the counter, by card or in cash, working on the state
 * kept in the player object behind `p_`. A tap on the card or the cash checks the register flags
 * and the customer's payment mode, then opens the terminal or the drawer, which resets the entry
 * and moves the camera to the payment view. Keys build up a typed amount, while notes and coins
 * build up a sum of change. A right answer starts a short coroutine that closes the payment and
 * clears the entry; a wrong one shows a toast and the customer shakes its head. Closing releases
 * the customer from the register, so whatever is needed from it must be read before that.
 */
#include "game/customers/CheckoutPayment.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/core/ToviController.h"
#include "game/core/ToviUI.h"
#include "game/customers/CashRegister.h"
#include "game/customers/NPC.h"
#include "game/player/BooleanManager.h"
#include "game/player/CashNote.h"
#include "game/player/ToviCharacter.h"
#include "game/player/ToviLinker.h"
#include "game/progress/Money.h"
#include "game/settings/ToviAudioManager.h"

namespace {

// The longest float prints as 43 characters here (sign, 39 digits, point and two decimals), so the
// buffer can't cut an amount short.
std::string Fixed2(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  return buf;
}

// Compares amounts as the player sees them, to the cent. Sums of notes and coins pick up float
// error, so 7.4999995 and 7.5 must count as equal; both print "7.50".
bool PrintEqual(float a, float b) { return Fixed2(a) == Fixed2(b); }

// The tolerance grows with the amount: around 12.50 it is about 0.0000125, so a price one cent off
// is still refused. The tiny floor is there for two zeros, where a purely relative test would ask
// whether 0 < 0 and fail.
bool Approximately(float a, float b) {
  return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.f * FLT_TRUE_MIN);
}

void Show(const engine::Ref<engine::GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
void ShowText(const engine::Ref<engine::Text>& t, bool on) {
  if (t) t->gameObject()->SetActive(on);
}
void ShowButton(const engine::Ref<engine::Button>& b, bool on) {
  if (b) b->gameObject()->SetActive(on);
}

NPC* Served(CashRegister* reg) { return reg ? reg->Serving() : nullptr; }
ToviLinker* Linker(ToviController* c) { return c ? c->gameObject()->GetComponent<ToviLinker>() : nullptr; }

using Sound = ToviAudioManager::Source ToviAudioManager::*;
// The sound is given as a pointer to a member, so callers can name a source without holding the
// audio manager.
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

// The customer waits, one of its waiting poses drawn at random.
void Wait(ToviCharacter& p, NPC* npc) {
  // With no poses listed the customer keeps its current animation; the check also keeps the random
  // index off an empty list.
  if (npc && !p.animStrings.empty())
    npc->PlayAnim(
        p.animStrings[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(p.animStrings.size())))]);
}

// A note or a coin of the drawer, flying from the player to the counter.
engine::GameObject* ThrowMoney(ToviCharacter& p, float value) {
  // Returns null when the controller, the template or the landing place is missing. Callers must
  // accept that, since the money still counts without an object to show for it.
  ToviController* c = p._ToviController.get();
  if (!c) return nullptr;
  // Anything under one dollar is a coin. Coins land on a randomly picked coin place if there are
  // some, otherwise where the notes land.
  const bool coin = value < 1.f;
  engine::GameObject* tmpl = coin ? c->oneCentPrefab.get() : c->cash1DollorPrefab.get();
  engine::Transform* dest = c->userCashPos.get();
  if (coin && !c->userCoinsRandomPositions.empty())
    dest = c->userCoinsRandomPositions[static_cast<std::size_t>(engine::Random::Range(
                                           0, static_cast<int>(c->userCoinsRandomPositions.size())))]
               .get();
  if (!tmpl || !dest) return nullptr;
  engine::GameObject* money = engine::Instantiate(tmpl, p.transform()->position(), glm::quat(1, 0, 0, 0));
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
  // The tolerance is far below the smallest gap between denominations (0.04), so at most one entry
  // matches: 0.25 gives face 3 of the coins. A value not in the table keeps face 0.
  for (int i = 0; i < 5; ++i)
    if (std::fabs((coin ? coinValues[i] : noteValues[i]) - value) < 1e-4f) face = i;
  if (money->transform()->childCount() > 0)
    if (auto* r = money->transform()->GetChild(0)->gameObject()->GetComponent<engine::MeshRenderer>())
      r->material.color = coin ? kCoinFaces[face] : kNoteFaces[face];
  engine::Tween::Jump(money->transform(), dest->position(), 0.5f, 1, 0.5f);
  engine::Tween::Rotate(money->transform(), glm::vec3(0.f, engine::Random::Range(0.f, 360.f), 0.f), 0.5f);
  return money;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Opening and closing

void CheckoutPayment::CardTapped(engine::GameObject* card) {
  // The tap counts only while all three flags are set and the served customer pays by card;
  // otherwise nothing changes. CashTapped applies the same test for cash.
  const BooleanManager* flags = p_.BOOL.get();
  if (!card || !flags || !flags->IsBusyWithItems || !flags->IsLocked || !flags->IsCheckingMethode) return;
  NPC* npc = Served(p_.CashData.get());
  if (!npc || npc->Mode != ModePayement::MasterCard) return;
  Play(&ToviAudioManager::cardUiBtnAudioSource);
  if (p_.cardHand) p_.cardHand->SetActive(false);
  AnalyticsManager::TriggerFirebaseEvent("CardReceived");
  Show(p_.myCanvas, true);
  OpenTerminal();
}

void CheckoutPayment::CashTapped(engine::GameObject* cash) {
  const BooleanManager* flags = p_.BOOL.get();
  if (!cash || !flags || !flags->IsBusyWithItems || !flags->IsLocked || !flags->IsCheckingMethode) return;
  NPC* npc = Served(p_.CashData.get());
  if (!npc || npc->Mode != ModePayement::Cash) return;
  Play(&ToviAudioManager::cashRegisterAudioSource);
  if (p_.cardHand) p_.cardHand->SetActive(false);
  AnalyticsManager::TriggerFirebaseEvent("CashReceived");
  Show(p_.cashUiCanvas, true);
  OpenDrawer();
}

void CheckoutPayment::ToPaymentView() {
  // The camera's pose is stored before the move starts, while it is still the player's own view.
  if (p_.CameraTransform) {
    p_.PositionCamera = p_.CameraTransform->localPosition();
    p_.RotationCamera = p_.CameraTransform->localEulerAngles();
  }
  if (p_.BOOL) p_.BOOL->IsMoveCameraForPay = true;
  p_.StartCoroutine(p_.ResetCameraPosition(true));
  if (ToviController* c = p_._ToviController.get()) {
    if (auto* ui = c->gameObject()->GetComponent<ToviUI>()) Show(ui->PanelController, false);
    if (ToviLinker* l = Linker(c)) {
      // Leaving the counter and interacting are hidden for the length of the payment; Close brings
      // the buttons back.
      ShowButton(l->LeaveCash, false);
      ShowButton(l->BtnInteract, false);
    }
  }
}

// Shared end of both payment kinds. After removeClient the register may no longer serve this
// customer, so callers read its sale data and play its reactions first.
void CheckoutPayment::Close() {
  NPC* npc = Served(p_.CashData.get());
  if (p_.CashData && npc) p_.CashData->removeClient(npc);
  p_.StartCoroutine(p_.ResetCameraPosition(false));
  if (ToviLinker* l = Linker(p_._ToviController.get())) {
    // The leave button returns only once the stored checkout count is 3 or more; below that it
    // stays hidden after a payment.
    if (engine::PreferenceStore::Instance().GetInt("totalCheckOuts", 0) > 2) ShowButton(l->LeaveCash, true);
    ShowButton(l->BtnInteract, true);
  }
  if (p_.BOOL) p_.BOOL->IsMoveCameraForPay = false;
}

void CheckoutPayment::ShowWrongValue() {
  Play(&ToviAudioManager::errorWrongValueAudioSource);
  ToviController* c = p_._ToviController.get();
  if (c && c->wrongValueEnteredToast) {
    c->wrongValueEnteredToast->SetActive(true);
    p_.StartCoroutine(HideWrongValueLater(engine::Ref<ToviCharacter>(&p_)));
  }
}

// Holds the player by Ref and tests it after the wait, because the player can be destroyed during
// those 1.5 seconds.
engine::Coroutine CheckoutPayment::HideWrongValueLater(engine::Ref<ToviCharacter> player) {
  co_await engine::Wait(1.5);
  if (player) player->WrongValueToast();
}

void CheckoutPayment::HideWrongValue() {
  ToviController* c = p_._ToviController.get();
  if (c && c->wrongValueEnteredToast) c->wrongValueEnteredToast->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// The card terminal

void CheckoutPayment::OpenTerminal() {
  CashRegister* reg = p_.CashData.get();
  if (!reg) return;
  ShowText(reg->customerChange, false);
  ShowText(reg->customerReciving, false);
  ShowText(reg->givingText, false);
  ShowText(reg->guideText, true);
  NPC* npc = Served(reg);
  ToviController* c = p_._ToviController.get();
  if (npc && npc->Bankcard && c && c->flyingCardPos) {
    engine::Ref<engine::Transform> card(npc->Bankcard.get());
    engine::Ref<engine::Transform> pos(c->flyingCardPos.get());
    // The card may be destroyed during the 0.2 second flight, so the callback keeps Refs and tests
    // both. It attaches the card only on landing, then clears its local rotation so that it lines
    // up with the place.
    engine::Tween::Jump(card.get(), pos->position(), 0.1f, 1, 0.2f).OnComplete([card, pos] {
      if (!card || !pos) return;
      card->SetParent(pos.get(), true);
      card->SetLocalRotation(glm::quat(1, 0, 0, 0));
    });
  }
  Wait(p_, npc);
  // The typed amount lives in three places, the key list, `value1` and the display text, and they
  // have to be cleared together.
  p_.inputValues.clear();
  p_.value1.clear();
  if (p_.inputText) p_.inputText->text = "";
  ToPaymentView();
}

// Appends one key to what the display shows, or to `value1` when there is no display. A lone "0"
// is replaced, so "0" then "7" gives "7", and a second decimal point is ignored.
void CheckoutPayment::Key(std::string_view value) {
  Play(&ToviAudioManager::cardUiBtnAudioSource);
  std::string shown = p_.inputText ? p_.inputText->text : p_.value1;
  if (shown == "0") shown.clear();
  if (value == "." && shown.find('.') != std::string::npos) return;
  // A display long enough for any price; more digits are ignored.
  if (shown.size() >= 12) return;
  p_.inputValues.emplace_back(value);
  shown += value;
  if (p_.inputText) p_.inputText->text = shown;
  p_.value1 = shown;
}

void CheckoutPayment::Delete() {
  Play(&ToviAudioManager::clickSoundNew);
  std::string shown = p_.inputText ? p_.inputText->text : p_.value1;
  if (!shown.empty()) shown.pop_back();
  if (!p_.inputValues.empty()) p_.inputValues.pop_back();
  // An emptied display shows "0", which Key drops again on the next press: "7", delete, "1" reads
  // "1" and not "01".
  if (shown.empty()) shown = "0";
  if (p_.inputText) p_.inputText->text = shown;
  p_.value1 = shown;
}

// Compares the typed amount with the due one as numbers, so "12.5" pays 12.50. Text that isn't a
// number, or a register showing no amount, counts as a wrong entry; an empty total only logs and
// returns.
void CheckoutPayment::Check() {
  CashRegister* reg = p_.CashData.get();
  if (!reg || !reg->PriceTotal || reg->PriceTotal->text.empty()) {
    engine::Log::Info("priceTotal is empty or null");
    return;
  }
  // The payment goes through a second later; pressing the key again meanwhile must not pay twice.
  if (p_.cardAccepted_) return;
  float typed = 0.f;
  const std::optional<float> due = reg->AmountDue();
  NPC* npc = Served(reg);
  if (CashRegister::ParseAmount(p_.value1, &typed) && due && Approximately(typed, *due)) {
    p_.cardAccepted_ = true;
    Play(&ToviAudioManager::paymentCompleteAudioSource);
    SayYes(npc);
    // The amount is passed by value, so the sale is booked with the sum just matched, whatever the
    // register shows a second later.
    p_.StartCoroutine(CardAccepted(engine::Ref<ToviCharacter>(&p_), *due));
    return;
  }
  ShowWrongValue();
  SayNo(npc);
}

engine::Coroutine CheckoutPayment::CardAccepted(engine::Ref<ToviCharacter> player, float due) {
  co_await engine::Wait(1.0);
  if (!player) co_return;
  ToviCharacter& p = *player;
  const NPC* paying = Served(p.CashData.get());
  // Cost and units are copied out before Close, which releases the customer they belong to.
  // Without a customer the sale is booked with zero cost and no units.
  const double cost = paying ? paying->saleCost : 0.0;
  const std::vector<std::string> units = paying ? paying->saleUnits : std::vector<std::string>{};
  CheckoutPayment(p).Close();
  Show(p.myCanvas, false);
  if (p.inputText) p.inputText->text = "";
  p.value1.clear();
  p.inputValues.clear();
  money::Sale(due, cost, units);
  // Cleared last, so that Check refuses further presses until the old entry is gone and the sale
  // is booked.
  p.cardAccepted_ = false;
}

// ---------------------------------------------------------------------------------------------
// The cash drawer

void CheckoutPayment::OpenDrawer() {
  CashRegister* reg = p_.CashData.get();
  if (!reg) return;
  ShowText(reg->customerReciving, true);
  ShowText(reg->customerChange, true);
  ShowText(reg->givingText, true);
  ShowText(reg->PriceTotal, true);
  ShowText(reg->guideText, false);
  NPC* npc = Served(reg);
  Wait(p_, npc);
  const std::optional<float> due = reg->AmountDue();
  if (!due) return;
  // The customer hands over one note and the change is the note less the price: a 20 note for
  // 12.50 leaves 7.50 to give back.
  const CashNote note = DrawCustomerNote(*due, p_.customerValues);
  p_.customerNote = note.value;
  p_.changeGivebackToCustomer = note.value - *due;
  if (npc) {
    if (npc->Bankcard) npc->Bankcard->gameObject()->SetActive(false);
    if (npc->CashHandy) npc->CashHandy->gameObject()->SetActive(false);
  }
  if (reg->customerReciving) reg->customerReciving->text = "$" + std::to_string(static_cast<int>(note.value));
  if (reg->customerChange) reg->customerChange->text = "$" + Fixed2(p_.changeGivebackToCustomer);
  p_.totalValue = 0.f;
  p_.valueStack.clear();
  p_.cashStack.clear();
  // Needs the new change and the zeroed sum, as it colours the amount by comparing them. It starts
  // red, or green at once when no change is due.
  RefreshGiven();
  ToPaymentView();
}

void CheckoutPayment::RefreshGiven() {
  // Undoing coins can leave a tiny remainder such as -0.0000001, which would print as "-0.00" and
  // not match "0.00". Anything under 0.009 becomes zero, while a single cent stays.
  if (p_.totalValue < 0.009f) p_.totalValue = 0.f;
  if (p_.EnteredAmount) {
    p_.EnteredAmount->text = "$" + Fixed2(p_.totalValue);
    p_.EnteredAmount->color =
        PrintEqual(p_.totalValue, p_.changeGivebackToCustomer) ? glm::vec4(0, 1, 0, 1) : glm::vec4(1, 0, 0, 1);
  }
}

void CheckoutPayment::Give(float value) {
  Play(value < 1.f ? &ToviAudioManager::cashCentAudioSource : &ToviAudioManager::moneyPaperAudioSource);
  engine::GameObject* money = ThrowMoney(p_, value);
  p_.selectedCashForStack = money;
  p_.valueStack.push_back(value);
  // Pushed even when no object was made, so that both stacks keep the same length and Undo removes
  // the value and the money that belong together.
  p_.cashStack.emplace_back(money);
  p_.totalValue += value;
  RefreshGiven();
}

void CheckoutPayment::Undo() {
  Play(&ToviAudioManager::clickSoundNew);
  if (p_.valueStack.empty()) return;
  const float value = p_.valueStack.back();
  p_.valueStack.pop_back();
  engine::Ref<engine::GameObject> money =
      p_.cashStack.empty() ? engine::Ref<engine::GameObject>() : p_.cashStack.back();
  if (!p_.cashStack.empty()) p_.cashStack.pop_back();
  if (money) {
    engine::Ref<engine::GameObject> m = money;
    // The money has already left `cashStack`, so this callback is what destroys it, once it has
    // flown back to the player.
    engine::Tween::Jump(money->transform(), p_.transform()->position(), 0.5f, 1, 0.5f).OnComplete([m] {
      if (m) engine::Destroy(m.get());
    });
  }
  p_.totalValue -= value;
  RefreshGiven();
}

// Accepts the sum when it prints the same as the change: 5 + 1 + 1 + 0.25 + 0.25 matches 7.50.
// When no change is due, an empty sum is right and the customer skips the pick-up animation.
void CheckoutPayment::Ok() {
  NPC* npc = Served(p_.CashData.get());
  if (PrintEqual(p_.totalValue, p_.changeGivebackToCustomer)) {
    if (npc && Fixed2(p_.changeGivebackToCustomer) != "0.00") npc->PlayAnim("PickupCash");
    p_.StartCoroutine(CashAccepted(engine::Ref<ToviCharacter>(&p_)));
    return;
  }
  ShowWrongValue();
  SayNo(npc);
  AnalyticsManager::TriggerFirebaseEvent("WrongPriceEntered");
}

engine::Coroutine CheckoutPayment::CashAccepted(engine::Ref<ToviCharacter> player) {
  co_await engine::Wait(0.5);
  if (!player) co_return;
  // The nod comes before Close, while the register still serves this customer. The second wait
  // leaves it half a second to show.
  SayYes(Served(player->CashData.get()));
  for (auto& m : player->cashStack)
    if (m) engine::Destroy(m.get());
  co_await engine::Wait(0.5);
  // The player is tested again, since it can also disappear during the second wait.
  if (!player) co_return;
  ToviCharacter& p = *player;
  AnalyticsManager::TriggerFirebaseEvent("CorrectPriceEntered");
  CheckoutPayment(p).Close();
  Show(p.cashUiCanvas, false);
  p.totalValue = 0.f;
  if (p.EnteredAmount) p.EnteredAmount->text = "";
  p.valueStack.clear();
  p.cashStack.clear();
  p.customerNote = 0.f;
  if (CashRegister* reg = p.CashData.get()) {
    if (reg->customerReciving) reg->customerReciving->text = "";
    if (reg->customerChange) reg->customerChange->text = "";
  }
  Play(&ToviAudioManager::paymentCompleteAudioSource);
  if (ToviController* c = p._ToviController.get()) {
    c->UpdateCash();
    c->UpdateEnergy();
  }
}

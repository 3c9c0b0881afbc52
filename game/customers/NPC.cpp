/*
 * Drives one customer through a visit: walking in, lingering, claiming a shelf, picking products,
 * queueing at a checkout and walking out. FixedUpdate moves and decides until LastStep is set, the
 * coroutine LoadingAction does the picking, and GoToPose then hands over to Update, which holds
 * the queue place until FinishShopping. ItsTooLong and IsGoAway are the ways out without a
 * purchase, and both end in LeaveStep. The customer holds things others wait for, namely the
 * shelf's in-use mark, a queue place and a share of the spawner's count, so a new way out must
 * give them back as RemoveSelf, GiveUp and OnDestroy do.
 */
#include "game/customers/NPC.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/core/Notices.h"
#include "game/core/ToviController.h"
#include "game/core/ToviRef.h"
#include "game/customers/CashPositionIndex.h"
#include "game/customers/CashRegister.h"
#include "game/customers/CustomerShelf.h"
#include "game/customers/ShelfLink.h"
#include "game/customers/SideCashier.h"
#include "game/customers/ToviNPC.h"
#include "game/player/BooleanManager.h"
#include "game/player/CardID.h"
#include "game/player/CashID.h"
#include "game/player/ToviLinker.h"
#include "game/progress/Money.h"
#include "game/progress/ObjectiveManager.h"
#include "game/progress/ProgressContent.h"
#include "game/progress/TutorialManager.h"
#include "game/progress/TutorialState.h"
#include "game/settings/ToviAudioManager.h"
#include "game/stock/ItemInfo.h"

namespace {

// Distance on the floor plane; height is ignored, so a marker placed above the floor can still be
// reached. An offset of 3 in x and 4 in z gives 5.
float Flat(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec2 d(a.x - b.x, a.z - b.z);
  return std::sqrt(d.x * d.x + d.y * d.y);
}

// Searches depth first and does not test the starting transform itself. A match deep under the
// first child wins over a later direct child of the same name.
engine::Transform* FindDescendant(engine::Transform* t, std::string_view name) {
  for (engine::Transform* c : t->children()) {
    if (c->gameObject()->name == name) return c;
    if (engine::Transform* f = FindDescendant(c, name)) return f;
  }
  return nullptr;
}

// A figure without the part is left as it is.
void Show(const engine::Ref<engine::Transform>& t, bool on) {
  if (t) t->gameObject()->SetActive(on);
}

// The cast to unsigned char is needed because toupper is undefined for negative char values.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

constexpr float kArriveTarget = 0.5f;
constexpr float kArriveShelf = 0.2f;
// Crowd separation keeps queueing neighbours a little apart, so a queue place counts as reached
// within 0.3 m rather than exactly.
constexpr float kArrivePlace = 0.3f;
// Leaving customers are removed this far from the exit point, so they need not reach it exactly.
constexpr float kExitReach = 5.f;

// The unit's rows that hold products.
std::vector<int> ActiveRows(CustomerShelf& unit) {
  // Holds row numbers of the unit, not positions in this list, so the result can be passed
  // straight to RowTotal or SlotCount.
  std::vector<int> rows;
  for (int r = 0; r < unit.RowCount(); ++r)
    if (unit.RowTotal(r) > 0) rows.push_back(r);
  return rows;
}

int StockOf(CustomerShelf* unit) {
  int total = 0;
  if (unit)
    for (int r : ActiveRows(*unit)) total += unit->RowTotal(r);
  return total;
}

// One to five products, fewer than the unit holds unless it holds one.
int NeededItems(int stock) {
  // The upper bound is exclusive. With 12 in stock the first draw gives 1 to 11; an 8 is drawn
  // again as 1 to 4, while a first draw of 5 stands.
  int needed = stock <= 1 ? 1 : engine::Random::Range(1, stock);
  if (needed >= 6) needed = engine::Random::Range(1, 5);
  return needed;
}

// A random slot of a random stocked row; nothingLeft when the unit has no stocked row or the
// drawn row no slots, so waiting cannot help.
struct SlotDraw {
  int row = -1, slot = -1;
  engine::Transform* product = nullptr;
  bool nothingLeft = false;
};

// Has three outcomes: a product, nothingLeft, or neither when the drawn slot happens to be empty.
// In the last case the caller may draw again.
SlotDraw DrawSlot(CustomerShelf& unit) {
  SlotDraw d;
  const std::vector<int> rows = ActiveRows(unit);
  d.nothingLeft = rows.empty();
  if (d.nothingLeft) return d;
  // The upper bound is exclusive, so the draw is a valid index; the list was checked for being
  // empty just above.
  d.row = rows[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(rows.size())))];
  const int slots = unit.SlotCount(d.row);
  d.nothingLeft = slots <= 0;
  if (d.nothingLeft) return d;
  d.slot = engine::Random::Range(0, slots);
  d.product = unit.SlotItem(d.row, d.slot);
  return d;
}

// A pick: the animation plays, a second later the product goes into the bag, then into the
// basket, then off the shelf. The gaps between those differ by animation; a halfClip gap first
// waits half the clip's length.
struct PickGap {
  bool halfClip;
  double seconds;
};
// LoadingAction plays these back in order: one second, into the bag, toBasket, into the basket,
// offShelf, off the shelf.
struct PickMotion {
  std::string_view anim;
  bool timed;  // the gaps use the clip's length
  PickGap toBasket, offShelf;
};
// With a clip length of 2 s the product leaves the shelf after 1 + 0.3 + (1 + 0.3) = 2.6 s.
constexpr PickMotion kLowPick{"LowPick", true, {false, 0.3}, {true, 0.3}};
// Both gaps wait half the clip here, so the same 2 s clip takes 1 + 1.3 + 1.3 = 3.6 s.
constexpr PickMotion kMiddlePick{"MiddlePick", true, {true, 0.3}, {true, 0.3}};
// Fixed gaps only, 1 + 1.2 + 0.3 = 2.5 s, whatever the clip's length.
constexpr PickMotion kHighPick{"HighPick", false, {false, 1.2}, {false, 0.3}};

// By the unit's lower-case name: a freezer is reached down into; on shelves and in fridges the
// product's height against the body's centre decides. Other units yield nothing.
const PickMotion* MotionFor(std::string_view unitName, float productHeight, float bodyCentre) {
  // Tested first, since for a freezer the product's height plays no part.
  if (unitName.find("freezer") != std::string_view::npos) return &kLowPick;
  if (unitName.find("shelf") == std::string_view::npos && unitName.find("fridge") == std::string_view::npos)
    return nullptr;
  // A band of 0.1 either side of the centre counts as middle: with the centre at 0.9, above 1.0 is
  // a high pick and below 0.8 a low one.
  if (productHeight > bodyCentre + 0.1f) return &kHighPick;
  if (productHeight < bodyCentre - 0.1f) return &kLowPick;
  return &kMiddlePick;
}

}  // namespace

// Running state such as removed_, checkout_ and goingToPose_ is not visited, so users of the
// visitor do not see it.
void NPC::Fields(engine::FieldVisitor& v) {
  engine::Behaviour::Fields(v);
  v("Agent", Agent);
  v("Cold", Cold);
  v("Anim", Anim);
  v("ManagerNPC", ManagerNPC);
  v("SelectedShelf", SelectedShelf);
  v("BOOL", BOOL);
  v("Controller", Controller);
  v("CashRegister", CashRegister);
  v("Target", Target);
  v("StartPosition", StartPosition);
  v("EndPosition", EndPosition);
  v("LookAtWindow", LookAtWindow);
  v("PayingZone", PayingZone);
  v("ShoppingBasket", ShoppingBasket);
  v("Paperbag", Paperbag);
  v("Bankcard", Bankcard);
  v("CashHandy", CashHandy);
  v("IsGoAway", IsGoAway);
  v("Arrived", Arrived);
  v("IsHoldWaiting", IsHoldWaiting);
  v("LastStep", LastStep);
  v("FixedEmpty", FixedEmpty);
  v("IsArrivedCashier", IsArrivedCashier);
  v("FinishShopping", FinishShopping);
  v("ItsTooLong", ItsTooLong);
  v("CheckpriceOnce", CheckpriceOnce);
  v("TimeFixed", TimeFixed);
  v("WaitingTime", WaitingTime);
  v("IsWaitingTooLong", IsWaitingTooLong);
  v("PriceTotal", PriceTotal);
  v("Mode", Mode);
  v("Items", Items);
  v("itemNotFound", itemNotFound);
  v("finishCheckOut", finishCheckOut);
  v("profitAdBool", profitAdBool);
  v("itemsNames", itemsNames);
  v("StuckGiveUpTime", StuckGiveUpTime);
}

// Agent, collider and animator are looked up only where none is assigned yet, while the controller
// and register references are overwritten.
void NPC::Start() {
  Controller = ToviController::instance;
  CashRegister = engine::GameObject::FindObjectOfType<::CashRegister>();
  BOOL = engine::GameObject::FindObjectOfType<BooleanManager>(true);
  if (!Agent) Agent = gameObject()->GetComponent<engine::NavMeshAgent>();
  if (!Cold) Cold = gameObject()->GetComponent<engine::CapsuleCollider>();
  if (!Anim) Anim = gameObject()->GetComponentInChildren<engine::Animator>(true);

  if (Agent) Agent->speed = engine::Random::Range(2.f, 3.5f);
  // The two start equal, and MoveTarget lowers WaitingTime by dt / TimeFixed, so the stay is the
  // square of the draw: 2 lasts 4 s, 3 lasts 9 s.
  TimeFixed = WaitingTime = engine::Random::Range(1.f, 3.f);
  // One customer in three pays cash. These hardly linger: 0.1 at the same slowed rate is over in
  // 0.1 to 0.3 s.
  if (engine::Random::Range(0, 3) == 2) {
    Mode = ModePayement::Cash;
    WaitingTime = 0.1f;
  } else {
    Mode = ModePayement::MasterCard;
  }
  // Patience in seconds for finding a stocked shelf, spent in ChooseShelf: 5.1 for cash customers,
  // 6 to 8 for the others.
  IsWaitingTooLong = 5.f + WaitingTime;

  // The agent is warped as well as the transform, so that it does not go on from its old position.
  if (StartPosition) {
    transform()->SetPosition(StartPosition->position());
    if (Agent && Agent->enabled()) Agent->Warp(StartPosition->position());
  }
  // These parts are found by exact name under the figure; a renamed part gives null, which the
  // later uses check for.
  ShoppingBasket = FindDescendant(transform(), "Shopping Basket");
  Bankcard = FindDescendant(transform(), "Bankcard");
  CashHandy = FindDescendant(transform(), "CashHandy");
  Paperbag = FindDescendant(transform(), "Paper bag");
  // The player taps the card or the cash at the counter.
  if (CashHandy && !CashHandy->gameObject()->GetComponent<CashID>()) CashHandy->gameObject()->AddComponent<CashID>();
  // The check before adding keeps a figure that already carries the component from getting a
  // second one.
  if (Bankcard && !Bankcard->gameObject()->GetComponent<CardID>()) Bankcard->gameObject()->AddComponent<CardID>();
}

// ---- small helpers --------------------------------------------------------------------------

CustomerShelf* NPC::Shelf() const { return SelectedShelf ? CustomerShelf::Of(SelectedShelf.get()) : nullptr; }

// The mark has to be cleared before the reference, because Shelf() finds the unit through
// SelectedShelf. Without a shelf this does nothing, so the ways out can call it freely.
void NPC::ReleaseShelf() {
  if (CustomerShelf* s = Shelf()) s->SetOnUse(false);
  SelectedShelf = nullptr;
}

// Without a controller no notice is posted, but the bubble still shows the line.
void NPC::Notify(const std::string& line) {
  // Over a screen the player works in, only the bubble and the voice say it.
  if (Controller && !Controller->PanelOpen()) notices::Post({line});
  Say(line);
}

// The bubble must be the figure's first child, with the label as its own first child. A first
// child with a mesh renderer is taken for part of the body and left alone.
void NPC::Say(const std::string& text) {
  if (transform()->childCount() == 0) return;
  engine::Transform* bubble = transform()->GetChild(0);
  if (bubble->gameObject()->GetComponent<engine::MeshRenderer>() || bubble->childCount() == 0) return;
  bubble->gameObject()->SetActive(true);
  engine::GameObject* label = bubble->GetChild(0)->gameObject();
  if (auto* tm = label->GetComponent<engine::TextMesh>()) tm->text = text;
  if (auto* t = label->GetComponent<engine::Text>()) t->text = text;
  // Drops the hide still pending from an earlier line, which would otherwise cut this one short of
  // its three seconds.
  CancelInvoke("HideBubble");
  Invoke("HideBubble", 3.0);
}

// A state the animator lacks is skipped, and the current one plays on.
void NPC::PlayAnim(std::string_view state) {
  if (Anim && Anim->HasState(state)) Anim->Play(state);
}

// True when the object's name starts with "female" in lower case, so renaming the templates
// changes the voices.
bool NPC::IsFemale() const { return gameObject()->name.rfind("female", 0) == 0; }

// Takes pointers to members, so callers name the two sources without needing the audio manager at
// hand.
void NPC::Voice(engine::Ref<engine::AudioSource> ToviAudioManager::*male,
                engine::Ref<engine::AudioSource> ToviAudioManager::*female) const {
  ToviAudioManager::Play(IsFemale() ? female : male);
}

void NPC::RunAnimation(AnimationModeStart mode) {
  if (!Anim) return;
  if (mode == AnimationModeStart::Walk) {
    const float speed = Agent && Agent->enabled() ? glm::length(Agent->velocity()) : 0.f;
    Anim->SetFloat("Speed", speed);
    // Only a looping state is replaced by "Movement"; a one-shot clip is left to finish.
    const auto state = Anim->GetCurrentAnimatorStateInfo(0);
    if (!state.IsName("Movement") && state.loop) PlayAnim("Movement");
  } else if (mode == AnimationModeStart::Idle) {
    Anim->SetFloat("Speed", 0.f);
  }
}

// Undoes what standing still left behind: lingering and picking switch the agent off, and a
// reached queue place turns its rotation off.
void NPC::WalkTo(const glm::vec3& p) {
  RunAnimation(AnimationModeStart::Walk);
  if (Agent) {
    if (!Agent->enabled()) Agent->SetEnabled(true);
    Agent->updateRotation = true;
    Agent->SetDestination(p);
  }
}

// The height difference is dropped so the figure turns but does not tilt. A point straight above
// or below leaves no direction to normalize, hence the early return.
void NPC::Face(const glm::vec3& point) {
  glm::vec3 d = point - transform()->position();
  d.y = 0.f;
  if (glm::length(d) < 0.00001f) return;
  transform()->SetForward(glm::normalize(d));
}

// Called on every physics step while leaving, so it both renews the walk and checks for arrival.
// Without an exit point the customer is removed on the spot.
void NPC::LeaveStep() {
  if (!EndPosition) {
    RemoveSelf();
    return;
  }
  WalkTo(EndPosition->position());
  if (Flat(transform()->position(), EndPosition->position()) < kExitReach) RemoveSelf();
}

void NPC::RemoveSelf() {
  if (removed_) return;
  // Set before Destroy, because OnDestroy does the same bookkeeping and would otherwise lower the
  // spawner's count a second time.
  removed_ = true;
  if (ManagerNPC) ManagerNPC->TotalItems = std::max(0, ManagerNPC->TotalItems - 1);
  LeaveQueue();
  ReleaseShelf();
  engine::Destroy(gameObject());
}

void NPC::OnDestroy() {
  // Removed by anything else (furniture crushing it, the scene ending): the spawner still
  // counts it free, and its shelf and queue place open up.
  if (removed_) return;
  removed_ = true;
  if (ManagerNPC) ManagerNPC->TotalItems = std::max(0, ManagerNPC->TotalItems - 1);
  ReleaseShelf();
  LeaveQueue();
}

// Two lists are involved: the queue's own order and the checkout's clients. The checkout is told
// to forget the customer only while the sale is unfinished.
void NPC::LeaveQueue() {
  if (queueHead_)
    if (auto* q = queueHead_->GetComponent<CashPositionIndex>()) q->Remove(gameObject());
  if (!FinishShopping && checkout_) {
    // checkout_ may hold either kind of checkout, so each cast takes effect only for its own kind.
    if (auto* reg = dynamic_cast<::CashRegister*>(checkout_.get())) reg->Forget(transform());
    if (auto* side = dynamic_cast<SideCashier*>(checkout_.get())) side->Forget(transform());
  }
  goingToPose_ = false;
  IsArrivedCashier = false;
}

// Only the first reason reaches the ledger. GiveUp shares the flag, so one customer is not counted
// both as turned away and as giving up.
void NPC::LeftWithoutBuying(TurnAway reason) {
  if (toldLedger_) return;
  toldLedger_ = true;
  DayLedger::TurnedAway(reason);
}

// Ends the visit from outside the normal steps, for a blocked path or a checkout that is gone.
// Calls after leaving has begun through ItsTooLong or FinishShopping do nothing.
void NPC::GiveUp() {
  if (ItsTooLong || FinishShopping) return;
  ReleaseShelf();
  // Has to come before checkout_ is cleared, since LeaveQueue uses it to tell the checkout.
  LeaveQueue();
  checkout_ = nullptr;
  ItsTooLong = true;
  IsHoldWaiting = false;
  // A picking coroutine left running would later reach GoToPose and put the leaving customer into
  // a queue.
  StopAllCoroutines();
  if (!toldLedger_) {
    toldLedger_ = true;
    DayLedger::GaveUp();
  }
  // Picking switches the agent off, and the customer needs it to walk out.
  if (Agent && !Agent->enabled()) Agent->SetEnabled(true);
}

// Gives 0 for the front of the queue and -1 for a customer who is in none or is already leaving.
int NPC::QueuePlace() const {
  if (!queueHead_ || FinishShopping || ItsTooLong) return -1;
  if (auto* q = queueHead_->GetComponent<CashPositionIndex>()) return q->IndexOf(gameObject());
  return -1;
}

std::string NPC::StateName() const {
  // The order of the tests matters, as earlier flags stay up: LastStep is still set while leaving,
  // and IsHoldWaiting is still set while queueing.
  if (removed_ || ItsTooLong || IsGoAway || FinishShopping) return "leaving";
  if (LastStep) {
    if (auto* reg = dynamic_cast<::CashRegister*>(checkout_.get()))
      if (reg->UsingCharacter.get() == transform() && reg->IsBussy) return "paying";
    if (auto* side = dynamic_cast<SideCashier*>(checkout_.get()))
      if (side->UsingCharacter.get() == transform() && side->IsBusy) return "paying";
    return "queueing";
  }
  if (IsHoldWaiting) return "picking";
  if (Arrived) return "browsing";
  return "walking";
}

// Measures progress against the best distance so far, so pacing back and forth does not pass for
// headway. With a best of 4.0, reaching 3.95 keeps the clock running, while 3.85 resets it.
void NPC::WatchHeadway(const glm::vec3& goal, float dt) {
  // A goal that moved by more than half a metre is a new walk and starts with fresh numbers.
  // Smaller shifts keep the clock.
  if (glm::length(goal - watchedGoal_) > 0.5f) {
    watchedGoal_ = goal;
    bestDistance_ = 1e30f;
    stuckFor_ = 0.f;
  }
  const float d = Flat(transform()->position(), goal);
  if (d < bestDistance_ - 0.1f) {
    bestDistance_ = d;
    stuckFor_ = 0.f;
    return;
  }
  stuckFor_ += dt;
  if (stuckFor_ < StuckGiveUpTime) return;
  stuckFor_ = 0.f;
  bestDistance_ = 1e30f;
  const bool leaving = ItsTooLong || IsGoAway || FinishShopping;
  // GiveUp would do nothing for a customer with ItsTooLong or FinishShopping set, so one who
  // cannot reach the exit is removed instead.
  if (leaving) {
    engine::Log::Warning("customer " + gameObject()->name + " cannot reach the exit; removed where it stands");
    RemoveSelf();
  } else {
    GiveUp();
  }
}

// ---- the physics step -----------------------------------------------------------------------

void NPC::FixedUpdate() {
  if (removed_) return;
  const float dt = engine::Time::deltaTime;
  // Between LastStep and FinishShopping neither branch runs, because Update then moves the
  // customer along the queue.
  if (ItsTooLong) {
    LeaveStep();
  } else if (!LastStep && !FinishShopping) {
    MoveTarget();
  }
  if (FinishShopping && !ItsTooLong && !removed_) {
    // The sale is settled once, while LeaveStep below runs on every step until the exit is near.
    if (!endOfSaleDone_) {
      endOfSaleDone_ = true;
      EndOfSale();
      if (Paperbag) {
        // TakeIntoBag switched the bag's renderers off during picking, so activating the bag alone
        // would leave it unseen.
        Show(Paperbag, true);
        for (auto* r : Paperbag->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) r->SetEnabled(true);
      }
      Show(ShoppingBasket, false);
      if (Anim && Anim->layerCount() > 1) Anim->SetLayerWeight(1, 1.f);
    }
    LeaveStep();
  }
  // LeaveStep or MoveTarget may have removed the customer earlier in this same step.
  if (removed_) return;
  // Headway: only while the agent walks somewhere that is not where it already is.
  const bool walking = Agent && Agent->enabled() && !IsArrivedCashier && !IsHoldWaiting &&
                       !(Arrived && !LastStep && !Shelf() && !IsGoAway && !ItsTooLong);
  // Within 0.6 m of the destination the walk counts as done, and the stuck clock goes back to zero
  // instead of running on.
  if (walking && Flat(transform()->position(), Agent->destination()) > 0.6f)
    WatchHeadway(Agent->destination(), dt);
  else
    stuckFor_ = 0.f;
}

// Runs once per physics step and takes the first stage that applies, usually returning there.
// Later stages therefore rely on the earlier ones being over: no shelf is looked for before the
// lingering has ended.
void NPC::MoveTarget() {
  const float dt = engine::Time::deltaTime;
  const glm::vec3 pos = transform()->position();
  // 1. Walking in.
  if (Target && Flat(pos, Target->position()) > kArriveTarget && !IsGoAway && !Arrived) {
    WalkTo(Target->position());
    return;
  }
  // 2. Lingering.
  Arrived = true;
  if (WaitingTime > 0.f) {
    RunAnimation(AnimationModeStart::Idle);
    // With the agent off the customer stays put and Face alone decides where it looks.
    if (Agent && Agent->enabled()) Agent->SetEnabled(false);
    if (LookAtWindow) Face(LookAtWindow->position());
    WaitingTime -= dt / TimeFixed;
    return;
  }
  // 3.
  if (Agent && !Agent->enabled()) Agent->SetEnabled(true);
  if (!BOOL) BOOL = engine::GameObject::FindObjectOfType<BooleanManager>(true);
  // Covers the steps after the one in which GoAway was called, so its line and voice are not
  // repeated.
  if (IsGoAway) {
    LeaveStep();
    return;
  }
  // 4. Shop closed.
  if (BOOL && BOOL->IsClosed) {
    GoAway("Comeback Later Shop Is CLOSED!", TurnAway::ShopClosed, &ToviAudioManager::ComeBackLaterMenAudioSource,
           &ToviAudioManager::ComeBackLaterWoMenAudioSource);
    LeaveStep();
    return;
  }
  const bool emptyShop = Controller && Controller->IsEmptyShop;
  // 5. No shelf chosen yet.
  if (!Shelf()) {
    // Checked before choosing, so a customer who arrives in an empty shop leaves at once and does
    // not use up its patience.
    if (emptyShop) {
      GoAwayFromEmptyShop();
      LeaveStep();
      return;
    }
    ChooseShelf(dt);
    return;
  }
  CustomerShelf* unit = Shelf();
  // 7. The shop emptied after the shelf was chosen (not by this customer's own picking).
  if (emptyShop) {
    // A customer already picking is left to finish what it started and goes on to the checkout.
    if (IsHoldWaiting) return;
    RunAnimation(AnimationModeStart::Walk);
    if (!FixedEmpty) {
      FixedEmpty = true;
      GoAwayFromEmptyShop();
    }
    LeaveStep();
    return;
  }
  // 6. Price judgement, once.
  if (!CheckpriceOnce) {
    // Set before the judgement, so prices are judged once per visit whatever the result.
    CheckpriceOnce = true;
    if (RefusesAPrice(*unit)) return;
  }
  // From here on LoadingAction has the customer; approaching again would start a second picking
  // run.
  if (IsHoldWaiting) return;
  ApproachShelf(*unit, pos);
}

// Announces the refusal and sets the flag but does not move the customer; the walk out comes from
// LeaveStep, on this step and the following ones.
void NPC::GoAway(const std::string& line, TurnAway reason, engine::Ref<engine::AudioSource> ToviAudioManager::*male,
                 engine::Ref<engine::AudioSource> ToviAudioManager::*female) {
  ReleaseShelf();
  Notify(line);
  LeftWithoutBuying(reason);
  Voice(male, female);
  IsGoAway = true;
}

void NPC::GoAwayFromEmptyShop() {
  GoAway("Comeback Later Shop Is EMPTY!", TurnAway::ShopEmpty,
         &ToviAudioManager::ShopIsEmptyMenComeBackLaterAudioSource,
         &ToviAudioManager::ShopIsEmptyWomenComeBackLaterAudioSource);
  if (!Controller) return;
  Controller->shopEmpty = true;
  // Early in the tutorial the pointer sends the player to the computer to order.
  if (TutorialFlag(TutorialState::FastDelivery) == 1 && !Controller->globalComputerInteraction &&
      !(BOOL && BOOL->IsLocked) && Controller->directionForEmptyShop)
    Controller->directionForEmptyShop->SetActive(true);
}

// Repeated on each step until a shelf is found. The first free, stocked and reachable unit in the
// list is claimed, so units enabled earlier are preferred.
void NPC::ChooseShelf(float dt) {
  ShelfLink::LinkAll();
  const auto& units = CustomerShelf::All();
  if (units.empty()) return;
  // True when every unit is in use by someone, which sends the customer away at once. Free but
  // empty units lead to the waiting below instead.
  if (std::none_of(units.begin(), units.end(), [](CustomerShelf* u) { return !u->IsOnUse(); })) {
    GoAway("Store IS Full! ComeBackLater", TurnAway::StoreFull, &ToviAudioManager::ComeBackLaterMenAudioSource,
           &ToviAudioManager::ComeBackLaterWoMenAudioSource);
    LeaveStep();
    return;
  }
  for (CustomerShelf* u : units) {
    if (u->IsOnUse() || u->TotalItems() <= 0) continue;
    // A unit walled in by furniture is skipped.
    engine::Transform* stand = u->PointTarget();
    // The tolerance comes to 0.6, the same gap between stand and path end that ApproachShelf
    // accepts as arrived.
    if (Agent && stand && !Agent->CanReach(stand->position(), kArriveShelf + 0.4f)) continue;
    // Claimed while still far away, so the next customer to choose passes this unit over.
    u->SetOnUse(true);
    SelectedShelf = u->ShelfComponent();
    break;
  }
  if (Shelf()) return;
  // Free units, none stocked: patience runs out silently.
  IsWaitingTooLong -= dt;
  // ItsTooLong makes FixedUpdate walk the customer out from the next step on, without a notice or
  // a voice.
  if (IsWaitingTooLong <= 0.f) {
    ItsTooLong = true;
    LeftWithoutBuying(TurnAway::WaitedTooLong);
  }
}

// On a refusal it releases the shelf, records the reason and sets ItsTooLong itself, so the caller
// only has to return.
bool NPC::RefusesAPrice(CustomerShelf& unit) {
  auto& store = engine::PreferenceStore::Instance();
  const game::ProgressContent* content = game::ProgressContent::instance();
  // Each row judges at most one product: its first occupied slot whose draw comes up.
  for (int r = 0; r < unit.RowCount(); ++r) {
    for (int s = 0; s < unit.SlotCount(r); ++s) {
      engine::Transform* product = unit.SlotItem(r, s);
      if (!product) continue;
      // Each occupied slot has a chance of one in ten to be judged, so many visits pass without a
      // judgement.
      if (engine::Random::Range(0, 10) != 1) continue;
      auto* info = product->gameObject()->GetComponent<ItemInfo>();
      const float p = info ? store.GetFloat(info->ItemName, 0.f) : 0.f;
      const bool againstMarket = content && content->priceJudgedAgainstMarket && info;
      // A product without a stored market rate is measured against its own price.
      const float market = againstMarket ? store.GetFloat(ToviRef::MarketRateKey(info->ItemName), p) : p;
      // The customer's limit lies between half and twice the market rate. For a rate of 10 that is
      // 5 to 20: a price of 4 passes, 25 is refused, and 16 is refused when the draw falls below
      // 16.
      const float judged = engine::Random::Range(0.5f * market, 2.f * market);
      if (againstMarket ? p > judged : judged > p) {
        ReleaseShelf();
        Notify(Upper(info ? info->ItemName : std::string()) + " PRICE IS TOO HIGH FOR ME! NO WAY YOU CAN DO IT HERE");
        LeftWithoutBuying(TurnAway::PriceTooHigh);
        ItsTooLong = true;
        return true;
      }
      break;  // next row
    }
  }
  return false;
}

// Called on each step until the stand is reached. A unit without a stand point gives no place to
// walk to, so nothing follows.
void NPC::ApproachShelf(CustomerShelf& unit, const glm::vec3& pos) {
  unit.SetOnUse(true);
  engine::Transform* stand = unit.PointTarget();
  if (!stand) return;
  WalkTo(stand->position());
  // Beside a solid the mesh may end short of the stand: the nearest reachable point counts.
  const bool there = Flat(pos, stand->position()) < kArriveShelf ||
                     (Agent && Agent->enabled() && Flat(pos, Agent->steeringTarget()) < kArriveShelf &&
                      Flat(stand->position(), Agent->steeringTarget()) < 0.6f);
  if (there) {
    RunAnimation(AnimationModeStart::Idle);
    // Set before the coroutine starts, so the next physics step does not start another.
    IsHoldWaiting = true;
    StartCoroutine(LoadingAction());
  }
}

// ---- picking --------------------------------------------------------------------------------

engine::Coroutine NPC::LoadingAction() {
  // The agent stays off during picking, so it cannot move or turn the customer; GoToPose switches
  // it on again.
  if (Agent) Agent->SetEnabled(false);
  co_await engine::NextFrame();
  CustomerShelf* unit = Shelf();
  const int total = StockOf(unit);
  // Stock is counted on arrival, since it may have changed during the walk. With nothing left the
  // customer skips picking and still goes on to GoToPose.
  if (unit && total >= 1) {
    const int needed = NeededItems(total);
    std::string lower = SelectedShelf ? SelectedShelf->gameObject()->name : std::string();
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int n = 0; n < needed; ++n) {
      // Read anew for each product, because the shelf can be gone after the waits of the previous
      // one.
      unit = Shelf();
      if (!unit) break;
      // A row whose count says stocked while its slots are empty must not hold the customer
      // for ever: after a while it takes what it has.
      SlotDraw pick;
      // One draw per frame, so at 60 frames per second the customer tries for about two seconds.
      for (int tries = 0; tries < 120; ++tries) {
        pick = DrawSlot(*unit);
        if (pick.product || pick.nothingLeft) break;
        co_await engine::NextFrame();
        unit = Shelf();
        if (!unit) break;
      }
      if (!pick.product || !unit) break;
      // Turns the customer the way the stand point faces, which is towards the unit.
      if (engine::Transform* pt = unit->PointTarget()) transform()->SetRotation(pt->rotation());
      // Without a collider, 0.9 above the feet stands in for the body's centre.
      const float centre = Cold ? transform()->TransformPoint(Cold->center).y : transform()->position().y + 0.9f;
      if (const PickMotion* motion = MotionFor(lower, pick.product->position().y, centre)) {
        // Held as a Ref because the waits below span many frames; the two moving methods both
        // accept null.
        const engine::Ref<engine::Transform> item(pick.product);
        // Only the last product gets the full clip length, so a customer taking several spends
        // less time on the earlier ones.
        const float d = motion->timed ? ClipLength(motion->anim, needed > 1 && n != needed - 1) : 0.f;
        // A timed pick has already been started inside ClipLength.
        if (!motion->timed) PlayAnim(motion->anim);
        co_await engine::Wait(1);
        TakeIntoBag(item.get());
        if (motion->toBasket.halfClip) co_await engine::Wait(d / 2);
        co_await engine::Wait(motion->toBasket.seconds);
        PutIntoBasket(item.get());
        if (motion->offShelf.halfClip) co_await engine::Wait(d / 2);
        co_await engine::Wait(motion->offShelf.seconds);
        // Comes last, as the shelf expects the call once the product has been lifted out of its
        // slot.
        if (CustomerShelf* u = Shelf()) u->TakeItem(pick.row, pick.slot);
      }
      co_await engine::NextFrame();
    }
  }
  co_await engine::NextFrame();
  GoToPose();
}

// Also starts the animation, since the length is read from the clip now playing. A shortened clip
// of 5 s gives 1.3, and one of 3 s gives 0 and not a negative wait.
float NPC::ClipLength(std::string_view state, bool shortened) {
  PlayAnim(state);
  float d = Anim ? Anim->GetCurrentClipLength(0) : 1.f;
  if (shortened) d -= 3.7f;
  return std::max(d, 0.f);
}

void NPC::TakeIntoBag(engine::Transform* item) {
  if (!item) return;
  if (Paperbag) {
    Show(Paperbag, true);
    // Done before the product is parented to the bag; in the other order the product's own
    // renderers would be switched off too.
    for (auto* r : Paperbag->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) r->SetEnabled(false);
    item->SetParent(Paperbag.get(), false);
  }
  item->SetLocalPosition(glm::vec3(0.f));
  item->SetLocalRotation(glm::quat(1, 0, 0, 0));
  // Only products with an ItemInfo are counted as bought.
  if (auto* info = item->gameObject()->GetComponent<ItemInfo>()) Items.emplace_back(info);
}

// Takes the last free place in the basket. When none is free the last place is shared, so products
// overlap there but none is left in the bag.
void NPC::PutIntoBasket(engine::Transform* item) {
  if (!item || !ShoppingBasket) return;
  engine::Transform* lastEmpty = nullptr;
  // The basket's places are its children without a model of their own.
  for (engine::Transform* s : ShoppingBasket->children())
    if (s->childCount() == 0 && !s->gameObject()->GetComponent<engine::MeshRenderer>()) lastEmpty = s;
  if (!lastEmpty)
    for (engine::Transform* s : ShoppingBasket->children())
      if (!s->gameObject()->GetComponent<engine::MeshRenderer>()) lastEmpty = s;
  if (!lastEmpty) return;
  item->SetParent(lastEmpty, false);
  item->SetLocalPosition(glm::vec3(0.f));
  item->SetLocalRotation(glm::quat(1, 0, 0, 0));
  // Resets the scale, so the product takes that of its basket place.
  item->SetLocalScale(glm::vec3(1.f));
}

// ---- checkout -------------------------------------------------------------------------------

void NPC::GoToPose() {
  ReleaseShelf();
  // Stops MoveTarget, so shelf logic and queue logic do not both steer the customer.
  LastStep = true;
  if (ManagerNPC) {
    ++ManagerNPC->LimitCharacter;
    ++ManagerNPC->RandomTotalBuyers;
  }
  if (Agent && !Agent->enabled()) Agent->SetEnabled(true);
  std::vector<SideCashier*> sides = engine::GameObject::FindObjectsOfType<SideCashier>();
  SideCashier* side = sides.empty()
                          ? nullptr
                          : sides[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(sides.size())))];
  ::CashRegister* reg = CashRegister && CashRegister->gameObject()->activeInHierarchy() ? CashRegister.get() : nullptr;
  engine::Transform* head = nullptr;
  // The side checkout must be strictly shorter. With two clients at each, the customer goes to the
  // main register.
  if (side && (!reg || side->TotalClients < reg->TotalClients)) {
    side->Clients.emplace_back(transform());
    // The count is kept beside the list, so the two have to change together.
    ++side->TotalClients;
    checkout_ = side;
    checkoutIsMain_ = false;
    head = side->ArrivePoint.get();
  } else if (reg) {
    reg->Clients.emplace_back(transform());
    ++reg->TotalClients;
    checkout_ = reg;
    checkoutIsMain_ = true;
    // A PayingZone set on the customer takes precedence over the register's own point.
    head = PayingZone ? PayingZone.get() : reg->FacePosition.get();
  }
  if (!head) {
    // No checkout serves this shop: waiting would be forever.
    GiveUp();
    return;
  }
  queueHead_ = head->gameObject();
  // The queue component sits on the head's object and is added by the first customer who needs it;
  // those who follow share it.
  if (!head->gameObject()->GetComponent<CashPositionIndex>()) head->gameObject()->AddComponent<CashPositionIndex>();
  // Update does nothing for this customer until this is set.
  goingToPose_ = true;
}

void NPC::Update() {
  if (!goingToPose_ || removed_ || FinishShopping || ItsTooLong) return;
  // A checkout that was switched off or destroyed would leave the customer waiting, so it gives
  // up.
  if (!checkout_ || !checkout_->gameObject()->activeInHierarchy() || !queueHead_) {
    GiveUp();
    return;
  }
  auto* queue = queueHead_->GetComponent<CashPositionIndex>();
  if (!queue) queue = queueHead_->AddComponent<CashPositionIndex>();
  // Joins at the end, once; a customer dropped from the list joins again at the back.
  if (queue->IndexOf(gameObject()) < 0) queue->ListNPC.emplace_back(gameObject());
  // The checkout has taken this customer over (pulled to its counter or serving it).
  if (auto* reg = dynamic_cast<::CashRegister*>(checkout_.get()))
    if (reg->UsingCharacter.get() == transform() && reg->IsBussy) return;
  if (auto* side = dynamic_cast<SideCashier*>(checkout_.get()))
    if (side->UsingCharacter.get() == transform() && side->IsBusy) return;
  const int index = queue->IndexOf(gameObject());
  engine::Transform* head = queueHead_->transform();
  // Places run backwards from the head: index 0 stands on it and index 2 two spacings behind. When
  // someone ahead leaves, the index falls and the customer walks up.
  const glm::vec3 place =
      head->position() - head->forward() * (CashPositionIndex::kSpacing * static_cast<float>(index));
  if (Flat(transform()->position(), place) < kArrivePlace) {
    if (!arrivedAtPlace_) {
      arrivedAtPlace_ = true;
      RunAnimation(AnimationModeStart::Idle);
      if (Agent) {
        Agent->SetDestination(place);
        // Rotation is taken from the agent so that its small corrections do not turn the customer
        // away from the head's direction set below.
        Agent->updateRotation = false;
      }
      transform()->SetRotation(head->rotation());
      IsArrivedCashier = true;
    } else {
      RunAnimation(AnimationModeStart::Idle);
    }
    return;
  }
  // Not (or no longer) at its place: the queue moved up, or someone passing pushed it.
  if (arrivedAtPlace_ && Flat(transform()->position(), place) < kArrivePlace * 2.f && index > 0) {
    RunAnimation(AnimationModeStart::Idle);
    if (Agent) Agent->SetDestination(place);
    return;
  }
  arrivedAtPlace_ = false;
  IsArrivedCashier = false;
  WalkTo(place);
}

engine::Coroutine NPC::ReadySignal() {
  IsArrivedCashier = true;
  co_await engine::EndOfFrame();
}

// ---- end of the sale ------------------------------------------------------------------------

void NPC::EndOfSale() {
  // Leaving the list at once lets those behind move up while this customer walks out.
  if (queueHead_)
    if (auto* q = queueHead_->GetComponent<CashPositionIndex>()) q->Remove(gameObject());
  goingToPose_ = false;
  if (releasedWithoutSale) {  // nothing was bought: no rewards
    LeftWithoutBuying(TurnAway::NothingToBuy);
    return;
  }
  auto& store = engine::PreferenceStore::Instance();
  // The level point, the checkout count and the money of one sale are one write.
  engine::PreferenceStore::Batch batch(store, "a sale");
  // Each of the three flags guards its own part of the settlement, so no part runs twice for one
  // customer.
  if (!itemNotFound) {
    itemNotFound = true;
    // Draws 0 to 5, so one customer in three misses a product.
    if (engine::Random::Range(0, 6) >= 4) {
      const std::string name =
          itemsNames.empty()
              ? std::string()
              : itemsNames[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(itemsNames.size())))];
      notices::Post({name + " Not Found!"});
      Voice(&ToviAudioManager::NotFoundMenAudioSource, &ToviAudioManager::NotFoundWomenAudioSource);
      Say(" <color=green>" + name + "</color>  Not Found!");
    }
    store.SetFloat(ToviRef::LevelPickedValue, store.GetFloat(ToviRef::LevelPickedValue, 0.f) + 1.f);
    if (Controller) Controller->LevelUpdate();
  }
  if (!finishCheckOut) {
    finishCheckOut = true;
    // Only the main register's own customer clears its scanned goods: a side-cashier customer
    // finishing meanwhile must not take the goods of the customer being scanned.
    if (checkoutIsMain_ && CashRegister) {
      for (auto& g : CashRegister->listScannedItems)
        if (g) engine::Destroy(g.get());
      CashRegister->listScannedItems.clear();
    }
    if (checkoutIsMain_ && Controller && Controller->flyingCardPos)
      for (engine::Transform* c : Controller->flyingCardPos->children()) engine::Destroy(c->gameObject());
    const int checkouts = store.GetInt("totalCheckOuts", 0) + 1;
    store.SetInt("totalCheckOuts", checkouts);
    // From the second checkout on, the button for leaving the counter is offered after a second.
    if (checkouts > 1) Invoke("DelayForLeaveCashCounter", 1.0);
    ObjectiveManager::CheckoutCompleted();
    if (Controller) Controller->UpdateCheckout();
  }
  if (!profitAdBool) {
    profitAdBool = true;
    // Only a cash sale at the main register is credited here; other sales are not booked by this
    // method.
    if (checkoutIsMain_ && Mode == ModePayement::Cash) money::Sale(cashToCredit, saleCost, saleUnits);
    if (checkoutIsMain_) cashToCredit = 0.f;
  }
}

// Invoke passes names as text, so a method to be delayed needs a branch here with exactly the same
// name; others go to the base class.
bool NPC::OnInvoke(std::string_view method) {
  if (method == "DelayForLeaveCashCounter") {
    DelayForLeaveCashCounter();
    return true;
  }
  if (method == "HideBubble") {
    // Repeats the test from Say, so a first child that is part of the body is not hidden.
    if (transform()->childCount() > 0 && !transform()->GetChild(0)->gameObject()->GetComponent<engine::MeshRenderer>())
      transform()->GetChild(0)->gameObject()->SetActive(false);
    return true;
  }
  return engine::Behaviour::OnInvoke(method);
}

void NPC::DelayForLeaveCashCounter() {
  // Only while the player is still behind the counter: shown on the walking view (the player
  // left within the delay) the button would bar the way back in.
  if (Controller && BOOL && BOOL->IsLocked)
    if (auto* linker = Controller->gameObject()->GetComponent<ToviLinker>())
      if (linker->LeaveCash) linker->LeaveCash->gameObject()->SetActive(true);
  // The flag is stored before the hint appears, so it is shown for the first such checkout only.
  if (TutorialFlag(TutorialState::CheckOut) == 0) {
    SetTutorialFlag(TutorialState::CheckOut, 1);
    if (TutorialManager::instance) TutorialManager::instance->ShowTutorial(TutorialState::leaveCashCounter);
  }
}

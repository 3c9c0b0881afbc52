// The player's targeting decision and the handlers it binds to the action buttons.
#include <algorithm>
#include <cctype>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Outline.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/computer/ComputerController.h"
#include "game/computer/MarketItem.h"
#include "game/core/Interstitials.h"
#include "game/core/ToviBackend.h"
#include "game/core/ToviController.h"
#include "game/core/ToviMods.h"
#include "game/core/ToviUI.h"
#include "game/player/BooleanManager.h"
#include "game/player/Door.h"
#include "game/player/ToviCharacter.h"
#include "game/player/ToviLinker.h"
#include "game/player/ToviReference.h"
#include "game/progress/TimeManager.h"
#include "game/progress/TutorialManager.h"
#include "game/remoteconfig/MyRemoteConfigManager.h"
#include "game/settings/ToviAudioManager.h"
#include "game/stock/Dumpset.h"
#include "game/stock/ItemType.h"
#include "game/stock/SetPrice.h"
#include "game/stock/ToviBox.h"
#include "game/stock/ToviShelf.h"
#include "game/stock/TriggerShelf.h"

using Tovimont::MoveDirectoin;
using Tovimont::ToviBackend;

namespace {

constexpr float kDropPreviewHeight = 0.3718468f;
constexpr float kUnpackHeight = 0.27f;
constexpr float kFillSeconds = 0.2f;
constexpr double kToastSeconds = 1.5;
// Marker indexes on the drop button: one for the pointing hint, one for the lock shown while
// dropping is not allowed.
constexpr int kDropHint = 2;
constexpr int kDropLock = 3;

using TS = TutorialState;

bool Done(TS s) { return TutorialFlag(s) == 1; }
bool AllDone(std::initializer_list<TS> steps) {
  for (TS s : steps)
    if (!Done(s)) return false;
  return true;
}
// Without a tutorial manager this answers LookAround, a step none of the hint conditions below
// test for, so no step-based hint appears.
TS CurrentStep() {
  TutorialManager* t = TutorialManager::instance.get();
  return t ? t->_currentTutorialState : TS::LookAround;
}
void ShowTutorial(TS s) {
  if (TutorialManager* t = TutorialManager::instance.get()) t->ShowTutorial(s);
}
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
std::string Lower(std::string s) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII names.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}
void Click() { ToviAudioManager::Play(&ToviAudioManager::clickSoundNew); }

// A fixture's tap actions; a fixture without them is a fault in the scene.
MarketItem& TapActions(engine::GameObject* fixture) {
  // The throw ends up in ManagerLogic's catch, so a fixture without a MarketItem costs the rest of
  // that frame's decision and leaves a log line naming it.
  MarketItem* m = fixture ? fixture->GetComponent<MarketItem>() : nullptr;
  if (!m)
    throw std::runtime_error("the fixture " + (fixture ? fixture->name : std::string("(none)")) + " has no tap action");
  return *m;
}

ToviReference* FindReference(engine::Transform* t) {
  if (!t) return nullptr;
  engine::GameObject* g = t->gameObject();
  // The search goes down first, inactive children included, and up only if that finds nothing.
  if (auto* r = g->GetComponentInChildren<ToviReference>(true)) return r;
  // Aiming at a row or a price tag names a part of the piece; the piece is its ancestor.
  return g->GetComponentInParent<ToviReference>();
}

}  // namespace

// An exception stops here, so one bad scene object cannot break the frame loop. Whatever the
// buttons were set to before the throw stays that way until the next decision.
void ToviCharacter::ManagerLogic() {
  try {
    DecideFrame();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Targeting: ") + e.what());
  }
}

// Runs one targeting decision. A ray from the camera finds the object in reach, and the first
// matching case takes the frame: nothing hit, the cash counter, a customer paying, furniture being
// moved, a box being carried, and last free hands. The order matters, because the later cases
// assume that something was hit and that the linker exists.
void ToviCharacter::DecideFrame() {
  ToviController* controller = _ToviController ? _ToviController.get() : ToviController::instance.get();
  ToviLinker* L = controller ? controller->gameObject()->GetComponent<ToviLinker>() : nullptr;
  BooleanManager* B = BOOL.get();
  engine::Transform* cam = CameraTransform.get();
  if (!cam || !B) return;

  engine::RaycastHit hit = ToviBackend::IsArrivedTarget(cam, MoveDirectoin::Forward, Distance, glm::vec3(0.f), 0);
  engine::GameObject* obj = hit.collider ? hit.gameObject() : nullptr;
  // Stored before any of the early returns, so a frame that hits nothing also resets it to null.
  primaryTarget_ = obj;

  // 1. Nothing in reach.
  if (!obj) {
    if (controller && L) {
      for (engine::Button* b : {L->UnpackItem.get(), L->BtnInteract.get(), L->MoveBtn.get(), L->DropBtn.get(),
                                L->ChangePriceBtn.get(), L->PickUp.get(), L->DataPrompt.get()})
        ToviLinker::Show(b, false);
      // Pressable doubles as the "already bound" mark for this button in CashCounterStep and
      // FixtureStep. Clearing it makes the next sighting of a fixture bind its handlers again.
      ToviLinker::SetPressable(L->BtnInteract, false);
    }
    return;
  }
  if (!L) return;
  const int layer = obj->layer;

  // 2. The cash counter.
  if (CashCounterStep(obj, *L, *B)) return;

  // 3. While a customer pays, nothing changes.
  if (B->IsBusyWithItems && B->IsLocked && B->IsCheckingMethode) return;

  // 4.
  SelectedTarget = obj->transform();
  // The moving and carrying cases each demand that the other flag is off. With both flags set, the
  // frame falls through to FreeHandsStep, which then treats the hands as full.
  if (B->IsMovingObject && !B->IsHoldingBox) {
    // 5. The furniture ghost follows the gaze.
    Distance = kReachWhileHolding;
    engine::RaycastHit floor =
        ToviBackend::IsArrivedTarget(cam, MoveDirectoin::Forward, kReachWhileHolding, glm::vec3(0.f), SkipMask);
    // The ghost gets a position every frame; a ray that meets nothing passes a zero vector.
    if (ToviReference* ref = FindReference(OBJMoving.get()))
      ref->SetPositionGhost(floor.collider ? floor.point : glm::vec3(0.f));
    FixtureStep(floor, layer);
    return;
  }
  if (B->IsHoldingBox && !B->IsMovingObject) {
    // 6.
    if (CarryingRoutine(hit)) FixtureStep(hit, layer);
    return;
  }
  // 7.
  FreeHandsStep(hit, controller, *L, *B);
}

// Offers the counter on the button and as a direct tap. Returns true only from the second frame on
// the counter onwards. The first frame subscribes the tap and returns false, so the general steps
// still run and FixtureStep may hide the button again; the next frame then finds it hidden or
// unpressable and binds it once more.
bool ToviCharacter::CashCounterStep(engine::GameObject* obj, ToviLinker& L, const BooleanManager& B) {
  if (obj->name == "CashierTrigger" && !B.IsHoldingBox && !B.IsHoldingBigBox &&
      AllDone({TS::PickedDeliveryItems, TS::PutInToShelf, TS::BoxPutInToBasket, TS::SetPrice, TS::OpenShop})) {
    const engine::Ref<ToviCharacter> me(this);
    // The pointing hand on USE while a hint sends the player to the counter.
    const TS step = CurrentStep();
    ToviLinker::ShowHint(L.BtnInteract, (step == TS::GoCashCounter || step == TS::CheckOut ||
                                         step == TS::ProcessComplete || step == TS::EndDay) &&
                                            !Done(step));
    // Binding happens only while the button is hidden or unpressable. Both are set right below, so
    // a steady gaze keeps the same handler instead of replacing it every frame.
    if (!ToviLinker::IsShown(L.BtnInteract) || !ToviLinker::IsPressable(L.BtnInteract))
      ToviLinker::BindSolely(L.BtnInteract, [me] {
        if (me) me->EnterCashCounter();
      });
    ToviLinker::SetPressable(L.BtnInteract, true);
    ToviLinker::Show(L.BtnInteract, true);
    // The remembered counter means its tap is subscribed already; adding another listener would
    // enter the counter twice for one tap.
    if (hitCashCounterObject) return true;
    hitCashCounterObject = obj;
    counterTap_ = TapActions(obj).onclick.AddListener([me] {
      if (me) me->EnterCashCounter();
    });
  } else if (hitCashCounterObject) {
    // Runs when the gaze leaves the counter, a box is picked up or a required step is not done.
    // The listener is taken off the remembered counter, since obj is usually a different object by
    // now.
    if (auto* m = hitCashCounterObject->GetComponent<MarketItem>()) m->onclick.RemoveListener(counterTap_);
    counterTap_ = 0;
    hitCashCounterObject = nullptr;
  }
  return false;
}

// Handles a gaze with no box carried and no furniture moving. The hit must have a collider, which
// DecideFrame has checked. The bin and price tags are told by name or component before the layers
// are looked at, so they win whatever layer they are on.
void ToviCharacter::FreeHandsStep(const engine::RaycastHit& hit, ToviController* controller, ToviLinker& L,
                                  const BooleanManager& B) {
  engine::GameObject* obj = hit.gameObject();
  const int layer = obj->layer;
  // 7.1 The bin.
  if (obj->name == "BoxDestroyer") {
    ToviLinker::ShowHint(L.DropBtn, CurrentStep() == TS::BoxPutInToBasket, kDropHint);
    FixtureStep(hit, layer);
    return;
  }
  // 7.2 A price tag.
  if (SetPrice* tag = obj->GetComponent<SetPrice>()) {
    OfferPriceButton(*tag, L);
    FixtureStep(hit, layer);
    return;
  }
  // 7.3 Anything else.
  ToviLinker::Show(L.ChangePriceBtn, false);
  ToviLinker::Show(L.DropBtn, false);
  // Returns the reach to normal after carrying or moving has extended it; the next frame's first
  // ray uses this value.
  Distance = kReach;
  const bool handsFull = B.IsMovingObject || B.IsHoldingBox || B.IsHoldingBigBox;
  if (layer == 11) {
    // Layer 11 does not end the step: the code below still hides the unpack button, clears the
    // inventory prompt and runs FixtureStep.
    OfferMoveButton(obj, L, B, handsFull);
  } else {
    ToviLinker::Show(L.MoveBtn, false);
    if (layer == 12) {
      // True means a big box has settled the unpack button for this frame, so the hiding below
      // must not run. On false the button would be a leftover from an earlier box and is hidden.
      if (OfferUnpackButton(obj, L, B, handsFull)) return;
      ToviLinker::Show(L.UnpackItem, false);
      if (controller) controller->ActivateInventory(nullptr, false);
      FixtureStep(hit, layer);
      return;
    }
  }
  // Cleared before the box is added below, so the list holds at most the delivery box now looked
  // at.
  InteractHistroy.clear();
  ToviLinker::Show(L.UnpackItem, false);
  if (layer == 6) {
    // A delivery box offers its pick-up prompt.
    if (!B.IsMovingObject) {
      ToviBox* box = obj->GetComponent<ToviBox>();
      // Both the name prefix and the ToviBox are required; an object on this layer with only one
      // of them gets no prompt.
      if (StartsWith(obj->name, "Interactive Box") && box) {
        interactiveBox = obj;
        InteractHistroy.emplace_back(box);
        if (controller) controller->ActivateInventory(box, true);
        return;
      }
      if (controller) controller->ActivateInventory(nullptr, false);
    }
    // This layer returns without reaching FixtureStep, so the interact button has to be put away
    // here.
    ToviLinker::Show(L.BtnInteract, false);
    ToviLinker::SetPressable(L.BtnInteract, false);
    return;
  }
  if (controller) controller->ActivateInventory(nullptr, false);
  FixtureStep(hit, layer);
}

void ToviCharacter::OfferPriceButton(SetPrice& tag, ToviLinker& L) {
  ToviLinker::ShowHint(L.ChangePriceBtn, CurrentStep() == TS::SetPrice && !Done(TS::SetPrice));
  TriggerShelf* row = tag.Shelf.get();
  // An empty row's tag leaves the buttons as they are.
  if (!row || !row->FirstUnit()) return;
  ToviLinker::Show(L.MoveBtn, false);
  // Also re-bound when the gaze slides from one stocked row's tag straight onto another's, so the
  // panel opens for the row looked at.
  if (ToviLinker::IsShown(L.ChangePriceBtn) && priceRow_.get() == row) return;
  priceRow_ = row;
  const engine::Ref<ToviCharacter> me(this);
  // The handler can run long after this frame, so it holds references and tests both before use.
  const engine::Ref<TriggerShelf> target(row);
  ToviLinker::BindSolely(L.ChangePriceBtn, [me, target] {
    if (me && target) me->OpenShelfPrices(target.get());
  });
  ToviLinker::Show(L.ChangePriceBtn, true);
}

// The handler carries no piece of its own; StartMovingObject works on whatever OBJMoving names
// when pressed. That is why the button needs binding only while hidden, and why OBJMoving is
// refreshed every frame but never while the hands are full, when it names the piece in motion.
void ToviCharacter::OfferMoveButton(engine::GameObject* piece, ToviLinker& L, const BooleanManager& B, bool handsFull) {
  if (!ToviLinker::IsShown(L.MoveBtn) && !handsFull) {
    const engine::Ref<ToviCharacter> me(this);
    ToviLinker::BindSolely(L.MoveBtn, [me] {
      if (me) me->StartMovingObject();
    });
    // The button stays hidden until the FastDelivery step is done, and also while the eraser flag
    // is set.
    ToviLinker::Show(L.MoveBtn, !B.IsEraser && Done(TS::FastDelivery));
  }
  // The piece looked at is the one the button moves, also when the gaze slides from one piece
  // straight onto the next.
  if (!handsFull) OBJMoving = piece->transform();
}

bool ToviCharacter::OfferUnpackButton(engine::GameObject* obj, ToviLinker& L, const BooleanManager& B, bool handsFull) {
  ToviBox* box = obj->GetComponent<ToviBox>();
  if (!StartsWith(obj->name, "BigBox") || !box || handsFull) return false;
  // Set by looking alone. It does not count as carrying, because DecideFrame enters the carrying
  // case on IsHoldingBox and not on this reference.
  BoxHolding = box;
  if (B.IsEraser) {
    ToviLinker::Show(L.UnpackItem, false);
    return true;
  }
  if (box->BoxInUse) return true;
  // Shown for another box (the gaze slid from one straight onto the next): bound anew.
  if (ToviLinker::IsShown(L.UnpackItem) && unpackBox_.get() == box) return true;
  unpackBox_ = box;
  const engine::Ref<ToviCharacter> me(this);
  const engine::Ref<ToviBox> target(box);
  ToviLinker::BindSolely(L.UnpackItem, [me, target] {
    if (me && target) me->UnpackBigBox(target.get());
  });
  ToviLinker::Show(L.UnpackItem, true);
  return true;
}

// Aims the carried box. Over a shelf it offers filling, hides the drop button and returns false;
// elsewhere it places the drop preview, offers the drop and returns true so that the caller goes
// on to FixtureStep. It also returns false without a linker or camera.
bool ToviCharacter::CarryingRoutine(engine::RaycastHit& hit) {
  ToviController* controller = _ToviController ? _ToviController.get() : ToviController::instance.get();
  ToviLinker* L = controller ? controller->gameObject()->GetComponent<ToviLinker>() : nullptr;
  engine::Transform* cam = CameraTransform.get();
  ToviBox* box = BoxHolding.get();
  if (!L || !cam) return false;
  const engine::Ref<ToviCharacter> me(this);

  Distance = kReachWhileHolding;
  hit = ToviBackend::IsArrivedTarget(cam, MoveDirectoin::Forward, kReachWhileHolding, glm::vec3(0.f), SkipMask);
  engine::GameObject* o = hit.collider ? hit.gameObject() : nullptr;
  const glm::vec3 point = o ? hit.point : glm::vec3(0.f);
  // On top of another delivery box the preview takes the height of the hit, elsewhere the fixed
  // height: a hit at y 0.9 gives 0.9 on an "Interactive Box" and 0.3718468 on the floor.
  const float height = o && StartsWith(o->name, "Interactive Box") ? point.y : kDropPreviewHeight;

  const bool shelfTarget = o && (o->GetComponent<TriggerShelf>() || o->GetComponent<ToviShelf>() ||
                                 o->name == "PriceTag" || o->name == "PriceBG" || o->GetComponent<SetPrice>());
  if (shelfTarget) {
    // A new shelf target hides the fill button first, so it comes back only if the row now aimed
    // at accepts the box.
    if (LastShelf.get() != o->transform()) {
      ToviLinker::Show(L->FillShelfBtn, false);
      LastShelf = o->transform();
    }
    if (TriggerShelf* row = o->GetComponent<TriggerShelf>()) {
      if (!Done(TS::FastDelivery)) ToviLinker::Show(L->MoveBtn, false);
      ShelfTrigger = row;
      engine::Transform* unit = row->transform()->parent();
      const ItemType* rowType = unit ? unit->gameObject()->GetComponent<ItemType>() : nullptr;
      // The box last looked at for pick-up is preferred as the source of the type; the held box is
      // used only when there is none.
      engine::GameObject* carried = interactiveBox ? interactiveBox.get() : (box ? box->gameObject() : nullptr);
      const ItemType* boxType = carried ? carried->GetComponent<ItemType>() : nullptr;
      // A type missing on either side counts as a mismatch, so such a row is outlined in red and
      // gets no fill button.
      if (rowType && boxType && rowType->itemType == boxType->itemType) {
        ToviLinker::ShowHint(L->FillShelfBtn, CurrentStep() == TS::PutInToShelf && !Done(TS::PutInToShelf));
        row->SetActionToggle();
        // The handler stays valid when the gaze moves on, because FillShelfFromBox reads
        // ShelfTrigger at the moment of the press.
        if (!ToviLinker::IsShown(L->FillShelfBtn)) {
          ToviLinker::BindSolely(L->FillShelfBtn, [me] {
            if (me) me->FillShelfFromBox();
          });
          ToviLinker::Show(L->FillShelfBtn, true);
        }
      } else if (unit) {
        engine::Outline* outline = unit->gameObject()->GetComponent<engine::Outline>();
        if (!outline) outline = unit->gameObject()->AddComponent<engine::Outline>();
        outline->SetEnabled(true);
        outline->color = glm::vec4(1.f, 0.f, 0.f, 1.f);
      }
      // Remembers each marked row once, for ClearShelfMarkers. Sliding over three rows leaves
      // three entries, and staying on one row adds nothing more.
      if (std::find(ShelfingTriggers.begin(), ShelfingTriggers.end(), engine::Ref<TriggerShelf>(row)) ==
          ShelfingTriggers.end())
        ShelfingTriggers.emplace_back(row);
    }
    ToviLinker::Show(L->DropBtn, false);
    if (box) box->SetHide();
    return false;
  }
  ToviLinker::Show(L->FillShelfBtn, false);
  // Reached only when the gaze is off every shelf part, so the markers of all rows passed over go
  // out together.
  ClearShelfMarkers();

  if (o && point.x != 0.f && point.z != 0.f) {
    // A box aimed anywhere at the bin goes into it: dropped over its middle, not off the rim the
    // gaze happens to touch.
    const glm::vec3 bin = o->transform()->position();
    if (box) box->SetPosLocated(o->name == "BoxDestroyer" ? glm::vec3(bin.x, point.y, bin.z) : point, height);
    ToviLinker::Show(L->DropBtn, true);
    // These flags give three stages. With neither done, the button shows with its lock and cannot
    // be pressed. With the shelf filled but the basket step open, only the bin unlocks it. With
    // both done, the box can be dropped at any accepted point.
    const bool basket = Done(TS::BoxPutInToBasket), shelved = Done(TS::PutInToShelf);
    if (engine::GameObject* lock = ToviLinker::HintMarker(L->DropBtn, kDropLock)) lock->SetActive(!basket);
    ToviLinker::SetPressable(L->DropBtn, basket);
    auto bindDrop = [&] {
      // Binds only when there is no listener yet, since this runs on every frame of carrying.
      if (L->DropBtn && L->DropBtn->onClick.listenerCount() == 0)
        ToviLinker::BindSolely(L->DropBtn, [me] {
          if (me) me->DropHeldBox();
        });
    };
    if (!basket && shelved) {
      // The tutorial asks for the empty box to go into the bin: only the bin takes it.
      if (o->name == "BoxDestroyer") {
        ToviLinker::ShowHint(L->DropBtn, true, kDropHint);
        // Undoes the lock and the unpressable state set a few lines above, which apply to every
        // target but the bin at this stage.
        ToviLinker::ShowHint(L->DropBtn, false, kDropLock);
        ToviLinker::Show(L->DropBtn, true);
        bindDrop();
        ToviLinker::SetPressable(L->DropBtn, true);
      } else {
        ToviLinker::ShowHint(L->DropBtn, false, kDropHint);
        ToviLinker::ShowHint(L->DropBtn, true, kDropLock);
      }
      return true;
    }
    if (basket && shelved) {
      ToviLinker::Show(L->DropBtn, true);
      bindDrop();
      ToviLinker::SetPressable(L->DropBtn, true);
    }
  }
  return true;
}

void ToviCharacter::ClearShelfMarkers() {
  for (const auto& row : ShelfingTriggers) {
    // A row may have been destroyed since it was marked, so empty references are skipped.
    if (!row) continue;
    row->DisableToggle();
    if (engine::Transform* unit = row->transform()->parent())
      if (auto* outline = unit->gameObject()->GetComponent<engine::Outline>()) outline->SetEnabled(false);
  }
  ShelfingTriggers.clear();
}

// Binds the interact button for doors and the computer, both on layer 15. An unpressable button
// means "not bound for this look": each branch binds while it is unpressable and sets it pressable
// last. Setting it earlier would skip the binding.
void ToviCharacter::FixtureStep(const engine::RaycastHit& hit, int layer) {
  ToviController* controller = _ToviController ? _ToviController.get() : ToviController::instance.get();
  ToviLinker* L = controller ? controller->gameObject()->GetComponent<ToviLinker>() : nullptr;
  if (!L) return;
  engine::Button* interact = L->BtnInteract.get();
  if (layer != 15) {
    ToviLinker::Show(interact, false);
    ToviLinker::SetPressable(interact, false);
    return;
  }
  engine::GameObject* obj = hit.collider ? hit.gameObject() : nullptr;
  if (!obj) return;
  const engine::Ref<ToviCharacter> me(this);
  // Another fixture than last time: the old handlers must go, or the button would still act on the
  // previous one.
  if (LastActiveItem.get() != obj->transform()) {
    ToviLinker::ClearHandlers(interact);
    ToviLinker::Show(interact, false);
    ToviLinker::SetPressable(interact, false);
    LastActiveItem = obj->transform();
  }
  ToviMods* mods = controller->gameObject()->GetComponent<ToviMods>();
  // The name is lowered first, so "Door_Left" and "door2" both match the prefix.
  if (StartsWith(Lower(obj->name), "door") &&
      AllDone({TS::PickedDeliveryItems, TS::PutInToShelf, TS::BoxPutInToBasket, TS::SetPrice})) {
    onButtonClickLisenerAdded = false;
    if (mods) mods->SetHigh(obj, true);
    ToviLinker::Show(interact, true);
    Door* d = obj->GetComponent<Door>();
    if (!d) d = obj->AddComponent<Door>();
    // Turning to a different door than the last prepared one forces a full preparation. Coming
    // back to the same door keeps its state and takes the lighter branch below.
    if (!ToviLinker::IsPressable(interact) && (!DoorActive || DoorActive.get() != obj->transform())) {
      d->IsInisilized = false;
      DoorActive = obj->transform();
    }
    door = d;
    const bool hint = CurrentStep() == TS::OpenShop && !Done(TS::OpenShop);
    if (!d->IsInisilized) {
      ToviLinker::ShowHint(interact, hint);
      const engine::Ref<Door> target(d);
      // One subscription per door, also when it is prepared again after another door.
      MarketItem& taps = TapActions(obj);
      if (d->tapSubscription) taps.onclick.RemoveListener(d->tapSubscription);
      d->tapSubscription = taps.onclick.AddListener([me, target] {
        if (me && target) me->TapShopDoor(target.get());
      });
      ToviLinker::BindSolely(interact, [me] {
        if (me) me->ToggleShopDoor(true);
      });
      d->IsInisilized = true;
    } else if (!ToviLinker::IsPressable(interact)) {
      // The same door after looking away: the tap subscription is still in place, so only the
      // button gets a handler again, this time one that plays no click.
      onButtonClickLisenerAdded = true;
      ToviLinker::ClearHandlers(interact);
      ToviLinker::ShowHint(interact, hint);
      interact->onClick.AddListener([me] {
        if (me) me->ToggleShopDoor(false);
      });
    }
    ToviLinker::SetPressable(interact, true);
  }
  const bool computerSteps = AllDone(
      {TS::PickedDeliveryItems, TS::PutInToShelf, TS::BoxPutInToBasket, TS::SetPrice, TS::OpenShop, TS::GoCashCounter});
  if (StartsWith(obj->name, "InteractComputer")) {
    if (computerSteps && ToviController::currentGameState == GameState::GameRun) {
      computerhitedObject = obj;
      if (mods) mods->SetHigh(obj, true);
      // Already bound during this look; going on would add a second handler on every frame.
      if (ToviLinker::IsPressable(interact)) return;
      ToviLinker::Show(interact, true);
      ToviLinker::ShowHint(interact, !Done(TS::InteractComputer));
      MarketItem& taps = TapActions(obj);
      // The earlier tap subscription is removed before a new one is added, so one tap opens the
      // computer once however often the player looks back.
      if (computerTap_) taps.onclick.RemoveListener(computerTap_);
      computerTap_ = taps.onclick.AddListener([me] {
        if (me) me->SetComputer();
      });
      if (interact)
        interact->onClick.AddListener([me] {
          if (me) me->SetComputer();
        });
      ToviLinker::SetPressable(interact, true);
      return;
    }
    // SetComputer switches the state to GamePause, and the tap is withdrawn here while that lasts.
    // Back in GameRun, the branch above subscribes again.
    if (computerSteps && ToviController::currentGameState == GameState::GamePause && computerhitedObject) {
      if (auto* m = computerhitedObject->GetComponent<MarketItem>()) m->onclick.RemoveListener(computerTap_);
      computerTap_ = 0;
      computerhitedObject = nullptr;
    }
  } else if (computerhitedObject) {
    if (auto* m = computerhitedObject->GetComponent<MarketItem>()) m->onclick.RemoveListener(computerTap_);
    computerTap_ = 0;
    computerhitedObject = nullptr;
  }
}

// ---- handlers -------------------------------------------------------------------------------

void ToviCharacter::FillShelfFromBox() {
  ToviBox* box = BoxHolding.get();
  if (!box) return;
  ToviController* controller = _ToviController ? _ToviController.get() : ToviController::instance.get();
  ToviLinker* L = controller ? controller->gameObject()->GetComponent<ToviLinker>() : nullptr;
  const std::size_t n = box->Items.size();
  if (n == 0) {
    // The flag stays set until the toast is gone, so repeated presses on an empty box neither
    // stack toasts nor replay the sound.
    if (!toastControl) {
      toastControl = true;
      ToviAudioManager::Play(&ToviAudioManager::noMoreProductsAudioSource);
      StartCoroutine(NoMoreProductsToast());
    }
    return;
  }
  // n was counted before this unit leaves, so 1 means the last unit of the box.
  if (n == 1 && !Done(TS::PutInToShelf)) {
    SetTutorialFlag(TS::PutInToShelf, 1);
    ShowTutorial(TS::BoxPutInToBasket);
  }
  newBoxHolding = box;
  ToviAudioManager::Play(&ToviAudioManager::itemPlaceInRackAudioSource);
  engine::GameObject* item = box->Items[0].get();
  if (!item) {
    // An entry whose object no longer exists is dropped from the list, and this press places
    // nothing.
    box->Items.erase(box->Items.begin());
    return;
  }
  item->SetActive(true);
  TriggerShelf* row = ShelfTrigger.get();
  // TotalItems serves as the index of the next free slot. In a row with 6 slots, 5 picks the last
  // one and 6 means full, so nothing is placed.
  if (!row || row->TotalItems < 0 || row->TotalItems >= static_cast<int>(row->SlotsMenu.size())) return;
  engine::Transform* slot = row->SlotsMenu[static_cast<std::size_t>(row->TotalItems)].get();
  if (!slot || TriggerShelf::SlotUnit(slot)) return;
  if (Done(TS::FastDelivery) && controller) {
    controller->globalComputerInteraction = false;
    controller->shopEmpty = false;
    if (controller->directionForEmptyShop) controller->directionForEmptyShop->SetActive(false);
  }
  // The unit leaves Items only when the jump completes. A second press before then would take the
  // same Items[0] again, so the button is locked until the callback.
  if (L) ToviLinker::SetPressable(L->FillShelfBtn, false);
  engine::Transform* t = item->transform();
  const engine::Ref<engine::GameObject> unit(item);
  const engine::Ref<engine::Transform> target(slot);
  const engine::Ref<TriggerShelf> rowRef(row);
  const engine::Ref<ToviBox> boxRef(box);
  const engine::Ref<ToviLinker> linker(L);
  engine::Tween::Scale(t, glm::vec3(1.f), kFillSeconds);
  engine::Tween::Rotate(t, glm::quat(1.f, 0.f, 0.f, 0.f), kFillSeconds);
  engine::Tween::Jump(t, slot->position(), 0.5f, 1, kFillSeconds).OnComplete([unit, target, rowRef, boxRef, linker] {
    // Unlocked before the checks below, so a unit or slot lost during the jump does not leave the
    // button dead.
    if (linker) ToviLinker::SetPressable(linker->FillShelfBtn, true);
    if (!unit || !target) return;
    // The row's records and the box's new count are one write: a unit is never in both or neither.
    engine::PreferenceStore::Batch batch("filling a row");
    // The unit takes the slot as parent first, then its local pose is reset, so it sits exactly on
    // the slot wherever the tween ended. UpdateShelfData runs after that and sees the final
    // placement.
    unit->transform()->SetParent(target.get(), false);
    unit->transform()->SetLocalPosition(glm::vec3(0.f));
    unit->transform()->SetLocalScale(glm::vec3(1.f));
    unit->transform()->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    if (rowRef) rowRef->UpdateShelfData(unit.get());
    if (boxRef) {
      auto& items = boxRef->Items;
      // Removed by value and not by position, since the list may have changed during the
      // animation.
      items.erase(std::remove(items.begin(), items.end(), unit), items.end());
      boxRef->OnUnitTaken();
    }
  });
}

engine::Coroutine ToviCharacter::NoMoreProductsToast() {
  ToviController* controller = _ToviController ? _ToviController.get() : ToviController::instance.get();
  engine::GameObject* toast = nullptr;
  if (controller && controller->toastPrefab) {
    toast = engine::Instantiate(controller->toastPrefab.get(), controller->toastParent.get());
    engine::Transform* t = toast->transform();
    if (t->childCount() > 0)
      if (auto* text = t->GetChild(0)->gameObject()->GetComponentInChildren<engine::Text>(true))
        text->text = "No More Products";
    toast->SetActive(true);
  }
  // Held as a reference across the wait, because the toast can be destroyed meanwhile.
  const engine::Ref<engine::GameObject> shown(toast);
  co_await engine::Wait(kToastSeconds);
  if (shown) engine::Destroy(shown.get());
  // Reached without a toast prefab too, so the guard in FillShelfFromBox always opens again after
  // the wait.
  toastControl = false;
}

void ToviCharacter::DropHeldBox() {
  ToviBox* box = BoxHolding.get();
  // A box already on its way down is not dropped twice.
  if (!box || !box->BoxInUse) return;
  AnalyticsManager::TriggerFirebaseEvent("DropBox");
  box->IsOnUses(false, nullptr);
}

void ToviCharacter::UnpackBigBox(ToviBox* box) {
  if (!box) return;
  const glm::vec3 at = box->transform()->position();
  box->SpawnBigObject(glm::vec3(at.x, kUnpackHeight, at.z));
  // Cleared only if it still names this box; the gaze may have set another one since the button
  // was bound.
  if (BoxHolding.get() == box) BoxHolding = nullptr;
}

// Setting IsMovingObject makes the next DecideFrame take the furniture case, where the piece in
// OBJMoving follows the gaze. PlaceIN is the counterpart that ends it.
void ToviCharacter::StartMovingObject() {
  ToviController* controller = _ToviController ? _ToviController.get() : ToviController::instance.get();
  ToviLinker* L = controller ? controller->gameObject()->GetComponent<ToviLinker>() : nullptr;
  Click();
  if (BOOL) BOOL->IsMovingObject = true;
  if (controller && controller->UIController && controller->UIController->PanelGhost)
    controller->UIController->PanelGhost->SetActive(true);
  if (!L) return;
  const engine::Ref<ToviCharacter> me(this);
  if (!ToviLinker::IsShown(L->PlaceBtn)) {
    ToviLinker::BindSolely(L->PlaceBtn, [me] {
      if (me) me->PlaceIN();
    });
    ToviLinker::SetPressable(L->PlaceBtn, true);
    ToviLinker::Show(L->PlaceBtn, true);
  }
  if (!ToviLinker::IsShown(L->RotateLeft)) {
    ToviLinker::BindSolely(L->RotateLeft, [me] {
      if (me) me->RotateGhostLeft();
    });
    ToviLinker::Show(L->RotateLeft, true);
  }
  if (!ToviLinker::IsShown(L->RotateRight)) {
    ToviLinker::BindSolely(L->RotateRight, [me] {
      if (me) me->RotateGhostRight();
    });
    ToviLinker::Show(L->RotateRight, true);
  }
  ToviLinker::Show(L->MoveBtn, false);
}

void ToviCharacter::RotateGhostLeft() {
  Click();
  // Turns add up without wrapping: two lefts and one right leave the y value 90 higher, four lefts
  // 360 higher.
  if (ToviReference* ref = FindReference(OBJMoving.get())) ref->RotationTo += glm::vec3(0.f, 90.f, 0.f);
}

void ToviCharacter::RotateGhostRight() {
  Click();
  if (ToviReference* ref = FindReference(OBJMoving.get())) ref->RotationTo += glm::vec3(0.f, -90.f, 0.f);
}

void ToviCharacter::PlaceIN() {
  ToviController* controller = _ToviController ? _ToviController.get() : ToviController::instance.get();
  ToviLinker* L = controller ? controller->gameObject()->GetComponent<ToviLinker>() : nullptr;
  Click();
  if (L) {
    ToviLinker::Show(L->PlaceBtn, false);
    ToviLinker::Show(L->RotateLeft, false);
    ToviLinker::Show(L->RotateRight, false);
  }
  if (controller && controller->UIController && controller->UIController->PanelGhost)
    controller->UIController->PanelGhost->SetActive(false);
  // DropIt comes before the flag is cleared: once IsMovingObject is false, a look at another piece
  // may replace OBJMoving.
  if (ToviReference* ref = FindReference(OBJMoving.get())) ref->DropIt();
  if (BOOL) BOOL->IsMovingObject = false;
}

void ToviCharacter::SetComputer() {
  ToviController* controller = _ToviController ? _ToviController.get() : ToviController::instance.get();
  if (!controller) return;
  if (Done(TS::FastDelivery) && controller->shopEmpty) controller->globalComputerInteraction = true;
  ComputerController* computer = controller->ComputerController.get();
  if (computer && computer->bgRef) computer->bgRef->anchoredPosition = glm::vec2(0.f);
  for (engine::GameObject* g : {controller->computerObjectParent.get(), controller->shopSignGameObject.get(),
                                controller->directionForEmptyShop.get()})
    if (g) g->SetActive(false);
  Click();
  if (!Done(TS::InteractComputer)) {
    SetTutorialFlag(TS::InteractComputer, 1);
    ShowTutorial(TS::OrderSomeItems);
  }
  // Everything below happens once per opening. A second call while the game is paused stops here,
  // so the event, the interstitial and the panel are not repeated.
  if (ToviController::currentGameState != GameState::GameRun) return;
  AnalyticsManager::TriggerFirebaseEvent("Interaction_Computer_Shop");
  const MyRemoteConfigManager* remote = MyRemoteConfigManager::Instance.get();
  BreakInterstitial(remote && remote->MyShopUiOpenValue, "Interstitial_Show_ShopUi_Open");
  if (controller->UIController && controller->UIController->PanelComputer)
    controller->UIController->PanelComputer->SetActive(true);
  if (computer && computer->crossBtn) {
    const bool ordered = Done(TS::OrderSomeItems);
    // The close button is withheld until the first order is made, which keeps the player in the
    // panel for that tutorial step.
    computer->crossBtn->SetActive(ordered);
    if (ordered && computer->crossBtn->transform()->childCount() > 1)
      computer->crossBtn->transform()->GetChild(1)->gameObject()->SetActive(false);
  }
  ToviController::currentGameState = GameState::GamePause;
}

void ToviCharacter::OpenShelfPrices(TriggerShelf* row) {
  Click();
  if (ToviController* controller = _ToviController ? _ToviController.get() : ToviController::instance.get())
    controller->PanelPriceOpenBySHELF(row);
}

void ToviCharacter::ToggleShopDoor(bool withClick) {
  if (withClick) Click();
  Door* d = door.get();
  if (!d) return;
  // Read opened as "the next toggle opens the shop": true leads to LoadingDoor(true) and the
  // ShopOpened event and becomes false; false closes and becomes true.
  if (d->opened) {
    if (!Done(TS::OpenShop)) {
      SetTutorialFlag(TS::OpenShop, 1);
      ShowTutorial(TS::GoCashCounter);
    }
    AnalyticsManager::TriggerFirebaseEvent("ShopOpened");
    StartCoroutine(d->LoadingDoor(true));
    d->opened = false;
    // The day's clock starts on the first opening of the scene only.
    if (!shopOpenTime) {
      shopOpenTime = true;
      if (TimeManager* clock = TimeManager::instance.get()) clock->StartShop();
    }
  } else {
    AnalyticsManager::TriggerFirebaseEvent("ShopClosed");
    StartCoroutine(d->LoadingDoor(false));
    d->opened = true;
  }
}

void ToviCharacter::TapShopDoor(Door* tapped) {
  Door* d = tapped ? tapped : door.get();
  if (!d) return;
  engine::Outline* outline = d->gameObject()->GetComponent<engine::Outline>();
  // A tap on the door does not open the shop once the day has ended.
  const bool dayEnded = TimeManager::instance && TimeManager::instance->dayEnd;
  // Uses the same meaning of opened as ToggleShopDoor. After the day's end a tap always takes the
  // closing branch, so a shop already closed stays closed and only gets the red outline.
  if (d->opened && !dayEnded) {
    if (outline) outline->color = glm::vec4(0.f, 1.f, 0.f, 1.f);
    Click();
    if (!Done(TS::OpenShop)) {
      SetTutorialFlag(TS::OpenShop, 1);
      ShowTutorial(TS::GoCashCounter);
    }
    StartCoroutine(d->LoadingDoor(true));
    d->opened = false;
    if (!shopOpenTime) {
      shopOpenTime = true;
      if (TimeManager* clock = TimeManager::instance.get()) clock->StartShop();
    }
  } else {
    if (outline) outline->color = glm::vec4(1.f, 0.f, 0.f, 1.f);
    StartCoroutine(d->LoadingDoor(false));
    d->opened = true;
  }
}

void ToviCharacter::OnTriggerEnter(engine::Collider* other) {
  if (!other || other->gameObject()->name != "TriggerTrash") return;
  if (auto* bin = engine::GameObject::FindObjectOfType<Dumpset>()) bin->OpenBox(true);
}

void ToviCharacter::OnTriggerExit(engine::Collider* other) {
  if (!other || other->gameObject()->name != "TriggerTrash") return;
  if (auto* bin = engine::GameObject::FindObjectOfType<Dumpset>()) bin->OpenBox(false);
}

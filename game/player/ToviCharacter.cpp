/*
 * Drives the player's walking, looking and eraser, and the first two tutorial steps. Each frame
 * Update runs ManagerLogic and refreshes the look sensitivity; each physics step MovementStep uses
 * that sensitivity to walk and turn the camera. The flags on BOOL steer it: IsLocked stops walking
 * but leaves looking, while IsMoveCameraForPay and IsCharacterBlocked stop both.
 * ResetCameraPosition moves the camera to the payment view and back, and clears the payment flag
 * on its return. Awake has to add BOOL first, since MovementStep does nothing without it.
 */
#include "game/player/ToviCharacter.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/ToviBackend.h"
#include "game/core/ToviController.h"
#include "game/core/ToviRef.h"
#include "game/customers/CashRegister.h"
#include "game/player/BooleanManager.h"
#include "game/player/StringsManager.h"
#include "game/player/ToviLinker.h"
#include "game/progress/TutorialManager.h"

using Tovimont::ToviBackend;

namespace {

// Distance from the saved local position below which the flight home counts as finished.
constexpr float kReturnEndDistance = 0.003497599f;
constexpr float kFlightSeconds = 2.f;

// Linear quaternion interpolation along the shorter arc, normalised; t clamped to 0..1.
glm::quat Nlerp(const glm::quat& a, glm::quat b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  // A quaternion and its negative are the same rotation, so flipping b when the dot product is
  // negative keeps the turn under a half circle.
  if (glm::dot(a, b) < 0.f) b = -b;
  glm::quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
  const float len = glm::length(q);
  // A zero length cannot be normalised; the target rotation is returned rather than dividing by
  // zero.
  return len > 0.f ? q / len : b;
}

void ShowTutorial(TutorialState state) {
  if (TutorialManager* t = TutorialManager::instance.get()) t->ShowTutorial(state);
}

}  // namespace

// The walk's start point, customerNote and the private members are not passed on; a new field
// reaches the visitor only when it is added here.
void ToviCharacter::Fields(engine::FieldVisitor& v) {
  engine::Behaviour::Fields(v);
  v("_Controller", _Controller);
  v("_ToviController", _ToviController);
  v("BOOL", BOOL);
  v("STINGCONTROLLER", STINGCONTROLLER);
  v("CashData", CashData);
  v("SpeedMovement", SpeedMovement);
  v("SenstiveCamX", SenstiveCamX);
  v("SenstiveCamY", SenstiveCamY);
  v("Distance", Distance);
  v("CameraTransform", CameraTransform);
  v("Eraser", Eraser);
  v("HolderBox", HolderBox);
  v("SkipMask", SkipMask);
  v("DoorActive", DoorActive);
  v("OBJMoving", OBJMoving);
  v("SelectedTarget", SelectedTarget);
  v("LastActiveItem", LastActiveItem);
  v("LastShelf", LastShelf);
  v("BoxHolding", BoxHolding);
  v("InteractHistroy", InteractHistroy);
  v("ShelfingTriggers", ShelfingTriggers);
  v("PositionCamera", PositionCamera);
  v("RotationCamera", RotationCamera);
  v("inputText", inputText);
  v("value1", value1);
  v("myCanvas", myCanvas);
  v("canvasUiCash", canvasUiCash);
  v("wrongValueText", wrongValueText);
  v("ShelfTrigger", ShelfTrigger);
  v("door", door);
  v("computerhitedObject", computerhitedObject);
  v("hitCashCounterObject", hitCashCounterObject);
  v("interactiveBox", interactiveBox);
  v("interactiveShelf", interactiveShelf);
  v("newBoxHolding", newBoxHolding);
  v("itemPricesList", itemPricesList);
  v("_1dollar", _1dollar);
  v("_5dollar", _5dollar);
  v("_10dollar", _10dollar);
  v("_20dollar", _20dollar);
  v("_50dollar", _50dollar);
  v("_1cent", _1cent);
  v("_5cent", _5cent);
  v("_10cent", _10cent);
  v("_25cent", _25cent);
  v("_50cent", _50cent);
  v("resetLast", resetLast);
  v("okBtn", okBtn);
  v("EnteredAmount", EnteredAmount);
  v("cashUiCanvas", cashUiCanvas);
  v("valueStack", valueStack);
  v("cashStack", cashStack);
  v("totalValue", totalValue);
  v("customerValues", customerValues);
  v("changeGivebackToCustomer", changeGivebackToCustomer);
  v("inputValues", inputValues);
  v("tutorialBoolLook", tutorialBoolLook);
  v("tutorialBoolMove", tutorialBoolMove);
  v("itemHand", itemHand);
  v("cardHand", cardHand);
  v("shopFirstHand", shopFirstHand);
  v("shopOpenTime", shopOpenTime);
  v("toastControl", toastControl);
  v("counterCheck", counterCheck);
  v("animStrings", animStrings);
  v("selectedCashForStack", selectedCashForStack);
  v("doorObject", doorObject);
  v("computerObject", computerObject);
  v("smoothValue", smoothValue);
  v("onButtonClickLisenerAdded", onButtonClickLisenerAdded);
  v("leaveTimes", leaveTimes);
  v("timesStampsToWatchAds", timesStampsToWatchAds);
  v("timer", timer);
  v("interAdsTreshold", interAdsTreshold);
}

void ToviCharacter::Awake() {
  // The first character to wake keeps the shared reference; a later one does not replace it.
  if (!instance) instance = this;
  CashData = engine::GameObject::FindObjectOfType<CashRegister>(true);
  BOOL = gameObject()->AddComponent<BooleanManager>();
  STINGCONTROLLER = gameObject()->AddComponent<StringsManager>();
}

void ToviCharacter::Start() {
  // The buttons sit on a ToviLinker beside the controller; without one the eraser switches stay
  // unwired.
  ToviLinker* linker = _ToviController ? _ToviController->gameObject()->GetComponent<ToviLinker>() : nullptr;
  if (!linker) return;
  const engine::Ref<ToviCharacter> me(this);
  if (linker->EmptyHand)
    linker->EmptyHand->onClick.AddListener([me] {
      if (me) me->SetEraser(false);
    });
  // A second press on ERASE puts the eraser away again, as HAND does.
  if (linker->ActiveEraser)
    linker->ActiveEraser->onClick.AddListener([me] {
      // The state is read at the press, not at binding, so this toggles. SetEraser may still
      // refuse the change.
      if (me) me->SetEraser(!(me->BOOL && me->BOOL->IsEraser));
    });
}

void ToviCharacter::Update() {
  // The decision runs first, so the sensitivity and the badge below reflect any state it changes
  // in the same frame.
  ManagerLogic();
  ManagerCamera();
  // The eraser switch's badge: the eraser in hand.
  if (ToviLinker* linker = _ToviController ? _ToviController->gameObject()->GetComponent<ToviLinker>() : nullptr)
    ToviLinker::ShowBadge(linker->ActiveEraser.get(), BOOL && BOOL->IsEraser);
}

void ToviCharacter::ManagerCamera() {
  auto& store = engine::PreferenceStore::Instance();
  // While locked, one stored value serves both axes; otherwise each axis has its own. A stored 0.5
  // gives 4, and a missing key gives 0, which leaves no look speed.
  if (BOOL && BOOL->IsLocked) {
    SenstiveCamX = SenstiveCamY = store.GetFloat(ToviRef::ValueCashier, 0.f) * 8.f;
  } else {
    SenstiveCamX = store.GetFloat(ToviRef::ValueLookX, 0.f) * 8.f;
    SenstiveCamY = store.GetFloat(ToviRef::ValueLookY, 0.f) * 8.f;
  }
}

void ToviCharacter::FixedUpdate() { MovementStep(); }

void ToviCharacter::MovementStep() {
  if (!BOOL) return;
  if (BOOL->IsMoveCameraForPay || BOOL->IsCharacterBlocked) return;
  ToviController* controller = _ToviController.get();
  // Either flag opens movement: the store has started, or the controller reports the game as
  // started.
  if (!BOOL->IsStoreStart && !(controller && controller->IsStartGame)) return;
  engine::Transform* cam = CameraTransform.get();
  if (!BOOL->IsLocked) {
    // Walking only opens up once the player has looked around.
    if (TutorialFlag(TutorialState::LookAround) == 1)
      ToviBackend::DirectionMovingCharacterController(_Controller.get(), cam, SpeedMovement);
    // Any step counts as the first walk, straight ahead too: measured from where the body stood.
    const glm::vec3 at = _Controller ? _Controller->transform()->localPosition() : glm::vec3(0.f);
    if (_Controller && !walkStartKnown_) {
      walkStart_ = at;
      walkStartKnown_ = true;
    }
    // Only x and z are compared, so a change of height alone, such as settling on the floor, is
    // not a step. The latch is set before the coroutine starts, so later physics steps do not
    // start it again.
    if (_Controller && (at.x != walkStart_.x || at.z != walkStart_.z) && !tutorialBoolMove) {
      tutorialBoolMove = true;
      StartCoroutine(NextTutorialOnMoveAround());
    }
  }
  ToviBackend::CameraLooking(cam, cam, smoothValue, SenstiveCamX, SenstiveCamY, glm::vec3(0.f),
                             Tovimont::CameraMods::fps);
  // A pitch above zero counts as having looked around. The latch keeps this from starting a new
  // coroutine on every physics step.
  if (cam && cam->localEulerAngles().x > 0.f && !tutorialBoolLook) {
    tutorialBoolLook = true;
    StartCoroutine(NextTutorialOnLookAround());
  }
  // A finger dragging across a tappable object turns the view twice as fast.
  if (controller && controller->isDragging)
    ToviBackend::CameraLooking(cam, cam, smoothValue, SenstiveCamX, SenstiveCamY, glm::vec3(0.f),
                               Tovimont::CameraMods::fps);
}

// Each pass blends from the camera's current pose, not from where the flight began, so the factor
// applies to the distance still left: one second into the two-second flight, t is 0.5 and half the
// remainder is closed in that frame. The final pass sets the exact pose, because the blending
// alone need not reach it.
engine::Coroutine ToviCharacter::ResetCameraPosition(bool Moving) {
  const float duration = kFlightSeconds;
  float elapsed = 0.f;
  for (;;) {
    engine::Transform* cam = CameraTransform.get();
    engine::Transform* goal = CashData ? CashData->CameraReference.get() : nullptr;
    // Both objects are looked up again on every pass, since either may disappear between frames.
    // The goal matters only on the way to the register.
    if (!cam || (Moving && !goal)) co_return;
    if (elapsed >= duration) {
      if (Moving) {
        cam->SetPositionAndRotation(goal->position(), goal->rotation());
      } else {
        cam->SetLocalPosition(PositionCamera);
        cam->SetLocalEulerAngles(RotationCamera);
        if (BOOL) {
          // MovementStep stays idle while IsMoveCameraForPay is set, so walking and looking return
          // only when the camera is home.
          BOOL->IsCheckingMethode = false;
          BOOL->IsMoveCameraForPay = false;
        }
      }
      co_return;
    }
    const float t = elapsed / duration;
    const float tc = std::clamp(t, 0.f, 1.f);
    // The payment view is followed in world space because it belongs to the register; the way back
    // uses the local pose saved for the camera.
    if (Moving) {
      cam->SetPosition(glm::mix(cam->position(), goal->position(), tc));
      cam->SetRotation(Nlerp(cam->rotation(), goal->rotation(), t));
    } else {
      // Already home: finish at the next pass instead of easing for the whole flight.
      if (glm::distance(cam->localPosition(), PositionCamera) < kReturnEndDistance) elapsed = duration;
      cam->SetLocalPosition(glm::mix(cam->localPosition(), PositionCamera, tc));
      cam->SetLocalRotation(Nlerp(cam->localRotation(), engine::QuatFromEuler(RotationCamera), t));
    }
    elapsed += engine::Time::deltaTime;
    co_await engine::NextFrame();
  }
}

engine::Coroutine ToviCharacter::NextTutorialOnLookAround() {
  co_await engine::Wait(2.0);
  // The flag is checked after the wait, so a step completed in the meantime is not announced
  // twice. Setting it to 1 is also what lets MovementStep start walking.
  if (TutorialFlag(TutorialState::LookAround) != 1) {
    SetTutorialFlag(TutorialState::LookAround, 1);
    ShowTutorial(TutorialState::MoveAround);
  }
}

engine::Coroutine ToviCharacter::NextTutorialOnMoveAround() {
  co_await engine::Wait(2.0);
  // Follows the same pattern as the look-around step: a flag already at 1 leaves the tutorial
  // where it is.
  if (TutorialFlag(TutorialState::MoveAround) != 1) {
    SetTutorialFlag(TutorialState::MoveAround, 1);
    ShowTutorial(TutorialState::PickedDeliveryItems);
  }
}

void ToviCharacter::SettingBtnPressed() {
  if (doorObject) doorObject->SetActive(false);
  if (computerObject) computerObject->SetActive(false);
}

void ToviCharacter::SettingCrossPressed() {
  // Switches both objects on whatever their state was before the panel opened.
  if (doorObject) doorObject->SetActive(true);
  if (computerObject) computerObject->SetActive(true);
}

void ToviCharacter::SetEraser(bool Status) {
  // Both refusals come before any change, so the mode string, the flag and the visible eraser stay
  // in step. They also refuse putting the eraser away, not just taking it out.
  if (BOOL && (BOOL->IsHoldingBox || BOOL->IsHoldingBigBox)) return;
  if (CashData && CashData->IsLocked) return;
  if (STINGCONTROLLER) STINGCONTROLLER->ModeActiveErased = Status ? "true" : "false";
  if (BOOL) BOOL->IsEraser = Status;
  if (Eraser) Eraser->gameObject()->SetActive(Status);
}

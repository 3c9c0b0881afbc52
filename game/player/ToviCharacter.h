#pragma once
// The player: a body moved by a character controller with the camera as the viewpoint, walked
// with the on-screen joystick and turned with the touch pad. It also carries the state of the
// interaction targeting, carrying and the player's side of payment, whose behaviour lives with
// those features; the whole field list is here.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/stock/ItemType.h"

class ToviController;
class BooleanManager;
class StringsManager;
class CashRegister;
class ToviBox;
class TriggerShelf;
class Door;
class SetPrice;
class ToviLinker;

class ToviCharacter : public engine::Behaviour {
  TOVI_COMPONENT(ToviCharacter)

 public:
  static inline engine::Ref<ToviCharacter> instance;
  using ItemTypeEnum = ::ItemTypeEnum;
  // Length of the secondary ray that finds the floor, shelves and the bin while carrying or moving.
  static constexpr float kReachWhileHolding = 8.f;
  static constexpr float kReach = 6.f;

  engine::Ref<engine::CharacterController> _Controller;  // the player's body
  engine::Ref<ToviController> _ToviController;
  engine::Ref<BooleanManager> BOOL;
  engine::Ref<StringsManager> STINGCONTROLLER;
  engine::Ref<CashRegister> CashData;
  float SpeedMovement = 7.f;
  float SenstiveCamX = 8.f;
  float SenstiveCamY = 8.f;
  float Distance = 6.f;
  engine::Ref<engine::Transform> CameraTransform;
  engine::Ref<engine::Transform> Eraser;
  engine::Ref<engine::Transform> HolderBox;
  int32_t SkipMask = 0;
  engine::Ref<engine::Transform> DoorActive;
  engine::Ref<engine::Transform> OBJMoving;
  engine::Ref<engine::Transform> SelectedTarget;
  engine::Ref<engine::Transform> LastActiveItem;
  engine::Ref<engine::Transform> LastShelf;
  engine::Ref<ToviBox> BoxHolding;
  std::vector<engine::Ref<ToviBox>> InteractHistroy;
  std::vector<engine::Ref<TriggerShelf>> ShelfingTriggers;
  glm::vec3 PositionCamera{0.f};
  glm::vec3 RotationCamera{0.f};
  engine::Ref<engine::Text> inputText;
  std::string value1;
  engine::Ref<engine::GameObject> myCanvas;
  engine::Ref<engine::GameObject> canvasUiCash;
  engine::Ref<engine::GameObject> wrongValueText;
  engine::Ref<TriggerShelf> ShelfTrigger;
  engine::Ref<Door> door;
  engine::Ref<engine::GameObject> computerhitedObject;
  engine::Ref<engine::GameObject> hitCashCounterObject;
  engine::Ref<engine::GameObject> interactiveBox;
  engine::Ref<engine::GameObject> interactiveShelf;
  engine::Ref<ToviBox> newBoxHolding;
  std::vector<engine::Ref<engine::Component>> itemPricesList;
  engine::Ref<engine::Button> _1dollar, _5dollar, _10dollar, _20dollar, _50dollar;
  engine::Ref<engine::Button> _1cent, _5cent, _10cent, _25cent, _50cent;
  engine::Ref<engine::Button> resetLast, okBtn;
  engine::Ref<engine::Text> EnteredAmount;
  engine::Ref<engine::GameObject> cashUiCanvas;
  std::vector<float> valueStack;                           // last on top
  std::vector<engine::Ref<engine::GameObject>> cashStack;  // last on top
  float totalValue = 0.f;
  std::vector<int> customerValues{5, 10, 20, 50, 100};
  float changeGivebackToCustomer = 0.f;
  std::vector<std::string> inputValues;  // last on top
  bool tutorialBoolLook = false;
  bool tutorialBoolMove = false;
  glm::vec3 walkStart_{0.f};  // where the body stood when walking first could start
  bool walkStartKnown_ = false;
  engine::Ref<engine::GameObject> itemHand, cardHand, shopFirstHand;
  bool shopOpenTime = false;
  bool toastControl = false;
  bool counterCheck = false;
  std::vector<std::string> animStrings{"CustomerWaiting1", "CustomerWaiting2", "CustomerWaiting3"};
  engine::Ref<engine::GameObject> selectedCashForStack;
  engine::Ref<engine::GameObject> doorObject, computerObject;
  float smoothValue = 0.1f;
  bool onButtonClickLisenerAdded = false;
  int32_t leaveTimes = 0;
  int32_t timesStampsToWatchAds = 4;
  int32_t timer = 0;
  int32_t interAdsTreshold = 350;

  void Awake() override;
  // Wires the eraser's switches (HAND, ERASE) of the action buttons.
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  // Stepping in front of the bin opens its lids.
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

  // The per-frame targeting decision: which action buttons are offered for what the player
  // looks at, and what each does. A failure inside one frame's decision is logged; the next
  // frame decides afresh.
  void ManagerLogic();
  // What the primary ray hit at the last decision, or null.
  engine::GameObject* PrimaryTarget() const { return primaryTarget_.get(); }

  // Handlers the decision binds to the action buttons.
  void FillShelfFromBox();
  void DropHeldBox();
  void UnpackBigBox(ToviBox* box);
  void StartMovingObject();
  void RotateGhostLeft();
  void RotateGhostRight();
  void PlaceIN();
  void SetComputer();
  void OpenShelfPrices(TriggerShelf* row);
  void EnterCashCounter();
  // The interact button at a shop door; the variant first bound plays the click sound.
  void ToggleShopDoor(bool withClick);
  // The door tapped directly.
  void TapShopDoor(Door* tapped);
  // Look sensitivity from the settings, refreshed every frame.
  void ManagerCamera();
  // One walking and looking step, once per physics step.
  void MovementStep();

  // The camera's flight to the payment view (true) or back to the saved pose (false).
  engine::Coroutine ResetCameraPosition(bool Moving);
  engine::Coroutine NextTutorialOnLookAround();
  engine::Coroutine NextTutorialOnMoveAround();

  // The settings panel opens and closes.
  void SettingBtnPressed();
  void SettingCrossPressed();
  // The eraser in hand (true) or put away (false); refused while a box is carried or at the counter.
  void SetEraser(bool Status);

  // The player's side of the checkout: stepping behind the counter and scanning
  // (game/player/PlayerCheckout.cpp); the payment is the checkout's (game/customers/CheckoutPayment).
  void OnLeaveCashCounterPressed();
  void LeaveCashCounter();
  void InteractWithItem(engine::GameObject* item);
  void InteractWithCard(engine::GameObject* card);
  void InteractWithCash(engine::GameObject* cash);
  void TakeCardPayment();
  void TakeAction_Cash();
  // Card terminal keys: a digit or ".", the delete key, the check key.
  void Input(std::string_view value);
  void Resetvalue();
  void CheckCardAmount();
  // Cash drawer keys: a denomination, undo, OK.
  void AddValue(float value);
  void UndoLastAction();
  void OkBtnPressed();
  void WrongValueToast();
  // What the customer at the counter handed over in cash (0 while no cash payment runs).
  float customerNote = 0.f;

  void Fields(engine::FieldVisitor& v) override;

 private:
  friend class CheckoutPayment;
  void DecideFrame();
  // The steps of DecideFrame. The cash counter's: true when it ends the frame.
  bool CashCounterStep(engine::GameObject* obj, ToviLinker& L, const BooleanManager& B);
  void FreeHandsStep(const engine::RaycastHit& hit, ToviController* controller, ToviLinker& L, const BooleanManager& B);
  void OfferPriceButton(SetPrice& tag, ToviLinker& L);
  void OfferMoveButton(engine::GameObject* piece, ToviLinker& L, const BooleanManager& B, bool handsFull);
  // A big box with free hands: offers UnpackItem when it may and ends the frame (true).
  bool OfferUnpackButton(engine::GameObject* obj, ToviLinker& L, const BooleanManager& B, bool handsFull);
  // The carrying routine; false when it ends the frame.
  bool CarryingRoutine(engine::RaycastHit& hit);
  void FixtureStep(const engine::RaycastHit& hit, int layer);
  void ClearShelfMarkers();
  engine::Coroutine NoMoreProductsToast();
  engine::Ref<engine::GameObject> primaryTarget_;
  engine::Ref<TriggerShelf> priceRow_;  // the row ChangePriceBtn is bound to
  engine::Ref<ToviBox> unpackBox_;      // the box UnpackItem is bound to
  uint64_t counterTap_ = 0;             // the subscriptions to the fixtures' taps
  uint64_t computerTap_ = 0;
  bool cardAccepted_ = false;  // a card payment is being taken: a second check press is ignored
};

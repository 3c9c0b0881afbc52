#pragma once
// The hub of the play scene. It starts each visit of the play scene (first-launch values, the
// world rebuild, colours, expansion blockers), owns the game state, keeps the heads-up display
// of money, energy, day, checkouts, shop name and store level current, applies the store-level
// rule, keeps the world save, and shows the short on-screen notifications. Its fields and
// operations keep the names the rest of the game, the automation and the inspector use; the work
// of a feature lives with it and the operation here is one line into it (the price panel in
// game/stock/PricePanel, the world rebuild in game/core/WorldRebuild, the tutorial's deliveries in
// game/computer/TutorialDelivery). The money and energy read-outs follow money::Changed and
// energy::Changed, the notifications notices::Posted.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameState.h"

class ToviUI;
class Tovidata;
class ToviLinker;
class ToviTransform;
class ToviMods;
class ToviCharacter;
class ToviCustomColor;
class ComputerController;
class ToviBox;
class TriggerShelf;
class ItemInfo;
namespace engine {
class EventTrigger;
enum class EventTriggerType : uint8_t;
}  // namespace engine
namespace delivery {
struct OrderedLine;
}
namespace game {
struct ManagerSpawning;
}

class ToviController : public engine::Behaviour {
  TOVI_COMPONENT(ToviController)

 public:
  // Game-wide state; survives scene reloads.
  static inline GameState currentGameState = GameState::GameRun;
  // Delivery orders of this run; read and advanced by delivery spawning.
  static inline int32_t orderCounter = -2;
  // The first controller created; a destroyed one no longer counts.
  static inline engine::Ref<ToviController> instance;

  // Sibling components, fetched by Init.
  engine::Ref<ToviUI> UIController;
  engine::Ref<Tovidata> DATAController;
  engine::Ref<ToviLinker> LinkerController;
  engine::Ref<ToviTransform> TransformController;
  engine::Ref<ToviMods> ModsController;
  engine::Ref<ToviCharacter> CharacterController;
  engine::Ref<ToviCustomColor> ColorManagement;
  engine::Ref<::ComputerController> ComputerController;

  // HUD texts and images.
  engine::Ref<engine::Text> NameStore;
  engine::Ref<engine::Text> CashValue;
  engine::Ref<engine::Text> StoreLevel;
  engine::Ref<engine::Image> LevelValueFill;
  engine::Ref<engine::Text> dayShop;
  engine::Ref<engine::Text> timeShop;
  engine::Ref<engine::Text> completedCheckouttext;
  engine::Ref<engine::Text> objectiveCheckouts4Text;
  engine::Ref<engine::Text> objectiveCheckouts8Text;
  engine::Ref<engine::Text> objectiveCheckouts12Text;
  engine::Ref<engine::Text> objectiveCheckouts15Text;
  engine::Ref<engine::Text> objectiveCheckoutsGenericText;
  engine::Ref<engine::Text> objectiveCheckoutsGenericTotalText;

  // Expansion blockers.
  engine::Ref<engine::GameObject> BoxOne, BoxTwo, BoxThree, BoxFour, BoxFive, BoxSix, BoxSeven, BoxEight;

  // Screens and shortcut buttons.
  engine::Ref<engine::GameObject> welcomeScreen;
  engine::Ref<engine::GameObject> ObjectiveScreen;
  engine::Ref<engine::GameObject> notificationCanvas;
  engine::Ref<engine::GameObject> plusBtnCash;
  engine::Ref<engine::GameObject> plusBtnEnergy;
  engine::Ref<engine::GameObject> computerBg;
  engine::Ref<engine::GameObject> bankPage;
  engine::Ref<engine::GameObject> customizationPage;
  engine::Ref<engine::GameObject> shopPage;

  // Shared state read and written by other parts of the game.
  bool BlockTutorial = false;
  bool IsStartGame = false;
  bool IsEmptyShop = true;
  int32_t TotalItems = 0;
  bool isDragging = false;
  bool globalComputerInteraction = false;
  bool shopEmpty = false;
  engine::Ref<engine::GameObject> shelfTutorial;
  engine::Ref<engine::Transform> tutorialShelfTransform;  // where the first start's shelf is unpacked
  engine::Ref<engine::GameObject> spawnBoxRef;
  engine::Ref<engine::GameObject> directionForEmptyShop;
  engine::Ref<engine::GameObject> shopSignGameObject;
  engine::Ref<engine::GameObject> waypointIndicatorPrefab;
  engine::Ref<engine::GameObject> hitCashCounterObject;
  engine::Ref<engine::Transform> flyingCardPos;
  engine::Ref<engine::Transform> userCashPos;
  std::vector<engine::Ref<engine::Transform>> userCoinsRandomPositions;
  engine::Ref<engine::Button> cashOkBtn, cashUndoBtn;
  engine::Ref<engine::Button> one, two, three, four, five, six, seven, eight, nine, zero, dot;
  engine::Ref<engine::GameObject> cash1DollorPrefab;
  engine::Ref<engine::GameObject> oneCentPrefab;
  std::vector<std::string> cashDollorsTextures;
  std::vector<std::string> centDollorTextures;
  engine::Ref<engine::GameObject> toastPrefab;
  engine::Ref<engine::Transform> toastParent;

  // Price panel (its work: game/stock/PricePanel).
  engine::Ref<engine::Slider> priceChnageSlider;
  engine::Ref<engine::Graphic> component, component1, component2, component3, component4, component5;
  engine::Ref<engine::Button> plusButton, minusButton;
  float valueChangeRate = 0.01f;
  float repeatRate = 0.1f;
  bool isHoldingPlus = false;
  bool isHoldingMinus = false;
  bool sliderValueChange = false;
  engine::Ref<engine::GameObject> priceChangeHand1, priceChangeHand2;
  engine::Ref<engine::GameObject> wrongValueEnteredToast;
  engine::Ref<engine::GameObject> computerObjectParent;

  // Notifications.
  engine::Ref<engine::GameObject> NotificationPref;
  bool isNotificationActive = false;
  // At most this many notices at once: a new one pushes the oldest out.
  int32_t maxNotifications = 3;
  // Messages over the view (the evening banners) hidden while a screen the player works in is
  // open.
  std::vector<engine::Ref<engine::GameObject>> hiddenUnderPanels;

  // Furniture ghost colours: a free and a blocked spot.
  glm::vec4 NormalColor{0.f, 1.f, 0.f, 0.35f};
  glm::vec4 WrongColor{1.f, 0.f, 0.f, 0.35f};

  // Store-level points needed for one level.
  float StoreLevelTotalAmount = 6.f;
  bool soundIsOn = true;

  // Lifecycle.
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  bool OnInvoke(std::string_view method) override;

  // Display operations: each reads the store and writes one label.
  void UpdateCash();
  void UpdateEnergy();
  void UpdateCheckout();
  void UpdateDay();
  void LevelUpdate();

  void Init();
  void UpdateBoxsRoom();
  void InitColor();

  // Buttons of the scene.
  void CloseWelcomeScreen();
  void CloseObjectiveScreen();
  void PlusBtnCashDirectPressed();
  void PlusBtnCashPressed();
  void PlusBtnEnergyPressed();
  void enableDisableSound();

  // World save. Objects pass their own record text (the last one written for them), so that
  // objects sharing an identity keep a record each. SaveDataObject returns the object's record text
  // after the move ("" when the save holds none for it).
  void AddDataObject(std::string_view ID);
  std::string SaveDataObject(engine::GameObject* ModelObject, std::string_view NameIcon, std::string_view ItemTitle,
                             int32_t TotalItems, std::string_view IDInstance, const glm::vec3& NewPos,
                             const glm::vec3& NewRot, int32_t STMode);
  void RemoveObject(std::string_view ID);
  void LoadAllData();

  // Notifications, the pick-up prompt and the shop-name entry.
  void SpawnNotification(std::vector<std::string> Information);
  // The delivery operation: announces the products, then makes each line's box and times its
  // delivery (game/computer/Delivery.h).
  void SpawnNotification(std::vector<std::string> Information, const std::vector<delivery::OrderedLine>& Items);
  void ActivateInventory(ToviBox* box, bool Status);
  void SetNameChange();

  // Price panel: the slider moved by an amount, clamped to its range.
  void ChangeSliderValue(float changeAmount);
  // Opens the price panel for a shelf row holding at least one unit.
  void PanelPriceOpenBySHELF(TriggerShelf* Shelf);
  void OnPlusButtonClicked();
  void OnMinusButtonClicked();
  void OnPlusButtonPressed();
  void OnPlusButtonReleased();
  void OnMinusButtonPressed();
  void OnMinusButtonReleased();
  static void AddEventTriggerEntry(engine::EventTrigger* trigger, engine::EventTriggerType eventType,
                                   std::function<void()> callback);
  void OnCompleteInterstitialChangePriceOkBtn(const std::string& callBack);
  // The state of the panel's current opening.
  struct PriceOpening {
    engine::Ref<ItemInfo> unit;
    engine::Ref<engine::Text> tagText;
    float sale = 0.f;
    int consumedEnergy = 0;
    float openingPrice = 0.f;
    float startValue = 0.f;
    float midValue = 0.f;
  };
  PriceOpening priceOpening;
  // Confirms the price being edited (the panel's confirm button).
  void ConfirmPrice();

  // The tutorial's delivery of one line at the first start: the box is there at once. Returns the
  // box (null when none could be made).
  engine::GameObject* SpawnNotificationNew(std::vector<std::string> Information, const game::ManagerSpawning& line);

  void Fields(engine::FieldVisitor& v) override;

  // Message texts on screen now, oldest first (automation and tests).
  std::vector<std::string> NotificationsOnScreen() const;
  // Whether a screen the player works in (computer, price panel, settings, first-start screens,
  // day's end) is open: what happens on the shop floor is not noticed over it, and the evening
  // banners step aside.
  bool PanelOpen() const;

 private:
  friend class PricePanel;  // the price panel's work, kept with the stock (game/stock/PricePanel.h)
  uint64_t priceSliderToken_ = 0;
  uint64_t cashToken_ = 0;  // the money and energy read-outs follow every change
  uint64_t energyToken_ = 0;
  uint64_t noticesToken_ = 0;  // what notices::Post asks to show
  bool priceHoldHandlersAdded_ = false;
  void DelayForFirstBox();
  void PickUpPressed(engine::Ref<ToviBox> box);
  engine::Coroutine NotificationSequence(std::vector<std::string> Information);
  engine::Coroutine ShowObjectiveScreenAfterDelay();
  engine::GameObject* MakeNotification(const std::string& text);
  struct Notice {
    engine::Ref<engine::GameObject> object;
    std::string text;
    int count = 1;
  };
  std::vector<Notice> notifications_;
};

/*
 * Runs the play scene's shop state: it seeds the first game's values, fills the HUD from the
 * preference store, and handles notifications, the price panel, the world save and the pick-up
 * prompt. The store holds the lasting values, and the labels read their numbers back from it
 * instead of keeping copies. Awake registers the listeners and writes the first values. Start then
 * looks up the sibling components, and the steps after that depend on them. Price work is
 * forwarded to a PricePanel, and world records are edited as one saved text through worldsave.
 */
#include "game/core/ToviController.h"

#include <algorithm>
#include <optional>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/NumberText.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/computer/ComputerController.h"
#include "game/computer/Delivery.h"
#include "game/computer/SelectedShopTabCatagory.h"
#include "game/computer/TutorialDelivery.h"
#include "game/core/LoginPanel.h"
#include "game/core/Notices.h"
#include "game/core/NumberFormat.h"
#include "game/core/ToviBackend.h"
#include "game/core/ToviCustomColor.h"
#include "game/core/ToviMods.h"
#include "game/core/ToviRef.h"
#include "game/core/ToviTransform.h"
#include "game/core/ToviUI.h"
#include "game/core/Tovidata.h"
#include "game/core/WorldRebuild.h"
#include "game/core/WorldSave.h"
#include "game/player/BooleanManager.h"
#include "game/player/ToviCharacter.h"
#include "game/player/ToviLinker.h"
#include "game/player/ToviReference.h"
#include "game/progress/EndDayScript.h"
#include "game/progress/Energy.h"
#include "game/progress/Money.h"
#include "game/progress/TutorialManager.h"
#include "game/remoteconfig/MyRemoteConfigManager.h"
#include "game/settings/SliderMods.h"
#include "game/settings/ToviAudioManager.h"
#include "game/stock/ItemInfo.h"
#include "game/stock/PricePanel.h"
#include "game/stock/ShopCatalogue.h"
#include "game/stock/StockBuilder.h"
#include "game/stock/ToviBox.h"

using Tovimont::DataType;
using Tovimont::ToviBackend;

namespace {

// Stays empty until the first Start writes "done". Awake and Start both test it to detect a first
// game, so Awake must seed its values without setting it.
constexpr std::string_view kLauncher = "ToviLauncher";
constexpr std::string_view kDaysCounter = "DaysCounter";
constexpr std::string_view kTotalCheckOuts = "totalCheckOuts";
constexpr const char* kOrderHeader = "ITEMS ORDERD";
// Begins with a space because it is appended straight to a message: "Milk" becomes "Milk ARRIVED".
constexpr const char* kOrderSuffix = " ARRIVED";

// Skips an unset label, so callers can pass scene references without testing them first.
void WriteLabel(engine::Text* t, std::string s) {
  if (t) t->text = std::move(s);
}

void ShowIf(engine::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}

// An interstitial at one of the game's breaks, when its remote switch is on. The request does
// not wait; the completion only reports the placement.
void StaticInterstitial(bool remoteSwitch, const char* completionEvent) {
  // With the switch off or no ads manager the function just returns, and the completion event is
  // not sent either.
  if (!remoteSwitch) return;
  AdsManager* ads = AdsManager::Instance.get();
  if (!ads) return;
  // The callback may run after this function has returned, so it captures its own copy of the
  // event name.
  const std::string event = completionEvent;
  ads->ShowStaticInterstitial([event](const std::string&) { AnalyticsManager::TriggerFirebaseEvent(event); });
}

}  // namespace

namespace {

// Statics and the sibling components.
void SiblingsFields(ToviController& c, engine::FieldVisitor& v) {
  // These two are static, so each controller visited hands over the same two variables.
  v("currentGameState", ToviController::currentGameState);
  v("orderCounter", ToviController::orderCounter);
  v("UIController", c.UIController);
  v("DATAController", c.DATAController);
  v("LinkerController", c.LinkerController);
  v("TransformController", c.TransformController);
  v("ModsController", c.ModsController);
  v("CharacterController", c.CharacterController);
  v("ColorManagement", c.ColorManagement);
  v("ComputerController", c.ComputerController);
}

// The HUD texts and images.
void HudFields(ToviController& c, engine::FieldVisitor& v) {
  v("NameStore", c.NameStore);
  v("CashValue", c.CashValue);
  v("StoreLevel", c.StoreLevel);
  v("LevelValueFill", c.LevelValueFill);
  v("dayShop", c.dayShop);
  v("timeShop", c.timeShop);
  v("completedCheckouttext", c.completedCheckouttext);
  v("objectiveCheckouts4Text", c.objectiveCheckouts4Text);
  v("objectiveCheckouts8Text", c.objectiveCheckouts8Text);
  v("objectiveCheckouts12Text", c.objectiveCheckouts12Text);
  v("objectiveCheckouts15Text", c.objectiveCheckouts15Text);
  v("objectiveCheckoutsGenericText", c.objectiveCheckoutsGenericText);
  v("objectiveCheckoutsGenericTotalText", c.objectiveCheckoutsGenericTotalText);
}

// Expansion blockers, screens and shortcut buttons.
void ScreensFields(ToviController& c, engine::FieldVisitor& v) {
  v("BoxOne", c.BoxOne);
  v("BoxTwo", c.BoxTwo);
  v("BoxThree", c.BoxThree);
  v("BoxFour", c.BoxFour);
  v("BoxFive", c.BoxFive);
  v("BoxSix", c.BoxSix);
  v("BoxSeven", c.BoxSeven);
  v("BoxEight", c.BoxEight);
  v("welcomeScreen", c.welcomeScreen);
  v("ObjectiveScreen", c.ObjectiveScreen);
  v("notificationCanvas", c.notificationCanvas);
  v("plusBtnCash", c.plusBtnCash);
  v("plusBtnEnergy", c.plusBtnEnergy);
  v("computerBg", c.computerBg);
  v("bankPage", c.bankPage);
  v("customizationPage", c.customizationPage);
  v("shopPage", c.shopPage);
}

// Shared state read and written by other parts of the game.
void SharedStateFields(ToviController& c, engine::FieldVisitor& v) {
  v("BlockTutorial", c.BlockTutorial);
  v("IsStartGame", c.IsStartGame);
  v("IsEmptyShop", c.IsEmptyShop);
  v("TotalItems", c.TotalItems);
  v("isDragging", c.isDragging);
  v("globalComputerInteraction", c.globalComputerInteraction);
  v("shopEmpty", c.shopEmpty);
  v("shelfTutorial", c.shelfTutorial);
  v("tutorialShelfTransform", c.tutorialShelfTransform);
  v("spawnBoxRef", c.spawnBoxRef);
  v("directionForEmptyShop", c.directionForEmptyShop);
  v("shopSignGameObject", c.shopSignGameObject);
  v("waypointIndicatorPrefab", c.waypointIndicatorPrefab);
  v("hitCashCounterObject", c.hitCashCounterObject);
  v("flyingCardPos", c.flyingCardPos);
  v("userCashPos", c.userCashPos);
  v("userCoinsRandomPositions", c.userCoinsRandomPositions);
  v("cashOkBtn", c.cashOkBtn);
  v("cashUndoBtn", c.cashUndoBtn);
  v("one", c.one);
  v("two", c.two);
  v("three", c.three);
  v("four", c.four);
  v("five", c.five);
  v("six", c.six);
  v("seven", c.seven);
  v("eight", c.eight);
  v("nine", c.nine);
  v("zero", c.zero);
  v("dot", c.dot);
  v("cash1DollorPrefab", c.cash1DollorPrefab);
  v("oneCentPrefab", c.oneCentPrefab);
  v("cashDollorsTextures", c.cashDollorsTextures);
  v("centDollorTextures", c.centDollorTextures);
  v("toastPrefab", c.toastPrefab);
  v("toastParent", c.toastParent);
}

// The price panel.
void PricePanelFields(ToviController& c, engine::FieldVisitor& v) {
  v("priceChnageSlider", c.priceChnageSlider);
  v("component", c.component);
  v("component1", c.component1);
  v("component2", c.component2);
  v("component3", c.component3);
  v("component4", c.component4);
  v("component5", c.component5);
  v("plusButton", c.plusButton);
  v("minusButton", c.minusButton);
  v("valueChangeRate", c.valueChangeRate);
  v("repeatRate", c.repeatRate);
  v("isHoldingPlus", c.isHoldingPlus);
  v("isHoldingMinus", c.isHoldingMinus);
  v("sliderValueChange", c.sliderValueChange);
  v("priceChangeHand1", c.priceChangeHand1);
  v("priceChangeHand2", c.priceChangeHand2);
  v("wrongValueEnteredToast", c.wrongValueEnteredToast);
  v("computerObjectParent", c.computerObjectParent);
}

// Notifications, ghost colours, the level rule and the sound switch.
void SettingsFields(ToviController& c, engine::FieldVisitor& v) {
  v("NotificationPref", c.NotificationPref);
  v("isNotificationActive", c.isNotificationActive);
  v("maxNotifications", c.maxNotifications);
  v("NormalColor", c.NormalColor);
  v("WrongColor", c.WrongColor);
  v("StoreLevelTotalAmount", c.StoreLevelTotalAmount);
  v("soundIsOn", c.soundIsOn);
}

}  // namespace

// Visits the base class's fields first, then the groups in a fixed order. The names are plain
// strings, so renaming a member does not change the name the visitor receives.
void ToviController::Fields(engine::FieldVisitor& v) {
  engine::Behaviour::Fields(v);
  SiblingsFields(*this, v);
  HudFields(*this, v);
  ScreensFields(*this, v);
  SharedStateFields(*this, v);
  PricePanelFields(*this, v);
  SettingsFields(*this, v);
}

// ---------------------------------------------------------------------------------------------
// Creation and start

void ToviController::Awake() {
  // A controller that wakes while another is already registered leaves that one in place, but
  // still adds its own listeners and runs the rest of Awake.
  if (!instance) instance = this;
  const engine::Ref<ToviController> me(this);
  // Each listener captures this reference and tests it before the call, so an announcement that
  // finds it empty does nothing.
  cashToken_ = money::Changed().AddListener([me](float) {
    if (me) me->UpdateCash();
  });
  energyToken_ = energy::Changed().AddListener([me](int) {
    if (me) me->UpdateEnergy();
  });
  noticesToken_ = notices::Posted().AddListener([me](const std::vector<std::string>& lines) {
    if (me) me->SpawnNotification(lines);
  });
  // Static, so it would otherwise keep the state in which an earlier play scene ended.
  currentGameState = GameState::GameRun;
  // The listener volume is global and outlives the scene; the switch starts on in every play
  // scene, so the sound must be on as well.
  engine::AudioListener::volume = 1.f;
  // First game only: 150 cash, level 1 and 100 energy. The marker stays unwritten here because
  // Start still has to see it empty.
  if (ToviBackend::GetValueFromString(kLauncher).empty()) {
    ToviBackend::SaveData(ToviRef::CashValue, "150", DataType::floatV);
    ToviBackend::SaveData(ToviRef::StoreLevel, "1", DataType::floatV);
    ToviBackend::SaveData(ToviRef::EnergyValue, "100", DataType::IntV);
    ShowIf(welcomeScreen, true);
    if (LevelValueFill) LevelValueFill->fillAmount = 0.f;
  }
  // Comes after the first values are saved: an absent level reads 0, so an earlier call would
  // label a new game as level 0.
  LevelUpdate();
}

// The three signals do not belong to this controller, so the tokens taken in Awake are handed back
// here. A listener added in Awake needs its removal here too.
void ToviController::OnDestroy() {
  money::Changed().RemoveListener(cashToken_);
  energy::Changed().RemoveListener(energyToken_);
  notices::Posted().RemoveListener(noticesToken_);
}

void ToviController::Start() {
  if (auto* flags = engine::GameObject::FindObjectOfType<BooleanManager>(true)) flags->IsStoreStart = true;
  IsStartGame = true;
  UpdateDay();
  // Has to come before the steps below: the first boxes need ComputerController, LoadAllData
  // passes on ModsController and InitColor reads ColorManagement.
  Init();
  if (ToviBackend::GetValueFromString(kLauncher).empty()) {
    Invoke("DelayForFirstBox", 0.5);
    for (SliderMods* s : engine::GameObject::FindObjectsOfType<SliderMods>(true)) s->Init();
    // The marker and the debt of first boxes are written inside one batch. A marker saved without
    // the debt would make the next start skip both branches, and boxes not yet sent would never
    // come.
    engine::PreferenceStore::Batch batch("the first start");
    ToviBackend::SaveData(kLauncher, "done", DataType::stringV);
    tutorialdelivery::OweFirstBoxes();
  } else if (tutorialdelivery::FirstBoxesOwed()) {
    // An earlier start wrote the marker but its boxes are still owed, so the delayed send is set
    // up again, without seeding anything.
    Invoke("DelayForFirstBox", 0.5);
  }
  UpdateBoxsRoom();
  LoadAllData();
  InitColor();
  // The saved value is an offset from 0.5: an absent key or 0 gives a scale of 0.5, and a saved
  // 0.5 gives 1.0.
  engine::RenderSettings::renderScale = ToviBackend::GetValueFromFloat(ToviRef::ValueResolution) + 0.5f;
  // Any non-zero flag shows the notification canvas, but the shortcut buttons need exactly 1 or a
  // day counter of at least 2. With the flag at 0 on day 2 the buttons show and the canvas does
  // not.
  const int fastDelivery = TutorialFlag(TutorialState::FastDelivery);
  ShowIf(notificationCanvas, fastDelivery != 0);
  const bool shortcuts = fastDelivery == 1 || engine::PreferenceStore::Instance().GetInt(kDaysCounter, 1) >= 2;
  ShowIf(plusBtnCash, shortcuts);
  ShowIf(plusBtnEnergy, shortcuts);
}

// Turns the name given to Invoke into a call. The text must match the one used in Start exactly;
// other names go on to the base class.
bool ToviController::OnInvoke(std::string_view method) {
  if (method == "DelayForFirstBox") {
    DelayForFirstBox();
    return true;
  }
  return engine::Behaviour::OnInvoke(method);
}

// Runs half a second after Start, when Init has already looked up ComputerController. The pointer
// is null if the scene has none.
void ToviController::DelayForFirstBox() { tutorialdelivery::SendFirstBoxes(ComputerController.get()); }

engine::GameObject* ToviController::SpawnNotificationNew(std::vector<std::string> Information,
                                                         const game::ManagerSpawning& line) {
  return tutorialdelivery::Deliver(*this, std::move(Information), line);
}

// Siblings come from this object, the last three from a search of the scene. A lookup that finds
// nothing leaves its reference empty, which is why users of these members test them. Init adds
// click listeners rather than replacing them, so it is meant to run once per controller, as Start
// does.
void ToviController::Init() {
  engine::GameObject* self = gameObject();
  UIController = self->GetComponent<ToviUI>();
  DATAController = self->GetComponent<Tovidata>();
  LinkerController = self->GetComponent<ToviLinker>();
  TransformController = self->GetComponent<ToviTransform>();
  ModsController = self->GetComponent<ToviMods>();
  ColorManagement = engine::GameObject::FindObjectOfType<ToviCustomColor>(true);
  ComputerController = engine::GameObject::FindObjectOfType<::ComputerController>(true);
  CharacterController = engine::GameObject::FindObjectOfType<ToviCharacter>();

  if (ToviLinker* linker = LinkerController.get()) {
    const engine::Ref<ToviController> me(this);
    if (linker->TurnOff)
      linker->TurnOff->onClick.AddListener([me] {
        // UIController is read at the click and not captured, so the handler uses whatever the
        // member refers to by then.
        if (me && me->UIController) ShowIf(me->UIController->PanelComputer, false);
      });
    if (linker->SettingBtn)
      linker->SettingBtn->onClick.AddListener([me] {
        if (me && me->UIController) ShowIf(me->UIController->PanelSettings, true);
      });
    // Their visible effect is wired in the scene itself.
    if (linker->TutorialBtn) linker->TutorialBtn->onClick.AddListener([] {});
    if (linker->SoundBtn) linker->SoundBtn->onClick.AddListener([] {});
  }
  // With no saved name this is an empty text, which makes Update show the placeholder next to the
  // label.
  WriteLabel(NameStore, ToviBackend::GetValueFromString(ToviRef::NameStore));
}

void ToviController::Update() {
  // The PricePanel is a temporary made for this one call, as in the forwarding methods below, so
  // anything that must last between frames cannot live in the object itself.
  PricePanel(*this).Update();
  const bool show = !PanelOpen();
  // SetActive is called only when the state differs. These objects follow the panels every frame,
  // so a change made to them elsewhere lasts only until the next Update.
  for (const auto& ref : hiddenUnderPanels)
    if (engine::GameObject* g = ref.get(); g && g->activeSelf() != show) g->SetActive(show);
  // The placeholder is found by its name under the label's parent, so renaming it or moving it in
  // the scene ends this switching.
  if (engine::Text* name = NameStore.get())
    if (engine::Transform* hint = name->transform()->parent()->Find("Placeholder"))
      if (hint->gameObject()->activeSelf() != name->text.empty()) hint->gameObject()->SetActive(name->text.empty());
  // The sound switch's badge: the sound off (the player shows the eraser's).
  if (ToviLinker* linker = LinkerController.get()) ToviLinker::ShowBadge(linker->SoundBtn.get(), !soundIsOn);
}

// Tests activeInHierarchy, so a panel that is switched on under an inactive parent counts as
// closed. A new full-screen panel must be added here for Update to hide the objects beneath it.
bool ToviController::PanelOpen() const {
  const auto open = [](const engine::Ref<engine::GameObject>& g) { return g && g->activeInHierarchy(); };
  if (open(welcomeScreen) || open(ObjectiveScreen)) return true;
  if (ToviUI* ui = UIController.get())
    for (const auto* g : {&ui->PanelComputer, &ui->PanelSettings, &ui->PanelLoginName, &ui->PanelColorize,
                          &ui->PanelPrices, &ui->PanelTutorial0, &ui->PanelTutorial1})
      if (open(*g)) return true;
  // Without an EndDayScript the end-of-day panel counts as closed.
  const EndDayScript* end = EndDayScript::instance.get();
  return end && open(end->endDayPanel);
}

void ToviController::LateUpdate() {
  // A count below zero also reads as empty. The test sits in LateUpdate so that it takes in
  // changes to TotalItems made during the frame's updates.
  IsEmptyShop = TotalItems <= 0;
  std::string label = "$";
  label += FormatF2(ToviBackend::GetValueFromFloat(ToviRef::CashValue));
  WriteLabel(CashValue, std::move(label));
}

// ---------------------------------------------------------------------------------------------
// Display

void ToviController::UpdateCash() {
  // The amount that comes with the event is ignored and the store is read, so a change must be
  // saved before it is announced. This label carries no dollar sign, unlike the CashValue label
  // that LateUpdate writes.
  if (UIController) WriteLabel(UIController->CashText, FormatF2(ToviBackend::GetValueFromFloat(ToviRef::CashValue)));
}

void ToviController::UpdateEnergy() {
  if (UIController) WriteLabel(UIController->Energy, FormatIntText(ToviBackend::GetValueFromInt(ToviRef::EnergyValue)));
}

void ToviController::UpdateCheckout() {
  WriteLabel(completedCheckouttext, FormatIntText(engine::PreferenceStore::Instance().GetInt(kTotalCheckOuts, 0)));
}

void ToviController::UpdateDay() {
  // An absent counter means the first day, hence the default of 1. Start's test for the shortcut
  // buttons uses the same default, and the two should stay equal.
  WriteLabel(dayShop, "DAY " + FormatIntText(engine::PreferenceStore::Instance().GetInt(kDaysCounter, 1)));
}

void ToviController::LevelUpdate() {
  // When the saved points equal StoreLevelTotalAmount the level rises by one and the points return
  // to 0. With a total of 100, 40 points fill the bar to 0.4 and keep the level, while 100 points
  // at level 1 save level 2 and empty the bar.
  const float points = ToviBackend::GetValueFromFloat(ToviRef::LevelPickedValue);
  if (LevelValueFill) LevelValueFill->fillAmount = points / StoreLevelTotalAmount;
  if (points != StoreLevelTotalAmount) {
    WriteLabel(StoreLevel, "STORE LEVEL " + FormatFloatText(ToviBackend::GetValueFromFloat(ToviRef::StoreLevel)));
    return;
  }
  ToviAudioManager::Play(&ToviAudioManager::dayCompleteAudioSource);
  const float level = ToviBackend::GetValueFromFloat(ToviRef::StoreLevel) + 1.f;
  ToviBackend::SaveData(ToviRef::StoreLevel, FormatFloatText(level), DataType::floatV);
  // Read back from the store instead of using the local value, so the label shows what was really
  // kept.
  WriteLabel(StoreLevel, "STORE LEVEL " + FormatFloatText(ToviBackend::GetValueFromFloat(ToviRef::StoreLevel)));
  ToviBackend::SaveData(ToviRef::LevelPickedValue, "0", DataType::floatV);
  if (LevelValueFill) LevelValueFill->fillAmount = 0.f;
}

void ToviController::UpdateBoxsRoom() {
  // Covers the first four blockers. The loop only hides: a key that does not hold "done" leaves
  // its blocker as the scene has it, so the method can be called again after another expansion is
  // bought.
  const std::pair<std::string_view, engine::GameObject*> blockers[] = {
      {ToviRef::ExpandBoxOne, BoxOne.get()},
      {ToviRef::ExpandBoxTwo, BoxTwo.get()},
      {ToviRef::ExpandBoxThree, BoxThree.get()},
      {ToviRef::ExpandBoxFour, BoxFour.get()},
  };
  for (const auto& [key, blocker] : blockers)
    if (ToviBackend::GetValueFromString(key) == "done") ShowIf(blocker, false);
}

void ToviController::InitColor() {
  // An absent channel reads 0, so with no saved colour the result is opaque black. Alpha is fixed
  // at 1 and not read from the save.
  const glm::vec4 colour(ToviBackend::GetValueFromFloat(ToviRef::ColorChannel('r')),
                         ToviBackend::GetValueFromFloat(ToviRef::ColorChannel('g')),
                         ToviBackend::GetValueFromFloat(ToviRef::ColorChannel('b')), 1.f);
  if (!ColorManagement) return;
  // Each renderer has one material here, which is the one that takes the colour.
  for (engine::MeshRenderer* r : ColorManagement->Renders) {
    if (!r) continue;
    // Sets both the "_Color" property and the material's own color member, so the two stay equal.
    r->material.SetColor("_Color", colour);
    r->material.color = colour;
  }
}

// ---------------------------------------------------------------------------------------------
// Welcome and objective screens, shortcuts, sound

void ToviController::CloseWelcomeScreen() {
  const MyRemoteConfigManager* remote = MyRemoteConfigManager::Instance.get();
  // A missing remote configuration counts as switched off. The screen is hidden in the same call
  // whether or not an interstitial was requested.
  StaticInterstitial(remote && remote->welcomeScreenCloseValue, "Static_Inter_Show_Welcome_Close");
  ShowIf(welcomeScreen, false);
  AnalyticsManager::TriggerFirebaseEvent("Welcome_Screen_Close");
  StartCoroutine(ShowObjectiveScreenAfterDelay());
}

// Second step of the opening sequence: closing the welcome screen starts it, and closing the
// objective screen leads on to the look-around tutorial. It runs as a coroutine, so the welcome
// screen is already hidden when this one opens.
engine::Coroutine ToviController::ShowObjectiveScreenAfterDelay() {
  co_await engine::Wait(0.1);
  ShowIf(ObjectiveScreen, true);
  ToviAudioManager::Play(&ToviAudioManager::objectiverOpenSoundAudioSource);
}

void ToviController::CloseObjectiveScreen() {
  const MyRemoteConfigManager* remote = MyRemoteConfigManager::Instance.get();
  StaticInterstitial(remote && remote->objectiveScreenCloseValue, "Static_Inter_Show_Objective_Close");
  ShowIf(ObjectiveScreen, false);
  AnalyticsManager::TriggerFirebaseEvent("Objective_Screen_Close");
  ToviAudioManager::Play(&ToviAudioManager::clickSoundNew);
  // The flag is reset before the tutorial is shown and also when there is no TutorialManager, so
  // the saved progress does not depend on the manager being present.
  SetTutorialFlag(TutorialState::LookAround, 0);
  if (TutorialManager* tutorial = TutorialManager::instance.get()) tutorial->ShowTutorial(TutorialState::LookAround);
}

void ToviController::PlusBtnCashDirectPressed() {
  // Sets all three pages itself, so just the bank page is on, and selects the tab last.
  ShowIf(computerBg, true);
  ShowIf(bankPage, true);
  ShowIf(shopPage, false);
  ShowIf(customizationPage, false);
  if (SelectedShopTabCatagory* tabs = SelectedShopTabCatagory::Instance.get()) tabs->SelectedTab(2);
}

void ToviController::PlusBtnCashPressed() {
  ToviAudioManager::Play(&ToviAudioManager::clickSoundNew);
  ::ComputerController* computer = ComputerController.get();
  if (!computer) return;
  // Brings the computer's background to its anchor point by moving it, not by activating it.
  if (computer->bgRef) computer->bgRef->anchoredPosition = glm::vec2(0.f);
  // Until the ordering step's flag is 1 the close button is left as it was. The child test is
  // needed because GetChild(1) asks for the second child.
  if (TutorialFlag(TutorialState::OrderSomeItems) == 1 && computer->crossBtn) {
    computer->crossBtn->SetActive(true);
    engine::Transform* t = computer->crossBtn->transform();
    if (t->childCount() > 1) t->GetChild(1)->gameObject()->SetActive(false);
  }
}

void ToviController::PlusBtnEnergyPressed() { PlusBtnCashPressed(); }

void ToviController::enableDisableSound() {
  // The music source is looked up by the object name "BG" on each press. When it is missing the
  // switch still works, because the listener's volume carries it.
  engine::GameObject* bg = engine::GameObject::Find("BG");
  engine::AudioSource* music = bg ? bg->GetComponent<engine::AudioSource>() : nullptr;
  if (soundIsOn) {
    if (music) music->Pause();
    engine::AudioListener::volume = 0.f;
    soundIsOn = false;
  } else {
    engine::AudioListener::volume = 1.f;
    if (music) {
      // Coming back always sets the music to 0.2, whatever its volume was before the pause.
      music->volume = 0.2f;
      music->Play();
    }
    soundIsOn = true;
  }
}

// ---------------------------------------------------------------------------------------------
// Notifications and the name entry

void ToviController::SpawnNotification(std::vector<std::string> Information) {
  // An empty list starts no coroutine. The list is moved into the coroutine's by-value parameter,
  // so it stays alive across the waits.
  if (Information.empty()) return;
  StartCoroutine(NotificationSequence(std::move(Information)));
}

void ToviController::SpawnNotification(std::vector<std::string> Information,
                                       const std::vector<delivery::OrderedLine>& Items) {
  delivery::Deliver(*this, std::move(Information), Items, false);
}

engine::GameObject* ToviController::MakeNotification(const std::string& text) {
  engine::GameObject* tpl = NotificationPref.get();
  if (!tpl) return nullptr;
  // An object already marked for destruction counts as gone, so the list does not have to wait
  // until the engine has really removed it.
  auto gone = [](const Notice& n) { return !n.object || n.object->IsDestroyPending(); };
  std::erase_if(notifications_, gone);
  // A repeat of a notice on screen takes its place, counted, instead of stacking a copy.
  int count = 1;
  for (Notice& n : notifications_)
    if (n.text == text) {
      // The new notice takes over the old one's count: if "Milk" is on screen with count 2, that
      // copy is destroyed and the new one shows ×3.
      count = n.count + 1;
      engine::Destroy(n.object.get());
    }
  // The repeat is dropped here because the loop above was still walking the list. It must be gone
  // before the limit is checked, or it would cost another notice its place.
  std::erase_if(notifications_, gone);
  // Removes the oldest first until there is room for one more: with a limit of 3 and 3 on screen,
  // one goes and the new one makes 3 again. A limit of 0 or less is treated as 1, so the newest
  // notice can still appear.
  while (!notifications_.empty() && static_cast<int>(notifications_.size()) >= std::max(1, maxNotifications)) {
    engine::Destroy(notifications_.front().object.get());
    notifications_.erase(notifications_.begin());
  }
  engine::GameObject* copy = engine::Instantiate(tpl, tpl->transform()->parent());
  if (!copy) return nullptr;
  copy->transform()->SetLocalScale(tpl->transform()->localScale());
  if (auto* t = copy->GetComponentInChildren<engine::Text>(true)) t->text = text;
  if (engine::Transform* badge = copy->transform()->Find("Count")) {
    badge->gameObject()->SetActive(count > 1);
    if (auto* t = badge->gameObject()->GetComponentInChildren<engine::Text>(true))
      t->text = "\u00d7" + std::to_string(count);
  }
  // Activated only after the text and badge are filled, so the template itself can stay inactive
  // in the scene and the copy does not appear with the template's text.
  copy->SetActive(true);
  notifications_.push_back({engine::Ref<engine::GameObject>(copy), text, count});
  return copy;
}

engine::Coroutine ToviController::NotificationSequence(std::vector<std::string> Information) {
  std::string suffix;
  // A list of two or more gets the header and the suffix, unless another list's header is up; then
  // its messages come plain. {"Milk", "Bread"} shows the header for 1.5 s, then "Milk ARRIVED" and
  // 0.3 s later "Bread ARRIVED". A single message comes plain after 0.3 s.
  if (Information.size() > 1 && !isNotificationActive) {
    isNotificationActive = true;
    engine::GameObject* header = MakeNotification(kOrderHeader);
    // The header can be destroyed during the wait, by the limit or by a repeat of its text, so the
    // code after the wait goes through this reference and not the raw pointer.
    const engine::Ref<engine::GameObject> headerRef(header);
    co_await engine::Wait(1.5);
    if (headerRef) engine::Destroy(headerRef.get());
    // Cleared when the header goes, not when the list ends, so a list that arrives while these
    // messages are still appearing can have a header of its own.
    isNotificationActive = false;
    suffix = kOrderSuffix;
  }
  for (const std::string& message : Information) {
    co_await engine::Wait(0.3);
    // A note lasts between 0.7 and 1.7 and the next one follows after 0.3, so notes overlap;
    // MakeNotification's limit decides how many can stay.
    if (engine::GameObject* note = MakeNotification(message + suffix))
      engine::Destroy(note, engine::Random::Range(0.7f, 1.7f));
  }
}

// Gives the texts from oldest to newest, read from the labels themselves. Notices that are
// destroyed, about to be destroyed or inactive are left out, even if the list still holds them.
std::vector<std::string> ToviController::NotificationsOnScreen() const {
  std::vector<std::string> out;
  for (const Notice& n : notifications_) {
    engine::GameObject* g = n.object.get();
    if (!g || g->IsDestroyPending() || !g->activeInHierarchy()) continue;
    if (auto* t = g->GetComponentInChildren<engine::Text>(true)) out.push_back(t->text);
  }
  return out;
}

void ToviController::SetNameChange() {
  // Set before the panel is looked up, so it stays true even when there is no panel to open.
  // Nothing in this method clears it again.
  BlockTutorial = true;
  engine::GameObject* panel = UIController ? UIController->PanelLoginName.get() : nullptr;
  if (!panel) return;
  panel->SetActive(true);
  panel->AddComponent<LoginPanel>();
}

// ---------------------------------------------------------------------------------------------
// Price panel (game/stock/PricePanel)

void ToviController::ChangeSliderValue(float changeAmount) { PricePanel(*this).Nudge(changeAmount); }
void ToviController::PanelPriceOpenBySHELF(TriggerShelf* Shelf) { PricePanel(*this).Open(Shelf); }
// In these calls true stands for the plus button and false for the minus button.
void ToviController::OnPlusButtonClicked() { PricePanel(*this).Clicked(true); }
void ToviController::OnMinusButtonClicked() { PricePanel(*this).Clicked(false); }
void ToviController::OnPlusButtonPressed() { PricePanel(*this).Pressed(true); }
void ToviController::OnPlusButtonReleased() { PricePanel(*this).Released(true); }
void ToviController::OnMinusButtonPressed() { PricePanel(*this).Pressed(false); }
void ToviController::OnMinusButtonReleased() { PricePanel(*this).Released(false); }
void ToviController::ConfirmPrice() { PricePanel(*this).Confirm(); }

void ToviController::AddEventTriggerEntry(engine::EventTrigger* trigger, engine::EventTriggerType eventType,
                                          std::function<void()> callback) {
  PricePanel::Listen(trigger, eventType, std::move(callback));
}

void ToviController::OnCompleteInterstitialChangePriceOkBtn(const std::string&) {
  AnalyticsManager::TriggerFirebaseEvent("Interstitial_Show_ChangePriceOk");
}

// ---------------------------------------------------------------------------------------------
// World save

void ToviController::AddDataObject(std::string_view ID) {
  // The whole save is read, edited as text and written back. An empty result from AddRecord means
  // there is nothing to write, and the stored text stays untouched.
  const std::string save = ToviBackend::GetValueFromString(ToviRef::ContainerGamePlay);
  if (auto next = worldsave::AddRecord(save, ID))
    ToviBackend::SaveData(ToviRef::ContainerGamePlay, *next, DataType::stringV);
}

std::string ToviController::SaveDataObject(engine::GameObject* ModelObject, std::string_view NameIcon,
                                           std::string_view ItemTitle, int32_t TotalItems, std::string_view IDInstance,
                                           const glm::vec3& NewPos, const glm::vec3& NewRot, int32_t /*STMode*/) {
  const std::string save = ToviBackend::GetValueFromString(ToviRef::ContainerGamePlay);
  // The record is looked up by name, icon, title and count together. The key holds views, not
  // copies, so it must not outlive the object's name or the arguments. A null object gives an
  // empty name.
  const worldsave::MoveKey key{ModelObject ? std::string_view(ModelObject->name) : std::string_view(), NameIcon,
                               ItemTitle, TotalItems};
  // Filled in by MoveRecord through the pointer; the caller gets an empty text when MoveRecord
  // sets nothing.
  std::string moved;
  const std::string next = worldsave::MoveRecord(save, key, NewPos, NewRot, IDInstance, &moved);
  // An unchanged save is already on disk.
  if (next != save) ToviBackend::SaveData(ToviRef::ContainerGamePlay, next, DataType::stringV);
  return moved;
}

void ToviController::RemoveObject(std::string_view ID) {
  // Works like AddDataObject: the save is written only when RemoveRecord returns a new text.
  const std::string save = ToviBackend::GetValueFromString(ToviRef::ContainerGamePlay);
  if (auto next = worldsave::RemoveRecord(save, ID))
    ToviBackend::SaveData(ToviRef::ContainerGamePlay, *next, DataType::stringV);
}

void ToviController::LoadAllData() {
  // Needs ModsController, so Init must have run. When nothing is returned shelfTutorial keeps the
  // value it had.
  if (engine::GameObject* last =
          worldsave::Rebuild(ToviBackend::GetValueFromString(ToviRef::ContainerGamePlay), ModsController.get()))
    shelfTutorial = last;
}

// ---------------------------------------------------------------------------------------------
// Pick-up prompt

void ToviController::ActivateInventory(ToviBox* box, bool Status) {
  ToviLinker* linker = LinkerController.get();
  if (!linker) return;
  engine::Button* pickUp = linker->PickUp.get();
  engine::Button* prompt = linker->DataPrompt.get();
  if (!Status || !box) {
    ToviLinker::Show(pickUp, false);
    ToviLinker::Show(prompt, false);
    return;
  }
  // Binds only while the button is hidden, so repeated calls do no extra work. The button
  // therefore stays tied to the box of the call that showed it until it is hidden again.
  if (pickUp && !ToviLinker::IsShown(pickUp)) {
    const engine::Ref<ToviController> me(this);
    // The box may be gone by the time the button is pressed, so the handler holds a reference that
    // PickUpPressed can test.
    const engine::Ref<ToviBox> target(box);
    ToviLinker::BindSolely(pickUp, [me, target] {
      if (me) me->PickUpPressed(target);
    });
    ToviLinker::Show(pickUp, true);
  }
  if (prompt && !ToviLinker::IsShown(prompt)) {
    // The prompt's children are found by position: the first holds the name, the second the icon.
    // Reordering them in the scene breaks this, while a missing child is just skipped.
    engine::Transform* t = prompt->gameObject()->transform();
    if (t->childCount() > 0)
      if (auto* label = t->GetChild(0)->gameObject()->GetComponentInChildren<engine::Text>(true))
        label->text = box->ItemName;
    if (t->childCount() > 1)
      if (auto* img = t->GetChild(1)->gameObject()->GetComponentInChildren<engine::Image>(true))
        img->sprite = box->IconItem;
    ToviLinker::BindSolely(prompt, [] {});
    ToviLinker::Show(prompt, true);
  }
  // No prompt while the eraser is in hand.
  ToviCharacter* player = CharacterController.get();
  // Runs after the buttons were shown, so both end the call hidden. That also means the first call
  // after the eraser is put away binds them afresh to its own box.
  if (player && player->Eraser && player->Eraser->gameObject()->activeSelf()) {
    ToviLinker::Show(pickUp, false);
    ToviLinker::Show(prompt, false);
  }
}

void ToviController::PickUpPressed(engine::Ref<ToviBox> box) {
  // Advances the tutorial on the first pick-up only. It comes before the box is tested, so the
  // step counts even if the box has disappeared since the prompt was shown.
  if (TutorialFlag(TutorialState::PickedDeliveryItems) == 0) {
    SetTutorialFlag(TutorialState::PickedDeliveryItems, 1);
    if (TutorialManager* tutorial = TutorialManager::instance.get())
      tutorial->ShowTutorial(TutorialState::PutInToShelf);
  }
  AnalyticsManager::TriggerFirebaseEvent("PickUpItemsBox");
  if (!box) return;
  ToviCharacter* player = CharacterController.get();
  // With no player the box is given a null holder. Only the pick-up button is hidden afterwards;
  // the name prompt stays until ActivateInventory hides it.
  box->IsOnUses(true, player ? player->HolderBox.get() : nullptr);
  if (LinkerController) ToviLinker::Show(LinkerController->PickUp, false);
}

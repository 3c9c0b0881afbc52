// The day, the objective chain and the tutorial in the real play scene: the clock and closing,
// the end of the day into the next one, the objectives' counters and the repeating target, the
// tutorial's start check and hint pointers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestUtil.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/computer/ComputerController.h"
#include "game/computer/ComputerHooks.h"
#include "game/computer/Delivery.h"
#include "game/computer/OrderManager.h"
#include "game/computer/SelectedShopTabCatagory.h"
#include "game/core/BooleanManager.h"
#include "game/core/ToviLinker.h"
#include "game/hub/ToviUI.h"
#include "game/player/ToviCharacter.h"
#include "game/progress/Door.h"
#include "game/progress/EndDayScript.h"
#include "game/progress/HintPointer.h"
#include "game/progress/ObjectiveManager.h"
#include "game/progress/ProgressContent.h"
#include "game/progress/TimeManager.h"
#include "game/progress/TutorialManager.h"
#include "game/stock/ToviBox.h"

using gametest::GameTest;

namespace {

using S = ObjectiveState;

// An empty reference counts as not shown. Only the object's own switch is read, so a screen under
// an inactive parent still counts as shown.
bool Shown(const engine::Ref<engine::GameObject>& g) { return g && g->activeSelf(); }

// Most tests here first write saved flags and counters, then start the play scene, which picks the
// objective or hint to show from them. Afterwards they drive the singletons directly and read back
// which screens are active. Flags that should shape the start must be stored before
// StartPlayScene.
class ProgressTest : public GameTest {
 protected:
  void SecondStart() { Store().SetString("ToviLauncher", "done"); }
  // Indexes the list by the state's number, so objectiveData must keep the enum's order. Hint
  // below searches by state instead and does not depend on the order.
  engine::GameObject* ObjectiveScreen(S s) {
    return ObjectiveManager::instance->objectiveData[static_cast<std::size_t>(s)].objectiveScreen.get();
  }
  // Returns null when the state has no entry, and callers use the result without checking it.
  engine::GameObject* Hint(TutorialState t) {
    for (TutorialData& d : TutorialManager::instance->tutorialData)
      if (d.tutorialState == t) return d.tutorialScreen.get();
    return nullptr;
  }
  // Returns the state numbers of every active card, so comparing with a one-element list also
  // proves that no second card is up.
  std::vector<int> ShownObjectives() {
    std::vector<int> out;
    for (ObjectiveData& d : ObjectiveManager::instance->objectiveData)
      if (Shown(d.objectiveScreen)) out.push_back(static_cast<int>(d.objectiveState));
    return out;
  }
  std::vector<int> ShownHints() {
    std::vector<int> out;
    for (TutorialData& d : TutorialManager::instance->tutorialData)
      if (Shown(d.tutorialScreen)) out.push_back(static_cast<int>(d.tutorialState));
    return out;
  }
  // Writes only the saved flags. No card is shown or hidden by this helper itself, so it is used
  // before the scene starts.
  void Done(std::initializer_list<S> done) {
    for (S s : done) SetObjectiveFlag(s, 1);
  }
  void Checkouts(int n) {
    for (int i = 0; i < n; ++i) ObjectiveManager::CheckoutCompleted();
  }
};

TEST(ClockText, RunsFromNineToSixOverTheOpeningHours) {
  // The nine hours from 09:00 to 18:00 are spread over the duration and the minutes are cut, not
  // rounded. For 41 of 720: 41 / 720 * 540 = 30.75 minutes, which reads 09:30. For 250: 187.5
  // minutes, which reads 12:07 PM. A duration of 0 reads as closing time.
  struct Case {
    float timer, duration;
    const char* text;
  } cases[] = {{0, 720, "09:00 AM"},      {41, 720, "09:30 AM"},  {250, 720, "12:07 PM"},   {610, 720, "04:37 PM"},
               {719.9f, 720, "05:59 PM"}, {720, 720, "06:00 PM"}, {20.5f, 360, "09:30 AM"}, {180, 360, "01:30 PM"},
               {360, 360, "06:00 PM"},    {5, 0, "06:00 PM"}};
  for (const Case& c : cases)
    EXPECT_EQ(TimeManager::ClockText(c.timer, c.duration), c.text) << c.timer << " of " << c.duration;
}

TEST(ProgressContentFile, EveryFaultIsNamed) {
  tovitest::TempDir dir;
  // Each call replaces the whole progress.json in the temporary folder, so one document's faults
  // do not carry over to the next.
  auto write = [&](const std::string& text) {
    FILE* f = std::fopen((dir.path() / "progress.json").string().c_str(), "w");
    std::fputs(text.c_str(), f);
    std::fclose(f);
  };
  std::string error;
  ASSERT_TRUE(game::ProgressContent::Load(TOVI_CONTENT_DIR, &error)) << error;
  // Kept to compare against later: a failed load must leave this same object in place.
  const game::ProgressContent* shipped = game::ProgressContent::instance();
  EXPECT_EQ(shipped->tutorial.size(), 15u);
  EXPECT_FALSE(shipped->priceJudgedAgainstMarket) << "the switches beyond the design are off as shipped";
  EXPECT_FALSE(shipped->deliveryCounterPerDay);

  // One document carries many faults at once, because the loader has to gather them all in one
  // error text and not stop at the first. LookAround appears as entries 0 and 2, so the second is
  // the duplicate, and EndDay has no entry at all.
  write(R"({"shopOpenDuration": 5, "dayReport": {"salesColour": [1, 2], "hourLabels": ["9"], "barWidth": -1,
      "panelSize": [-100, 5000], "chartSize": [1e308, 1]},
    "tutorial": [
    {"step": "LookAround", "title": "A", "text": "B", "target": "moon"},
    {"step": "Dance", "title": "A", "text": "B"},
    {"step": "LookAround", "title": "A", "text": "B"}]})");
  EXPECT_FALSE(game::ProgressContent::Load(dir.path().string(), &error));
  for (const char* part :
       {"shopOpenDuration", "tutorial[0].target", "unknown target \"moon\"", "tutorial[1].step",
        "unknown tutorial step \"Dance\"", "tutorial[2].step: step listed twice", "no hint for step EndDay",
        "dayReport.salesColour", "dayReport.hourLabels", "dayReport.barWidth", "dayReport.panelSize[0]",
        "dayReport.panelSize[1]", "dayReport.chartSize[0]: expected a number from -100000 to 100000"})
    EXPECT_NE(error.find(part), std::string::npos) << part << " in\n" << error;
  EXPECT_EQ(game::ProgressContent::instance(), shipped);  // the loaded content stays
  // Both switches must be real booleans: neither the text "yes" nor the number 1 is accepted in
  // their place.
  write(R"({"priceJudgedAgainstMarket": "yes", "deliveryCounterPerDay": 1, "tutorial": []})");
  EXPECT_FALSE(game::ProgressContent::Load(dir.path().string(), &error));
  for (const char* part : {"priceJudgedAgainstMarket", "deliveryCounterPerDay"})
    EXPECT_NE(error.find(part), std::string::npos) << part << " in\n" << error;
  // Text that is not complete JSON has no field to name, so the error has to name the file
  // instead.
  write("{");
  EXPECT_FALSE(game::ProgressContent::Load(dir.path().string(), &error));
  EXPECT_NE(error.find("progress.json"), std::string::npos);
}

TEST_F(ProgressTest, TheShopClosesItselfAtSixAndCountsTheDay) {
  ToviController* c = StartPlayScene();
  TimeManager* clock = TimeManager::instance.get();
  ASSERT_TRUE(clock);
  EXPECT_EQ(clock->shopOpenDuration, 720.f);
  // Stopping a shop that is not open must not end the day. Otherwise the day counter would already
  // move from 1 to 2 here.
  clock->StopShop();  // not open: nothing happens
  EXPECT_FALSE(clock->dayEnd);
  EXPECT_EQ(Store().GetInt("DaysCounter", 1), 1);

  uint64_t since = engine::Log::lastSeq();
  clock->StartShop();
  EXPECT_TRUE(engine::Log::Contains("Shop is now open.", since));
  // 41.05 s of 720 is 30.8 minutes of shop time, just past the half hour.
  Seconds(41.05);
  EXPECT_EQ(c->timeShop->text, "09:30 AM");
  clock->StartShop();  // open already: the clock runs on
  EXPECT_GT(clock->timer, 41.f);

  auto* flags = engine::GameObject::FindObjectOfType<BooleanManager>(true);
  flags->IsClosed = false;  // the door had opened
  // Leaves 1/120 s on the clock, so the single frame that follows passes closing time and the
  // whole closing sequence can be checked right after it.
  clock->timer = 720.f - 1.f / 120;
  Frames(1);
  EXPECT_EQ(c->timeShop->text, "06:00 PM");
  EXPECT_FALSE(clock->isTimerRunning);
  EXPECT_TRUE(clock->dayEnd);
  EXPECT_TRUE(flags->IsClosed);
  EXPECT_EQ(Store().GetInt("DaysCounter", 1), 2);
  Seconds(1);
  EXPECT_EQ(c->timeShop->text, "06:00 PM");  // the label keeps the last time
  // One more second after closing does not count the day again, as the timer no longer runs.
  EXPECT_EQ(Store().GetInt("DaysCounter", 1), 2);
}

TEST_F(ProgressTest, TheEndOfDayButtonStartsDayTwo) {
  StartPlayScene();
  Seconds(1);  // analytics is up
  TimeManager::instance->StartShop();
  // Jumps straight to closing time. The next frame then closes the shop as if the hours had
  // passed.
  TimeManager::instance->timer = 720.f;
  Frames(1);
  EXPECT_EQ(Store().GetInt("DaysCounter", 1), 2);
  // No customer inside: the register shows the day-end button and clears the evening flag.
  Frames(2);
  EXPECT_FALSE(TimeManager::instance->dayEnd);
  ToviController* c = ToviController::instance.get();
  engine::Button* button = c->gameObject()->GetComponent<ToviUI>()->dayEnd.get();
  ASSERT_TRUE(button && button->gameObject()->activeInHierarchy());

  // The button opens the register's panel with the day's figures and the next-day button.
  button->onClick.Invoke();
  engine::GameObject* panel = EndDayScript::instance->endDayPanel.get();
  ASSERT_TRUE(panel && panel->activeSelf());
  // NextDay is looked up under the panel's first child, so this relies on that child being the one
  // that holds the buttons.
  engine::Transform* next = panel->transform()->GetChild(0)->Find("NextDay");
  ASSERT_TRUE(next);

  // Marks the place in the log so that only messages written after the click can satisfy the check
  // below.
  const uint64_t since = engine::Log::lastSeq();
  const int clicks = recorder->CountPlayed("click");
  next->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_EQ(recorder->CountPlayed("click"), clicks + 1);
  EXPECT_TRUE(engine::Log::Contains("Firebase Event Triggered : 2_DayStart", since));
  Frames(2);
  // The controller is fetched again because the click starts a new day, and the pointer taken
  // before it may not be the live one any more.
  c = ToviController::instance.get();
  EXPECT_EQ(c->dayShop->text, "DAY 2");
  EXPECT_FALSE(TimeManager::instance->isTimerRunning);
  EXPECT_FALSE(TimeManager::instance->dayEnd);
  EXPECT_EQ(TimeManager::instance->timer, 0.f);
}

TEST_F(ProgressTest, TheDoorOpensTheHoursOnceAndTheClockShutsItAtSix) {
  SecondStart();
  // Marks the tutorial as done up to SetPrice, which leaves OpenShop as the first open step when
  // the scene starts.
  for (int i = 0; i <= static_cast<int>(TutorialState::SetPrice); ++i)
    SetTutorialFlag(static_cast<TutorialState>(i), 1);
  StartPlayScene();
  TimeManager* clock = TimeManager::instance.get();
  engine::GameObject* entrance = clock->door.get();
  ASSERT_TRUE(entrance);
  Door* door = entrance->GetComponent<Door>();
  // The entrance may come without the component, so one is added and handed to the player, whose
  // toggle works on that reference.
  if (!door) door = entrance->AddComponent<Door>();
  ToviCharacter* player = ToviCharacter::instance.get();
  player->door = door;
  player->ToggleShopDoor(false);
  EXPECT_TRUE(clock->isTimerRunning);
  // The field reads the other way round from what one expects: it is false once the shop has been
  // opened and true again after the clock has shut it.
  EXPECT_FALSE(door->opened);
  Seconds(2);
  // Two toggles close and reopen the door. The timer has to stay above 1.9, which shows that
  // opening again does not restart the hours.
  player->ToggleShopDoor(false);  // closed and opened again: the clock runs on
  player->ToggleShopDoor(false);
  EXPECT_GT(clock->timer, 1.9f);
  // The closed flag is read a second after the last toggle, and likewise a second after the clock
  // shuts the door, to give the door time to finish.
  Seconds(1);
  EXPECT_FALSE(engine::GameObject::FindObjectOfType<BooleanManager>(true)->IsClosed);
  clock->timer = 720.f;
  Frames(1);
  EXPECT_FALSE(clock->isTimerRunning);
  EXPECT_TRUE(door->opened);  // its next toggle opens the shop
  Seconds(1);
  EXPECT_TRUE(engine::GameObject::FindObjectOfType<BooleanManager>(true)->IsClosed);
}

TEST_F(ProgressTest, QuittingDuringTheHoursKeepsTheDayAndAClosedShop) {
  StartPlayScene();
  TimeManager::instance->StartShop();
  Seconds(2);
  // Whatever the day earned so far is in the save already.
  ToviController::instance->gameObject()->GetComponent<ToviUI>()->CashReward("");
  ToviController* c = RestartPlayScene();
  EXPECT_EQ(Store().GetFloat("CashValue"), 180.f);
  EXPECT_EQ(c->dayShop->text, "DAY 1");
  // Cash and the day number survive the restart, but the running clock does not: the shop comes
  // back closed on the same day.
  EXPECT_FALSE(TimeManager::instance->isTimerRunning);
  EXPECT_TRUE(engine::GameObject::FindObjectOfType<BooleanManager>(true)->IsClosed);
}

TEST_F(ProgressTest, FourthCheckoutCompletesTheFirstObjectiveOnlyAfterFastDelivery) {
  SecondStart();
  ToviController* c = StartPlayScene();
  EXPECT_TRUE(ShownObjectives().empty());  // nothing before the fast-delivery step
  // Checkouts before the fast-delivery step are not counted at all, so the later count starts from
  // 0 and not from 3.
  Checkouts(3);
  EXPECT_EQ(Store().GetInt(ObjectiveManager::kCount4), 0);

  SetTutorialFlag(TutorialState::FastDelivery, 1);
  // The step's flag has to be saved first. The arrival then brings up the notification canvas with
  // objective 0.
  ObjectiveManager::DeliveryArrived();
  EXPECT_TRUE(Shown(c->notificationCanvas));
  EXPECT_EQ(ShownObjectives(), std::vector<int>{0});
  Checkouts(3);
  EXPECT_EQ(c->objectiveCheckouts4Text->text, "3");
  EXPECT_FALSE(ObjectiveDone(S::Perform4CheckOuts));
  Checkouts(1);
  EXPECT_TRUE(ObjectiveDone(S::Perform4CheckOuts));
  EXPECT_EQ(ShownObjectives(), std::vector<int>{1});
  // The fifth checkout still raises the first counter, but not the one for eight checkouts,
  // because the purchase objective between them is open.
  Checkouts(1);
  EXPECT_EQ(Store().GetInt(ObjectiveManager::kCount4), 5);  // keeps counting
  EXPECT_EQ(Store().GetInt(ObjectiveManager::kCount8), 0);  // objective 1 is still open

  ObjectiveManager::OrderConfirmed();
  EXPECT_TRUE(ObjectiveDone(S::Buy2Products));
  EXPECT_EQ(ShownObjectives(), std::vector<int>{2});
  ObjectiveManager::OrderConfirmed();  // a second order changes nothing
  EXPECT_EQ(ShownObjectives(), std::vector<int>{2});

  // A restart shows the first open objective with its counter.
  Checkouts(2);
  c = RestartPlayScene();
  EXPECT_EQ(ShownObjectives(), std::vector<int>{2});
  EXPECT_EQ(c->objectiveCheckouts8Text->text, "2");

  // A card that comes up shows the counter as saved, whatever its label read before.
  c->objectiveCheckouts8Text->text = "stale";
  ObjectiveManager::instance->ShowObjective(S::Perform8CheckOuts);
  EXPECT_EQ(c->objectiveCheckouts8Text->text, "2");
}

TEST_F(ProgressTest, TheRepeatingTargetIs22Then24) {
  SecondStart();
  SetTutorialFlag(TutorialState::FastDelivery, 1);
  // Objectives 0 to 7 are done, so the scene starts at 8, the purchase that takes turns with the
  // repeating checkout objective 9.
  Done({S::Perform4CheckOuts, S::Buy2Products, S::Perform8CheckOuts, S::PurchaseNewProductLicense,
        S::Perform12CheckOuts, S::PurchaseNewShelf, S::Perform15CheckOuts, S::PurchaseNewExpansion});
  for (const char* k :
       {ObjectiveManager::kCount4, ObjectiveManager::kCount8, ObjectiveManager::kCount12, ObjectiveManager::kCount15})
    Store().SetInt(k, 15);
  ToviController* c = StartPlayScene();
  EXPECT_EQ(ShownObjectives(), std::vector<int>{8});

  // The order completes objective 8, sets the target to 22 and shows objective 9 with its counter
  // at 0.
  ObjectiveManager::OrderConfirmed();
  EXPECT_EQ(ObjectiveManager::GenericTarget(), 22);
  EXPECT_EQ(ShownObjectives(), std::vector<int>{9});
  EXPECT_EQ(c->objectiveCheckoutsGenericText->text, "0");
  EXPECT_EQ(c->objectiveCheckoutsGenericTotalText->text, "/ 22");
  Checkouts(21);
  EXPECT_FALSE(ObjectiveDone(S::PerformGenericCheckOuts));
  EXPECT_EQ(c->objectiveCheckoutsGenericText->text, "21");
  // The 22nd checkout completes objective 9 and at the same time opens objective 8 again, so the
  // pair can repeat.
  Checkouts(1);
  EXPECT_TRUE(ObjectiveDone(S::PerformGenericCheckOuts));
  EXPECT_FALSE(ObjectiveDone(S::BuyMoreProducts));
  EXPECT_EQ(ShownObjectives(), std::vector<int>{8});

  // Each round raises the target by 2 and clears the counter. Without the reset, the old 22 would
  // leave just two checkouts to do for 24.
  ObjectiveManager::OrderConfirmed();
  EXPECT_EQ(ObjectiveManager::GenericTarget(), 24);
  EXPECT_EQ(Store().GetInt(ObjectiveManager::kCountGeneric), 0);
  EXPECT_EQ(ShownObjectives(), std::vector<int>{9});
  EXPECT_EQ(c->objectiveCheckoutsGenericTotalText->text, "/ 24");
}

TEST_F(ProgressTest, AnEarlyLicenceSkipsItsObjective) {
  SecondStart();
  SetTutorialFlag(TutorialState::FastDelivery, 1);
  Done({S::Perform4CheckOuts, S::Buy2Products});
  Store().SetInt(ObjectiveManager::kCount4, 4);
  StartPlayScene();
  EXPECT_EQ(ShownObjectives(), std::vector<int>{2});
  // The computer marks the licence objective itself and asks for the next screen by name.
  computerhooks::SetObjectiveFlag("PurchaseNewProductLicense", 1);
  computerhooks::ShowObjective("Perform12CheckOuts");
  EXPECT_TRUE(ObjectiveDone(S::PurchaseNewProductLicense));
  EXPECT_EQ(ShownObjectives(), std::vector<int>{4});
  Checkouts(8);  // objective 2 completes and asks for objective 3, which is done: nothing shows
  EXPECT_TRUE(ObjectiveDone(S::Perform8CheckOuts));
  EXPECT_TRUE(ShownObjectives().empty());
  // A restart looks for the first open objective in order. With 0 to 3 done that is 4, so the card
  // that was missing after the last checkout comes back.
  RestartPlayScene();
  EXPECT_EQ(ShownObjectives(), std::vector<int>{4});
}

// SecondStart is left out on purpose: this is the first run, where the welcome and objective
// screens have to be closed before any hint appears.
TEST_F(ProgressTest, FirstRunShowsTheFirstHintAfterTheObjectivesOverview) {
  ToviController* c = StartPlayScene();
  EXPECT_TRUE(ShownHints().empty());
  c->CloseWelcomeScreen();
  Seconds(0.2);
  c->CloseObjectiveScreen();
  EXPECT_EQ(ShownHints(), std::vector<int>{0});
  // The look step is done 2 s after the first turn; then the walking hint shows.
  engine::Input::SetAxisOverride("RotationY", 0.25f, 3);
  // Long enough for the turn itself and the two-second delay that follows it.
  Seconds(2.5);
  EXPECT_EQ(TutorialFlag(TutorialState::LookAround), 1);
  EXPECT_EQ(ShownHints(), std::vector<int>{1});
}

TEST_F(ProgressTest, ARestartResumesAtTheFirstOpenStepWithItsPointers) {
  SecondStart();
  for (int i = 0; i <= static_cast<int>(TutorialState::SetPrice); ++i)
    SetTutorialFlag(static_cast<TutorialState>(i), 1);
  ToviController* c = StartPlayScene();
  EXPECT_EQ(ShownHints(), std::vector<int>{static_cast<int>(TutorialState::OpenShop)});
  engine::GameObject* hint = Hint(TutorialState::OpenShop);
  auto* pointer = hint->GetComponent<HintPointer>();
  // This hint points in two ways: a marker on a button and a pin in the world, which is made a
  // child of the object it marks.
  ASSERT_TRUE(pointer->buttonMarker);
  EXPECT_TRUE(pointer->buttonMarker->activeSelf());
  ASSERT_TRUE(pointer->instantiatedWayPointer);
  EXPECT_EQ(pointer->pointedAt.get(), TimeManager::instance->door.get());  // the entrance door
  EXPECT_EQ(pointer->instantiatedWayPointer->transform()->parent(), TimeManager::instance->door->transform());

  // A done step shows nothing and only hides the current hint; its pointers go with it.
  TutorialManager::instance->ShowTutorial(TutorialState::SetPrice);
  EXPECT_TRUE(ShownHints().empty());
  EXPECT_FALSE(pointer->buttonMarker->activeSelf());
  // The button marker is switched off at once, but the pin is removed as an object, and that takes
  // effect by the next frame.
  Frames(1);
  EXPECT_FALSE(pointer->instantiatedWayPointer);

  SetTutorialFlag(TutorialState::OpenShop, 1);
  TutorialManager::instance->ShowTutorial(TutorialState::GoCashCounter);
  EXPECT_EQ(ShownHints(), std::vector<int>{static_cast<int>(TutorialState::GoCashCounter)});
  (void)c;
}

// An order that comes while the computer is still open (the first of a run without the first
// start's deliveries comes at once): the close-with-X hint stays until the player leaves, and
// leaving shows the next open step's hint rather than none.
TEST_F(ProgressTest, AnOrderThatComesWhileTheComputerIsOpenKeepsTheHintsGoing) {
  SecondStart();
  for (int s = 0; s <= static_cast<int>(TutorialState::InteractComputer); ++s)
    SetTutorialFlag(static_cast<TutorialState>(s), 1);
  ToviController* c = StartPlayScene();
  TutorialManager* tutorial = TutorialManager::instance.get();
  tutorial->ShowTutorial(TutorialState::OrderSomeItems);
  const game::ShopItem* water = c->ComputerController->FindProduct("WATER");
  ASSERT_NE(water, nullptr);
  delivery::Deliver(*c, {"WATER"}, {{game::ManagerSpawning::FromProduct(*water, 8), 0}}, false);
  Seconds(0.5);
  EXPECT_TRUE(OrderManager::instance->Pending().empty());
  EXPECT_EQ(TutorialFlag(TutorialState::FastDelivery), 1);
  EXPECT_EQ(tutorial->_currentTutorialState, TutorialState::OrderSomeItems);
  EXPECT_EQ(ShownHints(), std::vector<int>{static_cast<int>(TutorialState::OrderSomeItems)});

  // The computer closed: its tabs' component lies on the closed computer screen.
  auto* tabs = engine::GameObject::FindObjectOfType<SelectedShopTabCatagory>(true);
  ASSERT_NE(tabs, nullptr);
  // This call stands for leaving the computer. It completes OrderSomeItems and then shows
  // ProcessComplete, as FastDelivery is already done.
  tabs->WatchAdInterstitial();
  EXPECT_EQ(TutorialFlag(TutorialState::OrderSomeItems), 1);
  EXPECT_EQ(tutorial->_currentTutorialState, TutorialState::ProcessComplete);
  EXPECT_EQ(ShownHints(), std::vector<int>{static_cast<int>(TutorialState::ProcessComplete)});
}

TEST_F(ProgressTest, TheArrowFindsATargetThatAppearsLater) {
  SecondStart();
  SetTutorialFlag(TutorialState::LookAround, 1);
  SetTutorialFlag(TutorialState::MoveAround, 1);
  StartPlayScene();
  auto* pointer = Hint(TutorialState::PickedDeliveryItems)->GetComponent<HintPointer>();
  ASSERT_TRUE(pointer->isActiveAndEnabled());
  Frames(1);
  EXPECT_FALSE(pointer->instantiatedWayPointer);  // no delivery yet
  engine::GameObject* box = engine::GameObject::Create("Delivery");
  box->AddComponent<ToviBox>();
  ToviController::instance->spawnBoxRef = box;
  // The target is looked for again while the hint is up, so the pin appears within this wait and
  // nobody has to show the hint a second time.
  Seconds(0.3);
  ASSERT_TRUE(pointer->instantiatedWayPointer);
  EXPECT_EQ(pointer->instantiatedWayPointer->transform()->parent(), box->transform());
  // The pin is a child of the box and goes with it. The hint must cope with losing both and not
  // keep a stale pointer.
  engine::Destroy(box);
  Seconds(0.3);
  EXPECT_FALSE(pointer->instantiatedWayPointer);
}

// The bin stands in the storage room: from the shop floor the pin marks the walk's next corner,
// and a player who goes from mark to mark comes to where the pin is on the bin itself.
TEST_F(ProgressTest, ThePinLeadsAlongTheWalkToATargetOutOfSight) {
  SecondStart();
  for (int i = 0; i <= static_cast<int>(TutorialState::PutInToShelf); ++i)
    SetTutorialFlag(static_cast<TutorialState>(i), 1);
  StartPlayScene();
  TutorialManager::instance->ShowTutorial(TutorialState::BoxPutInToBasket);
  auto* pointer = Hint(TutorialState::BoxPutInToBasket)->GetComponent<HintPointer>();
  ASSERT_TRUE(pointer->isActiveAndEnabled());
  Frames(1);
  ASSERT_TRUE(pointer->instantiatedWayPointer);
  engine::Transform* bin = pointer->pointedAt->transform();
  engine::Transform* arrow = pointer->instantiatedWayPointer->transform();
  engine::Transform* body = engine::Camera::main()->transform()->root();
  auto* nav = engine::Scene::Current()->FindSystem<engine::NavMeshWorld>();
  ASSERT_TRUE(nav && nav->hasMesh());

  // Just inside the front door, with the storage room's wall between the player and the bin.
  const glm::vec3 door = TimeManager::instance->door->transform()->position();
  glm::vec3 start;
  // Takes a point 15 percent of the way from the door to the bin and moves it onto the walkable
  // mesh, searching up to 3 units around.
  ASSERT_TRUE(nav->SamplePosition(door + (bin->position() - door) * 0.15f, 3.f, &start));
  // Changes x and z but keeps the body's height: the start's own y cancels out. With a start of
  // (2, 0, 5) and a body at height 1, the result is (2, 1, 5).
  body->SetPosition(start + (body->position() - glm::vec3(body->position().x, start.y, body->position().z)));
  // The body was moved through its transform, so physics has to be told before anything asks it
  // what stands between player and bin.
  engine::Physics::SyncTransforms();
  Seconds(0.3);
  std::vector<glm::vec3> walk;
  ASSERT_TRUE(nav->FindPath(body->position(), bin->position(), {1.5f, 3.f, 1.5f}, &walk));
  // The path lists its start and its end too, so more than two points means at least one corner,
  // and walk[1] is the first.
  ASSERT_GT(walk.size(), 2u) << "the walk to the bin turns a corner";
  // Compared in x and z only, since the pin's height says nothing about which corner it marks.
  const glm::vec2 mark(arrow->position().x, arrow->position().z);
  EXPECT_GT(glm::distance(mark, glm::vec2(bin->position().x, bin->position().z)), 1.f) << "the pin is not on the bin";
  EXPECT_LT(glm::distance(mark, glm::vec2(walk[1].x, walk[1].z)), 0.1f) << "the pin marks the walk's first corner";

  bool onTheBin = false;
  // The limit of 12 hops turns a pin that leads in circles into a failed check instead of an
  // endless loop.
  for (int hop = 0; hop < 12 && !onTheBin; ++hop) {
    const glm::vec3 at = arrow->position();
    body->SetPosition({at.x, body->position().y, at.z});
    engine::Physics::SyncTransforms();
    Seconds(0.3);
    // On the bin itself the pin is its child with no offset. A pin at a corner fails one of these
    // two conditions.
    onTheBin = arrow->parent() == bin && arrow->localPosition() == glm::vec3(0.f);
  }
  EXPECT_TRUE(onTheBin) << "following the marks never brings the bin into sight";
}

TEST_F(ProgressTest, EveryStepHasAHintWithSomethingToPointAt) {
  StartPlayScene();
  ASSERT_EQ(TutorialManager::instance->tutorialData.size(), 15u);
  for (TutorialData& d : TutorialManager::instance->tutorialData) {
    auto* pointer = d.tutorialScreen->GetComponent<HintPointer>();
    ASSERT_TRUE(pointer);
    // Either one will do: some steps mark a button on the screen, others an object in the world.
    EXPECT_TRUE(pointer->buttonMarker || pointer->target) << TutorialStateName(d.tutorialState);
    auto* text = d.tutorialScreen->transform()->Find("Text")->gameObject()->GetComponent<engine::Text>();
    EXPECT_FALSE(text->text.empty());
  }
}

TEST_F(ProgressTest, TheHelpButtonShowsTheTwoBoardsInTurn) {
  ToviController* c = StartPlayScene();
  ToviUI* ui = c->gameObject()->GetComponent<ToviUI>();
  ASSERT_TRUE(ui->PanelTutorial0 && ui->PanelTutorial1);
  // This call brings up the second board directly. The help button below starts with the first one
  // and changes over by itself.
  ui->SetTutorialFirstTime(0);
  EXPECT_TRUE(Shown(ui->PanelTutorial1));
  EXPECT_FALSE(Shown(ui->PanelTutorial0));
  ui->PanelTutorial1->SetActive(false);
  c->LinkerController->TutorialBtn->onClick.Invoke();
  EXPECT_TRUE(Shown(ui->PanelTutorial0));
  // The change comes about two seconds after the click, checked just before and just after, and
  // the first board must be gone when the second appears.
  Seconds(1.9);
  EXPECT_FALSE(Shown(ui->PanelTutorial1));
  Seconds(0.2);
  EXPECT_FALSE(Shown(ui->PanelTutorial0));
  EXPECT_TRUE(Shown(ui->PanelTutorial1));
  ui->PanelTutorial1->transform()
      ->Find("Card")
      ->Find("CloseTutorial")
      ->gameObject()
      ->GetComponent<engine::Button>()
      ->onClick.Invoke();
  EXPECT_FALSE(Shown(ui->PanelTutorial1));
}

TEST_F(ProgressTest, TheAutomationStateShowsTheDayTheObjectiveAndTheSettings) {
  SecondStart();
  SetTutorialFlag(TutorialState::FastDelivery, 1);
  // Two checkouts saved before the start, so the reported counter proves that the state is read
  // from the save and not counted afresh.
  Store().SetInt(ObjectiveManager::kCount4, 2);
  StartPlayScene();
  TimeManager::instance->StartShop();
  Seconds(1);
  engine::DataValue g = game::AutomationState();
  const engine::DataValue* objective = g.Find("objective");
  ASSERT_TRUE(objective && objective->IsObject()) << g.Dump();
  EXPECT_EQ(objective->Find("state")->AsString(), "Perform4CheckOuts");
  EXPECT_EQ(objective->Find("counter")->AsNumber(), 2);
  EXPECT_EQ(objective->Find("target")->AsNumber(), 4);
  EXPECT_TRUE(g.Find("shopOpen")->AsBool());
  EXPECT_NEAR(g.Find("dayTime")->AsNumber(), 1.0, 0.05);
  // Steps are checked in order, so the FastDelivery flag set above does not move the hint past the
  // earlier steps that are still open.
  EXPECT_EQ(g.Find("hint")->AsString(), "LookAround");  // the first open step
  const engine::DataValue* settings = g.Find("settings");
  ASSERT_TRUE(settings);
  // No setting is written by this test, so these are the values reported when nothing has been
  // changed.
  EXPECT_EQ(settings->Find("music")->AsNumber(), 0);
  EXPECT_EQ(settings->Find("renderScale")->AsNumber(), 0.5);
}

}  // namespace

// The player's targeting decision on the real play scene: what each gaze offers under the
// tutorial's gates, the furniture ghost, the doors, and the price panel.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "InteractionFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/computer/ComputerController.h"
#include "game/computer/MarketItem.h"
#include "game/core/ToviRef.h"
#include "game/core/WorldSave.h"
#include "game/hub/ToviUI.h"
#include "game/player/GenericLookAt.h"
#include "game/player/LookScript.h"
#include "game/progress/Door.h"
#include "game/stock/Catalogue.h"
#include "game/stock/ItemInfo.h"
#include "game/stock/ManagerSpawning.h"
#include "game/stock/ToviReference.h"
#include "game/stock/ToviShelf.h"
#include "game/stock/TriggerShelf.h"

using gametest::InteractionTest;

namespace {

// Fixture for the gaze tests. A test furnishes the shop, sets the tutorial flags, points the
// player with LookAt or LookDown, then asks which button is offered or presses it. PrimaryTarget
// together with IsUnder tells whether the gaze really landed on the intended object, so a missed
// aim is not mistaken for a refused button.
class TargetingTest : public InteractionTest {
 protected:
  // A later start with a general shelf on the sales floor, row 2 (at eye level) holding `units` of WATER, a
  // small box of WATER and a big box at the delivery spots.
  void FurnishedShop(int units = 1) {
    Start(false);
    const game::ShopItem* shelfItem = c->ComputerController->FindProduct("GENERAL SHELF");
    const game::ShopItem* water = c->ComputerController->FindProduct("WATER");
    // A fatal assertion returns from the function it stands in, which is why this helper has to
    // return void.
    ASSERT_TRUE(shelfItem && water);
    DeliverNow(*shelfItem, 1);
    Seconds(1);
    // The delivered shelf comes as a big box; spawning its object at this spot turns it into the
    // furniture that the lookup below finds. The waits before and after give the delivery and the
    // spawn time to finish.
    ToviBox* big = Boxes("BigBox").at(0);
    big->SpawnBigObject(glm::vec3(-1.5f, 0.27f, 6.5f));
    Seconds(0.5);
    shelf = engine::GameObject::FindObjectOfType<ToviShelf>();
    ASSERT_NE(shelf, nullptr);
    // The row is stocked by hand: each unit is created under its own slot, gets its ItemInfo
    // filled in, and is then reported to the row. The data must be complete before UpdateShelfData
    // sees the unit. With units at 0 the loop does nothing and the shelf stays empty, as the ghost
    // test wants.
    for (int i = 0; i < units; ++i) {
      TriggerShelf* row = shelf->Shelfs[kRow].get();
      engine::GameObject* unit =
          engine::Instantiate(water->OBJ.get(), row->SlotsMenu[static_cast<std::size_t>(i)].get());
      auto* info = unit->AddComponent<ItemInfo>();
      info->ItemName = water->NameItem;
      info->IconItem = water->ImageIcon;
      info->Priceitem = water->PriceItem;
      unit->SetActive(true);
      row->UpdateShelfData(unit);
    }
    DeliverNow(*water, 8);
    // This second shelf stays packed, so that tests have a BigBox to look at after the first one
    // has become furniture.
    DeliverNow(*shelfItem, 1);
    Seconds(1);
  }
  glm::vec3 CentreOf(engine::GameObject* g) {
    // The collider's centre is a better aim point than the pivot, which may lie at an edge or on
    // the floor. An object without a collider falls back to its position.
    auto* col = g->GetComponentInChildren<engine::Collider>(true);
    return col ? col->bounds().center : g->transform()->position();
  }
  // Stands `away` from the object's centre (on the floor) and looks at it.
  void LookAt(engine::GameObject* g, glm::vec3 away) {
    const glm::vec3 at = CentreOf(g);
    // Only x and z of `away` count, since the feet are put at height 0. A centre of (0.5, 1, 6.5)
    // with `away` (0, 0, -2) puts the player at (0.5, 0, 4.5), looking at the centre.
    StandAndAim(glm::vec3(at.x + away.x, 0.f, at.z + away.z), at, 3);
  }
  static bool IsUnder(engine::GameObject* hit, engine::GameObject* target) {
    // The object hit may be a child of the one meant, so the walk goes from the hit itself up
    // through its parents. A null hit gives false.
    for (engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
      if (t == target->transform()) return true;
    return false;
  }
  // Looks at the floor under the feet: a gaze that offers nothing.
  void LookDown() { Aim(player->transform()->position() + glm::vec3(0.f, -1.5f, 0.3f)); }

  // The tests also use the rows kRow + 1 (left empty) and kRow - 1 (stocked by hand), so this row
  // needs a neighbour on both sides.
  static constexpr std::size_t kRow = 2;
  // Null until FurnishedShop has run.
  ToviShelf* shelf = nullptr;
};

// One scene serves the whole table. Each case writes all tutorial flags, looks away, changes the
// hand, looks at its target, checks one button, and puts the hand back for the next case.
TEST_F(TargetingTest, WhatEachGazeOffers) {
  FurnishedShop();
  engine::GameObject* counter = engine::GameObject::Find("CashierTrigger");
  engine::GameObject* entrance = engine::GameObject::Find("DoorEntrance");
  engine::GameObject* computer = engine::GameObject::Find("InteractComputer");
  // Tags are reached by index: child 4 of a row is its price tag, so the order of a row's children
  // matters here.
  engine::GameObject* stockedTag = shelf->Shelfs[kRow]->transform()->GetChild(4)->gameObject();
  engine::GameObject* emptyTag = shelf->Shelfs[kRow + 1]->transform()->GetChild(4)->gameObject();
  ToviBox* bigBox = Boxes("BigBox").at(0);
  ToviBox* smallBox = Boxes("Interactive Box").at(0);
  ASSERT_TRUE(counter && entrance && computer);

  using TS = TutorialState;
  struct Case {
    const char* what;
    // Inclusive: the flag of this step is set too.
    TS doneThrough;  // tutorial steps done, from the first
    std::function<void()> hand;
    engine::GameObject* target;
    glm::vec3 away;
    // Pointers to members let the table name a button without holding one; they are resolved
    // against the linker when the case is checked.
    engine::Ref<engine::Button> ToviLinker::*offered;
    // The button that must not be offered. Each case fills either `offered` or `watched` and
    // leaves the other null, which skips that check.
    engine::Ref<engine::Button> ToviLinker::*watched;
  };
  // These run inside the loop, after the gaze has left the last target and before it reaches the
  // new one, so the decision on the target already sees the changed hand.
  const auto none = [] {};
  const auto eraser = [this] { player->SetEraser(true); };
  const auto inUse = [bigBox] { bigBox->BoxInUse = true; };
  const auto carrying = [this] { flags->IsHoldingBox = true; };
  using L = ToviLinker;
  // The counter, door, computer and furniture come in pairs with the same target and stance, where
  // only the tutorial step differs, so a changed result can only come from the gate. The carrying,
  // eraser and in-use cases likewise change only the hand against a case that offers the button.
  const Case cases[] = {
      {"counter before the shop is open", TS::SetPrice, none, counter, {-1.6f, 0, -1.2f}, nullptr, &L::BtnInteract},
      {"counter once the shop is open", TS::OpenShop, none, counter, {-1.6f, 0, -1.2f}, &L::BtnInteract, nullptr},
      {"counter while carrying", TS::OpenShop, carrying, counter, {-1.6f, 0, -1.2f}, nullptr, &L::BtnInteract},
      {"door before a price is set", TS::BoxPutInToBasket, none, entrance, {0.3f, 0, 2.f}, nullptr, &L::BtnInteract},
      {"door once a price is set", TS::SetPrice, none, entrance, {0.3f, 0, 2.f}, &L::BtnInteract, nullptr},
      {"computer before the counter step", TS::OpenShop, none, computer, {-1.8f, 0, 0}, nullptr, &L::BtnInteract},
      {"computer after the counter step", TS::GoCashCounter, none, computer, {-1.8f, 0, 0}, &L::BtnInteract, nullptr},
      {"price tag of a stocked row", TS::LookAround, none, stockedTag, {0, 0, -1.5f}, &L::ChangePriceBtn, nullptr},
      {"price tag of an empty row", TS::LookAround, none, emptyTag, {0, 0, -1.5f}, nullptr, &L::ChangePriceBtn},
      {"furniture before fast delivery",
       TS::OrderSomeItems,
       none,
       shelf->gameObject(),
       {0, 0, -2.f},
       nullptr,
       &L::MoveBtn},
      {"furniture after fast delivery",
       TS::FastDelivery,
       none,
       shelf->gameObject(),
       {0, 0, -2.f},
       &L::MoveBtn,
       nullptr},
      {"furniture with the eraser", TS::FastDelivery, eraser, shelf->gameObject(), {0, 0, -2.f}, nullptr, &L::MoveBtn},
      {"big box", TS::LookAround, none, bigBox->gameObject(), {0, 0, -2.5f}, &L::UnpackItem, nullptr},
      {"big box in use", TS::LookAround, inUse, bigBox->gameObject(), {0, 0, -2.5f}, nullptr, &L::UnpackItem},
      {"delivery box", TS::LookAround, none, smallBox->gameObject(), {0, 0, -2.f}, &L::PickUp, nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Later steps are written as 0 as well, because a case can stand earlier in the tutorial than
    // the one before it: the door at BoxPutInToBasket follows the counter at OpenShop.
    for (int i = 0; i < kTutorialStateCount; ++i)
      SetTutorialFlag(static_cast<TS>(i), i <= static_cast<int>(k.doneThrough) ? 1 : 0);
    // Neighbouring cases often share a target. Looking away first makes the gaze arrive anew,
    // under the new flags and hand.
    LookDown();
    k.hand();
    LookAt(k.target, k.away);
    // Without this check a gaze that missed would pass every case that expects no button. The
    // message gives what was hit and where both ends of the look were.
    ASSERT_TRUE(IsUnder(player->PrimaryTarget(), k.target))
        << (player->PrimaryTarget() ? player->PrimaryTarget()->name : std::string("nothing")) << " at "
        << CentreOf(k.target).x << "," << CentreOf(k.target).y << "," << CentreOf(k.target).z << " from "
        << player->CameraTransform->position().x << "," << player->CameraTransform->position().y << ","
        << player->CameraTransform->position().z;
    if (k.offered) {
      EXPECT_TRUE(Offered((linker->*k.offered).get()));
    }
    if (k.watched) {
      EXPECT_FALSE(Offered((linker->*k.watched).get()));
    }
    // Undo the hand.
    player->SetEraser(false);
    flags->IsHoldingBox = false;
    bigBox->BoxInUse = false;
  }
}

// The same button serves both tags, so it must be tied to the new row when the gaze moves between
// them with nothing in between.
TEST_F(TargetingTest, ThePriceButtonFollowsTheGazeFromTagToTag) {
  FurnishedShop(1);
  // A second stocked row, its tag just below the first's.
  TriggerShelf* lower = shelf->Shelfs[kRow - 1].get();
  const game::ShopItem* water = c->ComputerController->FindProduct("WATER");
  engine::GameObject* unit = engine::Instantiate(water->OBJ.get(), lower->SlotsMenu[0].get());
  auto* info = unit->AddComponent<ItemInfo>();
  info->ItemName = water->NameItem;
  info->Priceitem = 0.5f;  // tells the two rows' units apart on the panel
  unit->SetActive(true);
  lower->UpdateShelfData(unit);
  LookAt(shelf->Shelfs[kRow]->transform()->GetChild(4)->gameObject(), {0, 0, -1.5f});
  // Confirms that the button was already up for the first tag before the gaze moves on.
  ASSERT_TRUE(Offered(linker->ChangePriceBtn));
  // Straight onto the other tag, without looking away.
  Aim(CentreOf(lower->transform()->GetChild(4)->gameObject()), 3);
  ASSERT_TRUE(IsUnder(player->PrimaryTarget(), lower->transform()->GetChild(4)->gameObject()));
  ASSERT_TRUE(Press(linker->ChangePriceBtn));
  // Seeing the button would not tell which row it belongs to; the unit the panel opened for does.
  EXPECT_EQ(c->priceOpening.unit.get(), info);
}

// A fixture's tap listener lives only as long as the gaze rests on it: added once on arrival, not
// repeated, removed on leaving.
TEST_F(TargetingTest, FixtureTapsFollowTheGaze) {
  FurnishedShop();
  TutorialThrough(TutorialState::GoCashCounter);
  engine::GameObject* counter = engine::GameObject::Find("CashierTrigger");
  auto* taps = counter->GetComponent<MarketItem>();
  ASSERT_NE(taps, nullptr);
  LookAt(counter, {-1.6f, 0, -1.2f});
  EXPECT_EQ(taps->onclick.listenerCount(), 1);
  LookAt(counter, {-1.6f, 0, -1.2f});
  // A second listener here would make one tap act twice.
  EXPECT_EQ(taps->onclick.listenerCount(), 1);
  LookDown();
  EXPECT_EQ(taps->onclick.listenerCount(), 0);

  // From one door to the other: the second is prepared and its tap subscribed.
  engine::GameObject* entrance = engine::GameObject::Find("DoorEntrance");
  // A second door standing on the sales floor.
  engine::GameObject* storage = scene->CreateGameObject("doorBack");
  storage->transform()->SetPosition(glm::vec3(3.f, 1.1f, 6.f));
  storage->AddComponent<engine::BoxCollider>()->size = glm::vec3(1.f, 2.f, 0.1f);
  // The gaze subscribes the tap on this component; a fixture that lacks it ends in a logged
  // failure, which the next test provokes.
  storage->AddComponent<MarketItem>();
  storage->layer = 15;
  engine::Transform* sign = scene->CreateGameObject("Sign", storage->transform())->transform();
  (void)sign;
  ASSERT_TRUE(entrance);
  LookAt(entrance, {0.3f, 0, 2.f});
  ASSERT_NE(entrance->GetComponent<Door>(), nullptr);
  EXPECT_TRUE(entrance->GetComponent<Door>()->IsInisilized);
  EXPECT_EQ(entrance->GetComponent<MarketItem>()->onclick.listenerCount(), 1);
  LookAt(storage, {0.f, 0, -2.f});
  // No Door was added to this object above, so finding one shows that it was attached when the
  // gaze prepared the door.
  ASSERT_NE(storage->GetComponent<Door>(), nullptr);
  // The active door must have moved on from the entrance, or the interact button would work the
  // wrong one.
  EXPECT_EQ(player->DoorActive.get(), storage->transform());
  EXPECT_EQ(storage->GetComponent<MarketItem>()->onclick.listenerCount(), 1);
  EXPECT_TRUE(Offered(linker->BtnInteract));
}

// A fixture with its tap component removed makes the decision fail. The failure must end in the
// log and not stop later frames from offering buttons.
TEST_F(TargetingTest, AFailingDecisionIsLoggedAndTheNextFrameDecidesAfresh) {
  FurnishedShop();
  TutorialThrough(TutorialState::OpenShop);
  engine::GameObject* counter = engine::GameObject::Find("CashierTrigger");
  // Removed at once, so that the very next decision already finds it missing; an ordinary Destroy
  // takes effect later.
  engine::DestroyImmediate(counter->GetComponent<MarketItem>());
  // Marks the place in the log, so that only messages written after it can satisfy the check.
  const uint64_t since = engine::Log::lastSeq();
  LookAt(counter, {-1.6f, 0, -1.2f});
  EXPECT_TRUE(engine::Log::Contains("Targeting: the fixture CashierTrigger has no tap action", since));
  LookAt(Boxes("Interactive Box").at(0)->gameObject(), {0, 0, -2.f});
  EXPECT_TRUE(Offered(linker->PickUp));
}

// Follows one move from start to end: the shelf is hidden and a ghost takes its place, the ghost's
// colour and the Place button follow whether the spot is free, and placing brings the shelf back
// where the ghost stood.
TEST_F(TargetingTest, TheGhostShowsWhetherTheSpotIsFree) {
  TutorialThrough(TutorialState::FastDelivery);
  FurnishedShop(0);
  LookAt(shelf->gameObject(), {0, 0, -2.f});
  ASSERT_TRUE(Press(linker->MoveBtn));
  EXPECT_TRUE(flags->IsMovingObject);
  EXPECT_TRUE(Shown(linker->PlaceBtn) && Shown(linker->RotateLeft) && Shown(linker->RotateRight));
  ToviReference* ref = shelf->GetComponent<ToviReference>();

  StandAndAim(glm::vec3(0.f, 0.f, 4.f), glm::vec3(0.5f, 0.f, 6.5f));
  ASSERT_TRUE(ref->MovingGhost);
  EXPECT_FALSE(shelf->gameObject()->activeSelf());
  // The ghost keeps a fixed height, although the aim point lies on the floor.
  EXPECT_NEAR(ref->MovingGhost->position().y, ToviReference::kGhostHeight, 1e-4f);
  EXPECT_TRUE(ref->IsTranscripted);
  EXPECT_TRUE(Offered(linker->PlaceBtn));
  // Read anew on each call, because the colour changes with the aim.
  auto colour = [ref] { return ref->Renders.at(0)->material.color; };
  EXPECT_EQ(colour(), c->NormalColor);

  // Against the side wall: blocked.
  StandAndAim(glm::vec3(-5.f, 0.f, 5.f), glm::vec3(-6.9f, 0.f, 5.f));
  EXPECT_FALSE(ref->IsTranscripted);
  EXPECT_EQ(colour(), c->WrongColor);
  // On a blocked spot the press does not go through, so the move is still under way for the steps
  // below.
  EXPECT_FALSE(Press(linker->PlaceBtn));

  // Free again, turned, and placed.
  StandAndAim(glm::vec3(0.f, 0.f, 4.f), glm::vec3(0.5f, 0.f, 6.5f));
  EXPECT_EQ(colour(), c->NormalColor);
  ASSERT_TRUE(Press(linker->RotateLeft));
  Frames(2);
  // Copied before placing, since the ghost is gone afterwards.
  const glm::vec3 ghostAt = ref->MovingGhost->position();
  ASSERT_TRUE(Press(linker->PlaceBtn));
  Frames(2);
  EXPECT_FALSE(flags->IsMovingObject);
  EXPECT_TRUE(shelf->gameObject()->activeSelf());
  EXPECT_FALSE(ref->MovingGhost);
  // Only x and z are compared, because the ghost's height is its own fixed value and not the
  // shelf's.
  EXPECT_NEAR(shelf->transform()->position().x, ghostAt.x, 1e-3f);
  EXPECT_NEAR(shelf->transform()->position().z, ghostAt.z, 1e-3f);
  // One press of RotateLeft: 270 is the same heading as -90, written in the range 0 to 360.
  EXPECT_NEAR(shelf->transform()->eulerAngles().y, 270.f, 0.1f);
  // Placing must also save: the stored furniture text has to contain the new position in the save
  // format.
  EXPECT_NE(
      Store().GetString(ToviRef::ContainerGamePlay).find(worldsave::FormatVector3(shelf->transform()->position())),
      std::string::npos);
}

// The first half runs the opening coroutine on bare objects, where only the name differs and so
// decides the angle. The second half takes the real entrance from closed to open, back to closed
// and open again.
TEST_F(TargetingTest, DoorsSwingByTheirNamesAndTheEntranceOpensTheShop) {
  Start(false);
  struct Swing {
    const char* name;
    float yaw;
  };
  for (const Swing& s : {Swing{"Door+Left", 90.f}, Swing{"DoorRight", -90.f}, Swing{"DoorOpener", 180.f}}) {
    SCOPED_TRACE(s.name);
    engine::GameObject* g = scene->CreateGameObject(s.name);
    auto* d = g->AddComponent<Door>();
    d->StartCoroutine(d->LoadingDoor(true));
    Seconds(1);
    // Compares headings whole turns apart as equal. For -90, an angle read as 270 gives 270 + 90 +
    // 360 = 720, and 720 mod 360 is 0.
    EXPECT_NEAR(glm::mod(g->transform()->localEulerAngles().y - s.yaw + 360.f, 360.f), 0.f, 0.01f);
  }

  TutorialThrough(TutorialState::SetPrice);
  engine::GameObject* entrance = engine::GameObject::Find("DoorEntrance");
  LookAt(entrance, {0.3f, 0, 2.f});
  ASSERT_TRUE(flags->IsClosed);
  ASSERT_TRUE(Press(linker->BtnInteract));
  Seconds(1);
  EXPECT_FALSE(flags->IsClosed);
  EXPECT_TRUE(player->shopOpenTime);
  EXPECT_EQ(TutorialFlag(TutorialState::OpenShop), 1);
  EXPECT_TRUE(engine::Log::Contains("Firebase Event Triggered : ShopOpened"));
  LookAt(entrance, {0.3f, 0, 2.f});
  ASSERT_TRUE(Press(linker->BtnInteract));
  Seconds(1);
  EXPECT_TRUE(flags->IsClosed);
  // The tap on the door itself opens it again.
  entrance->GetComponent<MarketItem>()->onclick.Invoke();
  Seconds(1);
  EXPECT_FALSE(flags->IsClosed);
}

// Adds the opened price panel to the targeting fixture. `ui` and `slider` are set by Open, so
// Label and the slider checks are valid only after it.
class PricePanelTest : public TargetingTest {
 protected:
  // Opens the panel the way a player does, through the gaze on the stocked tag and the button
  // press. FurnishedShop must have run first, because an empty row offers no price button.
  void Open() {
    LookAt(shelf->Shelfs[kRow]->transform()->GetChild(4)->gameObject(), {0, 0, -1.5f});
    ASSERT_TRUE(Press(linker->ChangePriceBtn));
    ui = c->gameObject()->GetComponent<ToviUI>();
    ASSERT_TRUE(ui->PanelPrices->activeSelf());
    slider = c->priceChnageSlider.get();
    ASSERT_NE(slider, nullptr);
  }
  std::string Label(const char* name) {
    engine::Text* found = nullptr;
    ui->PanelPrices->transform()->GetChild(0)->GetChild(1)->gameObject()->ForEachInHierarchy(
        [&](engine::GameObject* g) {
          // Returning false ends the search, so it stops at the first object with this name that
          // has a Text; one without a Text is passed over.
          if (g->name == name) found = g->GetComponent<engine::Text>();
          return !found;
        });
    return found ? found->text : "(missing)";
  }
  // As the panel writes money: "$1.52", "$-0.24".
  static std::string Dollars(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "$%.2f", static_cast<double>(v));
    return text;
  }
  ToviUI* ui = nullptr;
  engine::Slider* slider = nullptr;
};

TEST_F(PricePanelTest, ShowsThePricesAndBoundsTheSlider) {
  FurnishedShop();
  Open();
  // The row holds the catalogue's WATER, at its own prices.
  const game::ProductDef* water = game::Catalogue::instance()->Find("WATER");
  ASSERT_NE(water, nullptr);
  const float market = water->marketPrice, sale = water->salePrice, cost = water->unitCost;
  EXPECT_EQ(Label("Market Price"), Dollars(market));
  EXPECT_EQ(Label("Price"), Dollars(sale));
  EXPECT_EQ(Label("Cost Price"), Dollars(cost));
  EXPECT_EQ(Label("Profit Price"), Dollars(sale - cost));
  EXPECT_FLOAT_EQ(slider->value(), sale);
  // The lower end follows the sale price and the upper end the market price. A sale price of 1.50
  // and a market price of 2.00 give a slider from 0.45 to 3.00.
  EXPECT_FLOAT_EQ(slider->minValue(), 0.3f * sale);
  EXPECT_FLOAT_EQ(slider->maxValue(), 1.5f * market);

  // Energy bands: free below the market price, 2 up to half way to the slider's top (1.25 times
  // the market price), 4 above; a value exactly on a bound keeps the band it came from.
  const float half = (market + slider->maxValue()) / 2.f;
  struct Band {
    float value;
    int energy;
  };
  // The order matters, since a value on a bound keeps the last band. With a market price of 2.00:
  // 2.10 costs 2, 2.00 keeps 2, 2.76 costs 4, 2.50 keeps 4, 1.32 is free and 2.24 costs 2.
  for (const Band& b : {Band{market * 1.05f, 2}, Band{market, 2}, Band{market * 1.38f, 4}, Band{half, 4},
                        Band{market * 0.66f, 0}, Band{market * 1.12f, 2}}) {
    SCOPED_TRACE(b.value);
    slider->SetValue(b.value);
    EXPECT_EQ(c->priceOpening.consumedEnergy, b.energy);
    EXPECT_EQ(ui->EnergyOfPrice->text, std::to_string(b.energy));
  }
  // Once the slider moves, the line shows the change from the price the panel opened with.
  const float lower = sale * 0.85f;
  slider->SetValue(lower);
  // The same label showed sale minus cost on opening. With a sale price of 2.00 the slider now
  // stands at 1.70 and the label reads "$-0.30".
  EXPECT_EQ(Label("Profit Price"), Dollars(lower - sale));
}

// Confirms twice: once with enough energy, where price, energy, tag and tutorial step all change,
// and once with too little, where price and energy must stay.
TEST_F(PricePanelTest, ConfirmingStoresThePriceAtItsEnergyCost) {
  FurnishedShop();
  Store().SetInt(ToviRef::EnergyValue, 10);
  Open();
  // Well above the market price: 4 energy.
  const float high = game::Catalogue::instance()->Find("WATER")->marketPrice * 1.32f;
  slider->SetValue(high);
  // The confirm button is the first Button found in the panel, so another one placed before it
  // would be pressed instead.
  ASSERT_TRUE(Press(ui->PanelPrices->GetComponentInChildren<engine::Button>(true)));
  // The price is stored under the product's name as its key.
  EXPECT_FLOAT_EQ(Store().GetFloat("WATER"), high);
  // 1.32 times the market price lies above the 1.25 bound, so 4 of the 10 energy are spent.
  EXPECT_EQ(Store().GetInt(ToviRef::EnergyValue), 6);
  EXPECT_EQ(shelf->Shelfs[kRow]->Prices[0]->text, Dollars(high));
  EXPECT_FALSE(ui->PanelPrices->activeSelf());
  EXPECT_EQ(TutorialFlag(TutorialState::SetPrice), 1);

  // Too little energy: the panel closes and the old price stays.
  Store().SetInt(ToviRef::EnergyValue, 1);
  Open();
  // 1.32 times 1.1 is about 1.45 times the market price: still under the slider's top of 1.5, and
  // still 4 energy, which the 1 left cannot pay.
  slider->SetValue(high * 1.1f);
  ASSERT_TRUE(Press(ui->PanelPrices->GetComponentInChildren<engine::Button>(true)));
  EXPECT_FLOAT_EQ(Store().GetFloat("WATER"), high);
  EXPECT_EQ(Store().GetInt(ToviRef::EnergyValue), 1);
  EXPECT_FALSE(ui->PanelPrices->activeSelf());
}

// Each opening wires the plus button again. If old listeners stayed, the slider would climb faster
// with every opening.
TEST_F(PricePanelTest, HoldingPlusClimbsToTheTopAsFastAfterEveryOpening) {
  FurnishedShop();
  auto climbOverTenFrames = [this] {
    Open();
    const float start = slider->value();
    auto* trigger = c->plusButton->gameObject()->GetComponent<engine::EventTrigger>();
    EXPECT_EQ(trigger->listenerCount(engine::EventTriggerType::PointerDown), 1u);
    engine::PointerEventData e;
    trigger->OnPointerDown(e);
    Frames(10);
    trigger->OnPointerUp(e);
    const float climbed = slider->value() - start;
    // Closed without confirming, so no price is stored and the next opening starts from the same
    // value.
    ui->PanelPrices->SetActive(false);
    return climbed;
  };
  const float first = climbOverTenFrames();
  // Without this, a slider that never moved would pass the equality below as 0 against 0.
  EXPECT_GT(first, 0.f);
  climbOverTenFrames();
  EXPECT_FLOAT_EQ(climbOverTenFrames(), first);

  Open();
  c->OnPlusButtonPressed();
  Seconds(5);
  c->OnPlusButtonReleased();
  // The button is held for longer than the climb takes, so the value must stop exactly at the top
  // and not run past it.
  EXPECT_FLOAT_EQ(slider->value(), slider->maxValue());
}

}  // namespace

namespace {

TEST_F(TargetingTest, TutorialPointersMarkTheirTargetAndTurnTheCamera) {
  Start(true);
  Seconds(1);
  ASSERT_TRUE(c->spawnBoxRef);
  engine::GameObject* screen = scene->CreateGameObject("TutorialScreen");
  // The component is added while its object is inactive, so it begins its work only when the
  // object is switched on and the waits below count from there.
  screen->SetActive(false);
  auto* look = screen->AddComponent<LookScript>();
  screen->SetActive(true);
  Seconds(0.4);
  // The pointer comes with a delay: not yet there after 0.4 s, but present 1.7 s after the screen
  // was switched on.
  EXPECT_FALSE(look->instantiatedWayPointer);
  Seconds(1.3);
  ASSERT_TRUE(look->instantiatedWayPointer);
  EXPECT_EQ(look->instantiatedWayPointer->transform()->parent(), c->spawnBoxRef->transform());
  engine::Transform* cam = player->CameraTransform.get();
  const glm::vec3 toBox = glm::normalize(c->spawnBoxRef->transform()->position() - cam->position());
  // Both vectors have length 1, so a dot product above 0.99 means the camera faces the box to
  // within about 8 degrees.
  EXPECT_GT(glm::dot(cam->forward(), toBox), 0.99f);
  screen->SetActive(false);
  // Switching the screen off hides its pointer too, so no mark is left on the box.
  EXPECT_FALSE(look->instantiatedWayPointer->activeSelf());

  // The generic pointer marks its own target at once and turns the camera half a second later.
  engine::GameObject* counter = engine::GameObject::Find("CashierTrigger");
  engine::GameObject* other = scene->CreateGameObject("OtherScreen");
  other->SetActive(false);
  auto* generic = other->AddComponent<GenericLookAt>();
  // Set before the object is switched on, because the pointer is placed on this target right at
  // activation.
  generic->targetLookAt = counter;
  other->SetActive(true);
  Frames(1);
  ASSERT_TRUE(generic->instantiatedWayPointer);
  EXPECT_EQ(generic->instantiatedWayPointer->transform()->parent(), counter->transform());
  // Leaves time for the half-second delay and for the turn that follows it.
  Seconds(1.7);
  const glm::vec3 toCounter = glm::normalize(counter->transform()->position() - cam->position());
  EXPECT_GT(glm::dot(cam->forward(), toCounter), 0.99f);
}

}  // namespace

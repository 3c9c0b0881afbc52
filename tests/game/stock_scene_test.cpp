// Boxes, shelves and prices on the real play scene: the first start's deliveries, carrying and
// filling, the bin, unpacking, and what a restart brings back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "InteractionFixture.h"
#include "engine/anim/Animator.h"
#include "engine/render/Outline.h"
#include "game/computer/ComputerController.h"
#include "game/core/ToviRef.h"
#include "game/core/WorldSave.h"
#include "game/stock/ToviReference.h"
#include "game/progress/TutorialManager.h"
#include "game/stock/Dumpset.h"
#include "game/stock/ItemInfo.h"
#include "game/stock/ManagerSpawning.h"
#include "game/stock/ToviShelf.h"
#include "game/stock/TriggerShelf.h"
#include "tests/prefs/PrefsTestUtil.h"

using gametest::InteractionTest;

namespace {

class StockTest : public InteractionTest {
 protected:
  std::string Save() { return Store().GetString(ToviRef::ContainerGamePlay); }
  std::vector<std::string> Records() { return worldsave::SplitRecords(Save()); }
  int RecordsOf(const std::string& prefix) {
    int n = 0;
    for (const std::string& r : Records()) n += r.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
  ToviBox* SmallBox() {
    auto boxes = Boxes("Interactive Box");
    return boxes.empty() ? nullptr : boxes[0];
  }
  ToviShelf* Shelf() { return engine::GameObject::FindObjectOfType<ToviShelf>(); }

  // The first start: both tutorial boxes arrive; the big one is unpacked where it stands.
  void FirstStartWithShelf() {
    Start(true);
    Seconds(1);
    auto big = Boxes("BigBox");
    ASSERT_EQ(big.size(), 1u);
    const glm::vec3 at = big[0]->transform()->position();
    StandAndAim(at + glm::vec3(0, 0, -2.5f), at);
    ASSERT_TRUE(Press(linker->UnpackItem));
    Seconds(0.5);  // the shelf registers itself
    ASSERT_NE(Shelf(), nullptr);
  }
  void PickUpSmallBox() {
    ToviBox* box = SmallBox();
    ASSERT_NE(box, nullptr);
    const glm::vec3 at = box->transform()->position();
    StandAndAim(at + glm::vec3(0, 0, -2.f), at);
    ASSERT_TRUE(Press(linker->PickUp));
    Frames(1);
    ASSERT_TRUE(flags->IsHoldingBox);
  }
  TriggerShelf* AimAtRow(int r) {
    TriggerShelf* row = Shelf()->Shelfs[static_cast<std::size_t>(r)].get();
    const glm::vec3 slot = row->SlotsMenu[0]->position();
    StandAndAim(glm::vec3(slot.x, 0, slot.z - 1.8f), slot);
    return row;
  }
  // Fills `n` units into the row looked at, one press per fill animation.
  void Fill(int n) {
    for (int i = 0; i < n; ++i) {
      ASSERT_TRUE(Press(linker->FillShelfBtn)) << "press " << i;
      Seconds(0.25);
    }
  }
  // A free spot of the storage room's floor, and the player standing before it.
  glm::vec3 FloorAhead() {
    StandAt(glm::vec3(0.8f, 0.f, 11.f));
    return glm::vec3(0.8f, 0.f, 12.6f);
  }
};

TEST_F(StockTest, FirstStartDeliversBothTutorialBoxes) {
  Start(true);
  Seconds(1);
  ToviBox* small = SmallBox();
  auto big = Boxes("BigBox");
  ASSERT_TRUE(small && big.size() == 1);
  EXPECT_EQ(small->ItemName, "WATER");
  EXPECT_EQ(small->Items.size(), 8u);
  EXPECT_EQ(small->CountItems, 8);
  for (const auto& unit : small->Items) {
    const ItemInfo* info = unit->GetComponent<ItemInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_FLOAT_EQ(info->Priceitem, 0.8f);
    EXPECT_FLOAT_EQ(info->MarketItemPrice, 1.52f);
  }
  EXPECT_EQ(big[0]->ItemName, "GENERAL SHELF");
  EXPECT_EQ(big[0]->Items.size(), 1u);
  EXPECT_EQ(c->spawnBoxRef.get(), small->gameObject());
  EXPECT_EQ(RecordsOf("Interactive Box/WATER/icon_water/0/8/"), 1);
  EXPECT_EQ(RecordsOf("BigBox/GENERAL SHELF/icon_general_shelf/0/0/"), 1);
  // Prices are seeded once from the catalogue and never overwritten.
  EXPECT_FLOAT_EQ(Store().GetFloat("WATER"), 1.44f);
  EXPECT_FLOAT_EQ(Store().GetFloat("WATERMarketRate"), 1.52f);
  Store().SetFloat("WATER", 2.f);
  Restart();
  EXPECT_FLOAT_EQ(Store().GetFloat("WATER"), 2.f);
  // A later start delivers nothing new.
  Seconds(1);
  EXPECT_EQ(Boxes("Interactive Box").size(), 1u);
}

TEST_F(StockTest, FillingMovesOneUnitPerJumpAndKeepsTheBoxRecordInStep) {
  FirstStartWithShelf();
  PickUpSmallBox();
  ToviBox* box = SmallBox();
  TriggerShelf* row = AimAtRow(1);
  ASSERT_TRUE(Offered(linker->FillShelfBtn));
  EXPECT_TRUE(row->ToggleShelf->activeSelf());

  ASSERT_TRUE(Press(linker->FillShelfBtn));
  Seconds(0.1);
  // Mid-jump: the button waits, nothing is recorded yet.
  EXPECT_FALSE(ToviLinker::IsPressable(linker->FillShelfBtn));
  EXPECT_EQ(row->TotalItems, 0);
  EXPECT_FALSE(Press(linker->FillShelfBtn));
  Seconds(0.15);
  EXPECT_TRUE(ToviLinker::IsPressable(linker->FillShelfBtn));
  EXPECT_EQ(row->TotalItems, 1);
  EXPECT_EQ(Shelf()->TotalItems, 1);
  EXPECT_EQ(c->TotalItems, 1);
  EXPECT_NE(TriggerShelf::SlotUnit(row->SlotsMenu[0].get()), nullptr);
  EXPECT_EQ(box->Items.size(), 7u);
  // The box's record follows what it holds: replaced, never duplicated.
  EXPECT_EQ(RecordsOf("Interactive Box/WATER/icon_water/0/7/"), 1);
  EXPECT_EQ(RecordsOf("Interactive Box/"), 1);
  EXPECT_EQ(Store().GetString(row->SlotKey(row->SlotsMenu[0].get())), "Slot1_0/icon_water/null/active/1.44");
  EXPECT_EQ(Store().GetString(row->SlotKey(row->SlotsMenu[1].get())), "Slot1_1/icon_water/null/null/1.44");
  ASSERT_FALSE(row->Prices.empty());
  EXPECT_EQ(row->Prices[0]->text, "$1.44");

  // The row holds six: further presses show the unit but move nothing.
  Fill(5);
  ASSERT_EQ(row->TotalItems, 6);
  ASSERT_TRUE(Press(linker->FillShelfBtn));
  Seconds(0.3);
  EXPECT_EQ(row->TotalItems, 6);
  EXPECT_EQ(box->Items.size(), 2u);
  EXPECT_EQ(RecordsOf("Interactive Box/WATER/icon_water/0/2/"), 1);
}

TEST_F(StockTest, FillingFromOneOfTwoLikeBoxesLeavesTheOtherRecordAlone) {
  FirstStartWithShelf();
  DeliverNow(*c->ComputerController->FindProduct("WATER"), 8);
  Seconds(2);
  ASSERT_EQ(Boxes("Interactive Box").size(), 2u);
  ASSERT_EQ(RecordsOf("Interactive Box/WATER/icon_water/0/8/"), 2) << Save();
  PickUpSmallBox();
  ToviBox* held = player->BoxHolding.get();
  ASSERT_NE(held, nullptr);
  ToviBox* other = Boxes("Interactive Box")[Boxes("Interactive Box")[0] == held ? 1 : 0];
  AimAtRow(0);
  Fill(1);
  EXPECT_EQ(held->Items.size(), 7u);
  EXPECT_EQ(RecordsOf("Interactive Box/WATER/icon_water/0/7/"), 1) << Save();
  const std::vector<std::string> eights = [&] {
    std::vector<std::string> out;
    for (const std::string& r : Records())
      if (r.rfind("Interactive Box/WATER/icon_water/0/8/", 0) == 0) out.push_back(r);
    return out;
  }();
  EXPECT_EQ(eights, std::vector<std::string>{other->WorldRecord});
}

TEST_F(StockTest, ShelfAndBoxComeBackAfterARestartWithTheCatalogueCosts) {
  FirstStartWithShelf();
  PickUpSmallBox();
  AimAtRow(0);
  Fill(3);
  Store().SetFloat("WATER", 1.9f);

  Restart();
  Seconds(0.5);
  ToviShelf* shelf = Shelf();
  ASSERT_NE(shelf, nullptr);
  TriggerShelf* row = shelf->Shelfs[0].get();
  EXPECT_EQ(row->TotalItems, 3);
  EXPECT_EQ(c->TotalItems, 3);
  EXPECT_EQ(row->Prices[0]->text, "$1.90");
  for (int i = 0; i < 6; ++i) {
    engine::GameObject* unit = TriggerShelf::SlotUnit(row->SlotsMenu[static_cast<std::size_t>(i)].get());
    ASSERT_EQ(unit != nullptr, i < 3) << "slot " << i;
    if (!unit) continue;
    const ItemInfo* info = unit->GetComponent<ItemInfo>();
    EXPECT_EQ(info->ItemName, "WATER");
    // Restored units carry the catalogue's unit cost and market price.
    EXPECT_FLOAT_EQ(info->Priceitem, 0.8f);
    EXPECT_FLOAT_EQ(info->MarketItemPrice, 1.52f);
  }
  // The box comes back with what it still held, not with its first eight.
  ToviBox* box = SmallBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Items.size(), 5u);
  EXPECT_EQ(box->CountItems, 5);
  // The restored row keeps filling after the units already there.
  ASSERT_EQ(Boxes("BigBox").size(), 0u);
}

// Closing the game with the box in hand: it comes back where it was picked up, with its product
// and what it still held, and the save keeps one record of it.
// The parameter is the units put on a shelf before the game is closed.
class HeldBoxTest : public StockTest, public ::testing::WithParamInterface<int> {};

TEST_P(HeldBoxTest, ABoxStillInHandComesBackWithItsUnits) {
  const int taken = GetParam();
  FirstStartWithShelf();
  const glm::vec3 pickedAt = SmallBox()->transform()->position();
  PickUpSmallBox();
  AimAtRow(0);
  Fill(taken);
  ASSERT_EQ(player->BoxHolding->Items.size(), static_cast<std::size_t>(8 - taken));
  Seconds(1);  // held still in front of the shelf

  Restart();
  Seconds(1);
  ToviBox* box = SmallBox();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(flags->IsHoldingBox);
  EXPECT_EQ(box->transform()->parent(), nullptr);
  EXPECT_EQ(box->ItemName, "WATER");
  EXPECT_EQ(box->CountItems, 8 - taken);
  EXPECT_EQ(box->Items.size(), static_cast<std::size_t>(8 - taken));
  EXPECT_LT(glm::distance(box->transform()->position(), pickedAt), 0.05f);
  EXPECT_EQ(RecordsOf("Interactive Box/WATER/icon_water/0/" + std::to_string(8 - taken) + "/"), 1) << Save();
  EXPECT_EQ(RecordsOf("Interactive Box/"), 1) << Save();
}
INSTANTIATE_TEST_SUITE_P(FullAndTakenFrom, HeldBoxTest, ::testing::Values(0, 2));

TEST_F(StockTest, MovedShelfKeepsItsContents) {
  FirstStartWithShelf();
  PickUpSmallBox();
  AimAtRow(2);
  Fill(2);
  ToviShelf* shelf = Shelf();
  const std::string key = shelf->Shelfs[2]->SlotKey(shelf->Shelfs[2]->SlotsMenu[0].get());
  shelf->transform()->SetPosition(glm::vec3(-1.5f, 0.27f, 6.5f));
  Seconds(0.2);
  EXPECT_NE(Save().find("GeneralShelf/GENERAL SHELF/icon_general_shelf/1/0/(-1.50, 0.27, 6.50)"), std::string::npos);
  EXPECT_EQ(shelf->Shelfs[2]->SlotKey(shelf->Shelfs[2]->SlotsMenu[0].get()), key);
  Restart();
  Seconds(0.5);
  ASSERT_NE(Shelf(), nullptr);
  EXPECT_NEAR(Shelf()->transform()->position().z, 6.5f, 1e-3f);
  EXPECT_EQ(Shelf()->Shelfs[2]->TotalItems, 2);
}

TEST_F(StockTest, DroppingAndFillingFollowTheTutorial) {
  FirstStartWithShelf();
  PickUpSmallBox();
  engine::GameObject* lock = ToviLinker::HintMarker(linker->DropBtn, 3);
  engine::GameObject* hint = ToviLinker::HintMarker(linker->DropBtn, 2);
  ASSERT_TRUE(lock && hint);
  engine::GameObject* bin = engine::GameObject::Find("BoxDestroyer");
  ASSERT_NE(bin, nullptr);
  const glm::vec3 binAt = bin->transform()->position() + glm::vec3(0, 1.f, 0);

  // Before the shelf step: the drop button shows, locked, everywhere.
  Aim(FloorAhead());
  EXPECT_TRUE(Shown(linker->DropBtn));
  EXPECT_FALSE(ToviLinker::IsPressable(linker->DropBtn));
  EXPECT_TRUE(lock->activeSelf());
  StandAndAim(binAt + glm::vec3(1.8f, -1.f, 0.f), binAt);
  EXPECT_FALSE(ToviLinker::IsPressable(linker->DropBtn));

  // The last unit of the first box completes the shelf step.
  AimAtRow(0);
  Fill(6);
  AimAtRow(1);
  Fill(2);
  EXPECT_EQ(TutorialFlag(TutorialState::PutInToShelf), 1);
  EXPECT_EQ(TutorialManager::instance->_currentTutorialState, TutorialState::BoxPutInToBasket);

  // The empty box may go into the bin only.
  Aim(FloorAhead());
  EXPECT_TRUE(Shown(linker->DropBtn));
  EXPECT_FALSE(ToviLinker::IsPressable(linker->DropBtn));
  StandAndAim(binAt + glm::vec3(1.8f, -1.f, 0.f), binAt);
  EXPECT_TRUE(Offered(linker->DropBtn));
  EXPECT_TRUE(hint->activeSelf());
  EXPECT_FALSE(lock->activeSelf());

  // Pressing fill with the empty box: one toast, however often it is pressed.
  AimAtRow(2);
  engine::Transform* toasts = c->toastParent.get();
  const int before = toasts->childCount();
  ASSERT_TRUE(Press(linker->FillShelfBtn));
  Frames(1);
  ASSERT_TRUE(Press(linker->FillShelfBtn));
  Frames(1);
  EXPECT_EQ(toasts->childCount(), before + 1);
  Seconds(1.6);
  EXPECT_EQ(toasts->childCount(), before);

  // Into the bin, though the view turns away while the box goes down: box and record gone, the
  // product named, the tutorial moves on.
  StandAndAim(binAt + glm::vec3(1.8f, -1.f, 0.f), binAt);
  ASSERT_TRUE(Press(linker->DropBtn));
  Frames(2);
  Aim(FloorAhead());
  Seconds(3);
  EXPECT_EQ(Boxes("Interactive Box").size(), 0u);
  EXPECT_FALSE(flags->IsHoldingBox);
  EXPECT_EQ(RecordsOf("Interactive Box/"), 0);
  EXPECT_EQ(TutorialFlag(TutorialState::BoxPutInToBasket), 1);
  EXPECT_EQ(TutorialManager::instance->_currentTutorialState, TutorialState::SetPrice);
  EXPECT_TRUE(engine::Log::Contains("Firebase Event Triggered : ItemsBoxDestroy"));
}

TEST_F(StockTest, TheBinOpensWhileThePlayerStandsBeforeIt) {
  Start(false);
  auto* bin = engine::GameObject::FindObjectOfType<Dumpset>();
  ASSERT_TRUE(bin && !bin->BodyCap.empty());
  engine::GameObject* front = engine::GameObject::Find("TriggerTrash");
  ASSERT_NE(front, nullptr);
  auto lid = [bin] { return bin->BodyCap[0]->GetCurrentAnimatorStateInfo(0); };
  StandAt(front->transform()->position() - glm::vec3(0.f, 0.15f, 0.f));
  Frames(5);
  EXPECT_TRUE(lid().IsName("OpenLid"));
  EXPECT_FALSE(bin->IsBussy);
  StandAt(glm::vec3(0.f, 0.f, 12.f));
  Frames(5);
  EXPECT_TRUE(lid().IsName("CloseLid01"));
}

TEST_F(StockTest, ADroppedBoxLandsAndIsWrittenOnceAtRest) {
  TutorialThrough(TutorialState::BoxPutInToBasket);
  FirstStartWithShelf();
  PickUpSmallBox();
  const glm::vec3 spot = FloorAhead();
  Aim(spot, 30);  // the marker glides to the spot
  ASSERT_TRUE(Offered(linker->DropBtn));
  ASSERT_TRUE(Press(linker->DropBtn));
  Frames(1);
  Press(linker->DropBtn);  // on its way down already: no second drop
  std::vector<std::string> seen{Save()};
  for (int i = 0; i < 240; ++i) {
    Frames(1);
    if (Save() != seen.back()) seen.push_back(Save());
  }
  ToviBox* box = SmallBox();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(flags->IsHoldingBox);
  EXPECT_EQ(box->transform()->parent(), nullptr);
  EXPECT_NEAR(box->transform()->position().x, spot.x, 0.1f);
  EXPECT_NEAR(box->transform()->position().z, spot.z, 0.1f);
  EXPECT_NEAR(box->transform()->position().y, 0.18f, 0.03f);
  EXPECT_EQ(seen.size(), 2u) << "the record changed " << seen.size() - 1 << " times";
  EXPECT_NE(seen.back().find(worldsave::FormatVector3(box->transform()->position())), std::string::npos);
}

TEST_F(StockTest, ARowOfAnotherCategoryOffersNothing) {
  Start(false);
  ASSERT_TRUE(c->ComputerController);
  const game::ShopItem* chips = c->ComputerController->FindProduct("VIN CHIPS");
  ASSERT_NE(chips, nullptr);
  DeliverNow(*chips, 8);
  const game::ShopItem* shelfItem = c->ComputerController->FindProduct("GENERAL SHELF");
  DeliverNow(*shelfItem, 1);
  Seconds(1);
  auto big = Boxes("BigBox");
  ASSERT_EQ(big.size(), 1u);
  const glm::vec3 at = big[0]->transform()->position();
  StandAndAim(at + glm::vec3(0, 0, -2.5f), at);
  ASSERT_TRUE(Press(linker->UnpackItem));
  Seconds(0.5);
  PickUpSmallBox();
  AimAtRow(0);
  EXPECT_FALSE(Shown(linker->FillShelfBtn));
  auto* outline = Shelf()->gameObject()->GetComponent<engine::Outline>();
  ASSERT_NE(outline, nullptr);
  EXPECT_TRUE(outline->enabled());
  EXPECT_EQ(outline->color, glm::vec4(1, 0, 0, 1));
}

TEST_F(StockTest, BigBoxesOfOneKindUnpackWithInstanceNumbers) {
  Start(false);
  const game::ShopItem* shelfItem = c->ComputerController->FindProduct("GENERAL SHELF");
  ASSERT_NE(shelfItem, nullptr);
  for (int i = 0; i < 2; ++i) {
    DeliverNow(*shelfItem, 1);
    Seconds(1);
    auto big = Boxes("BigBox");
    ASSERT_EQ(big.size(), 1u);
    const glm::vec3 at = big[0]->transform()->position();
    StandAndAim(at + glm::vec3(0, 0, -2.5f), at);
    ASSERT_TRUE(Press(linker->UnpackItem));
    Seconds(0.5);
    // Out of the way of the next delivery.
    Shelf()->transform()->SetPosition(glm::vec3(-4.f + 3.f * static_cast<float>(i), 0.27f, 5.f));
    Frames(2);
  }
  std::vector<int> numbers;
  for (ToviReference* r : engine::GameObject::FindObjectsOfType<ToviReference>()) numbers.push_back(r->CountItems);
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, (std::vector<int>{0, 1}));
  EXPECT_EQ(RecordsOf("GeneralShelf/GENERAL SHELF/icon_general_shelf/1/0/"), 1);
  EXPECT_EQ(RecordsOf("GeneralShelf/GENERAL SHELF/icon_general_shelf/1/1/"), 1);
  EXPECT_EQ(RecordsOf("BigBox/"), 0);
}

// Actions that change two records write them together: a kill between two writes can no longer
// lose furniture, double a unit or lose one.
TEST_F(StockTest, EachActionReachesTheFileInOneWrite) {
  Start(true);
  Seconds(1);
  const std::filesystem::path file = dir / "prefs.db";
  auto big = Boxes("BigBox");
  ASSERT_EQ(big.size(), 1u);
  const glm::vec3 at = big[0]->transform()->position();
  StandAndAim(at + glm::vec3(0, 0, -2.5f), at);
  uint64_t before = Store().commits();
  ASSERT_TRUE(Press(linker->UnpackItem));
  EXPECT_EQ(Store().commits() - before, 1u) << "unpacking";
  // The big box or its furniture, on every frame until the shelf has registered itself.
  for (int frame = 0; frame < 40; ++frame) {
    const std::string disk = prefstest::RawValue(file, std::string(ToviRef::ContainerGamePlay));
    const bool box = disk.find("BigBox/") != std::string::npos;
    const bool shelf = disk.find("GeneralShelf/GENERAL SHELF/") != std::string::npos;
    ASSERT_TRUE(box != shelf) << "frame " << frame << ": " << disk;
    Frames(1);
  }

  PickUpSmallBox();
  AimAtRow(0);
  before = Store().commits();
  Fill(1);
  EXPECT_EQ(Store().commits() - before, 1u) << "filling a row";
  TriggerShelf* row = Shelf()->Shelfs[0].get();
  EXPECT_EQ(prefstest::RawValue(file, row->SlotKey(row->SlotsMenu[0].get())).find("/active/") != std::string::npos, true);
  EXPECT_NE(prefstest::RawValue(file, std::string(ToviRef::ContainerGamePlay)).find("Interactive Box/WATER/icon_water/0/7/"),
            std::string::npos);

  engine::GameObject* bin = engine::GameObject::Find("BoxDestroyer");
  ASSERT_NE(bin, nullptr);
  before = Store().commits();
  SmallBox()->OnTriggerEnter(bin->GetComponent<engine::Collider>());
  EXPECT_EQ(Store().commits() - before, 1u) << "binning a box";
  EXPECT_EQ(prefstest::RawValue(file, std::string(ToviRef::ContainerGamePlay)).find("Interactive Box/"), std::string::npos);
}

}  // namespace

// The world save through the controller and the rebuild of boxes and furniture at the next start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "GameTestUtil.h"
#include "InteractionFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toast.h"
#include "game/computer/ComputerButtons.h"
#include "game/computer/ComputerController.h"
#include "game/computer/Delivery.h"
#include "game/computer/OrderManager.h"
#include "game/core/ToviRef.h"
#include "game/core/WorldSave.h"
#include "game/player/ToviReference.h"
#include "game/stock/ItemInfo.h"
#include "game/stock/StockBuilder.h"
#include "game/stock/ToviBox.h"

using gametest::GameTest;

namespace {

// Checks that the world save text in the store and the objects in the scene stay in step. The
// first fixture takes one ordinary product and one big-box product from the running catalogue, and
// its tests put records into the store, through the controller or directly. They then load them
// with LoadAllData in the running scene or with a restart, and compare the rebuilt boxes,
// furniture, log lines and text with what was written. The second fixture delivers two boxes alike
// in product and count and follows the record each one carries. A restart replaces the scene, so
// objects have to be looked up again after it.
class WorldSaveSceneTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Stored before the scene starts, so whatever reads the key during start-up already finds it.
    Store().SetString("ToviLauncher", "done");
    c = StartPlayScene();
    ASSERT_NE(c, nullptr);
    // Copies: the records of this scene go with it when the next one starts.
    for (ComputerButtons* tab : c->ComputerController->COMP)
      for (const game::ShopItem& item : tab->Items) {
        // The empty optional makes the first match win. The template's name is copied as text too,
        // so that comparing it after a restart does not go through OBJ.
        if (!unitItem && !item.IsBigBox && !item.ShouldPlaceInside && item.OBJ) {
          unitItem = item;
          unitTemplate = item.OBJ->name;
        }
        if (!furnitureItem && item.IsBigBox && item.OBJ) {
          furnitureItem = item;
          furnitureTemplate = item.OBJ->name;
        }
      }
    // A fatal failure in SetUp keeps the test body from running, so the tests can dereference unit
    // and furniture without a check of their own.
    ASSERT_TRUE(unitItem && furnitureItem);
    // Points into the fixture's own copy, not into the catalogue, and so stays valid over a
    // restart as long as unitItem is not assigned again.
    unit = &*unitItem;
    furniture = &*furnitureItem;
  }
  std::string Save() { return Store().GetString(ToviRef::ContainerGamePlay); }
  template <class T>
  std::vector<T*> All() {
    return engine::GameObject::FindObjectsOfType<T>();
  }
  // The literal 0 is the used flag. The seven fields come out as
  // name/product/icon/used/count/position/rotation, with both vectors written to two decimals.
  std::string SmallBox(int count, glm::vec3 pos, glm::vec3 rot = glm::vec3(0.f)) {
    return worldsave::MakeRecord("Interactive Box", unit->NameItem, unit->ImageIcon, 0, count, pos, rot);
  }

  ToviController* c = nullptr;
  std::optional<game::ShopItem> unitItem, furnitureItem;
  const game::ShopItem* unit = nullptr;
  const game::ShopItem* furniture = nullptr;
  std::string unitTemplate, furnitureTemplate;
};

TEST_F(WorldSaveSceneTest, EditsGoThroughTheStore) {
  const std::string box8 = SmallBox(8, {2.1f, 0.24f, -1.75f}, {0, 90, 0});
  c->AddDataObject(box8);
  EXPECT_EQ(Save(), box8);
  // The same identity at the same place is already recorded, so a second add leaves the text
  // alone.
  c->AddDataObject(box8);
  EXPECT_EQ(Save(), box8);
  // The count is part of the identity: a box of 1 is not the box of 8, and its record is appended
  // after a line feed.
  const std::string box1 = SmallBox(1, {4, 0.24f, -1.75f});
  c->AddDataObject(box1);
  EXPECT_EQ(Save(), box8 + "\n" + box1);

  engine::GameObject* named = scene->CreateGameObject("Interactive Box");
  // 2.100004 is only 0.000004 away from the saved 2.10, too little to count as a move, so the text
  // stays byte for byte. The final 1 does not show in the record either, whose fourth field is
  // still 0 after the real move below.
  c->SaveDataObject(named, unit->ImageIcon, unit->NameItem, 8, box8, {2.100004f, 0.24f, -1.75f}, {0, 90, 0}, 1);
  EXPECT_EQ(Save(), box8 + "\n" + box1);
  // A real move rewrites the record where it stands, still ahead of box1, and rounds the pose:
  // 0.004 becomes 0.00 and 1.006 becomes 1.01.
  c->SaveDataObject(named, unit->ImageIcon, unit->NameItem, 8, box8, {0.004f, 1.006f, 2.f}, {0, 90, 0}, 1);
  EXPECT_EQ(Save(), SmallBox(8, {0, 1.01f, 2}, {0, 90, 0}) + "\n" + box1);

  // No record lies at (9, 9, 9). Removal falls back on the identity, so the box of 8 goes although
  // it was saved elsewhere, and the box of 1 stays because its count differs.
  c->RemoveObject(SmallBox(8, {9, 9, 9}));
  EXPECT_EQ(Save(), box1);
}

TEST_F(WorldSaveSceneTest, TheNextStartRebuildsBoxesAndFurniture) {
  const std::string box = SmallBox(3, {0.004f, 1.006f, 2.f}, {0, 90, 0});
  c->AddDataObject(box);
  const std::string big =
      worldsave::MakeRecord("BigBox", furniture->NameItem, furniture->ImageIcon, 0, 1, {3, 0.5f, 4}, {0, 0, 0});
  c->AddDataObject(big);
  // The first field decides what is rebuilt: the two box names give boxes, while placed furniture
  // carries the name of its template, here with used 1 and count 0.
  const std::string placed = worldsave::MakeRecord(furnitureTemplate, furniture->NameItem, furniture->ImageIcon, 1, 0,
                                                   {1, 0.25f, 5}, {0, 180, 0});
  c->AddDataObject(placed);
  const std::string saved = Save();

  // Taken before the restart so that only messages logged after this point can satisfy the two
  // checks below.
  const uint64_t since = engine::Log::lastSeq();
  c = RestartPlayScene();
  EXPECT_TRUE(engine::Log::Contains("My LogNew: BoxInstantiated", since));
  EXPECT_TRUE(engine::Log::Contains("My LogNew: BigBoxInstantiated", since));
  EXPECT_EQ(Save(), saved);  // rebuilding writes nothing

  std::vector<ToviBox*> small, large;
  // Whatever is not named "Interactive Box" lands in large, which is why the name "BigBox" is
  // still checked further down.
  for (ToviBox* b : All<ToviBox>()) (b->gameObject()->name == "Interactive Box" ? small : large).push_back(b);
  ASSERT_EQ(small.size(), 1u);
  ToviBox* b = small[0];
  EXPECT_EQ(b->ItemName, unit->NameItem);
  EXPECT_EQ(b->IconItem, unit->ImageIcon);
  EXPECT_EQ(b->CountItems, 3);
  // The record has no price fields, so this price and those of the units below can only be right
  // if the rebuild looked the product up by name.
  EXPECT_EQ(b->salePriceItem, unit->salePrice);
  ASSERT_EQ(b->Items.size(), 3u);
  // Units fill the slots from the front: with a count of 3, unit i is a child of slot i for i = 0,
  // 1 and 2.
  for (std::size_t i = 0; i < 3; ++i) {
    engine::GameObject* u = b->Items[i].get();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->transform()->parent(), b->Slots[i].get());
    EXPECT_EQ(u->name, unitTemplate);
    EXPECT_TRUE(u->activeInHierarchy());
    EXPECT_EQ(u->transform()->localScale(), glm::vec3(ToviBox::kUnitScale));
    ItemInfo* info = u->GetComponent<ItemInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->ItemName, unit->NameItem);
    EXPECT_EQ(info->Priceitem, unit->PriceItem);
    EXPECT_EQ(info->MarketItemPrice, unit->MarketPrice);
  }

  ASSERT_EQ(large.size(), 1u);
  EXPECT_EQ(large[0]->gameObject()->name, "BigBox");
  EXPECT_EQ(large[0]->ItemName, furniture->NameItem);
  ASSERT_EQ(large[0]->Items.size(), 1u);
  EXPECT_FALSE(large[0]->Items[0]->activeSelf());  // packed until unpacked
  engine::Transform* canvas = large[0]->transform()->Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->GetChild(0)->gameObject()->GetComponent<engine::Image>()->sprite, furniture->ImageIcon);

  std::vector<ToviReference*> pieces = All<ToviReference>();
  ASSERT_EQ(pieces.size(), 1u);
  ToviReference* piece = pieces[0];
  // The piece keeps the exact text of its record, not merely an equal pose.
  EXPECT_EQ(piece->IDIInformation, placed);
  EXPECT_EQ(piece->IsUsed, 1);
  EXPECT_EQ(piece->gameObject()->layer, 11);
  EXPECT_EQ(piece->gameObject()->name, furnitureTemplate);
  // Scale, like the layer, is not a field of the record, so it has to come from the rebuild.
  EXPECT_EQ(piece->transform()->localScale(), glm::vec3(1.4f, 1.38f, 1.35f));
  EXPECT_NEAR(piece->transform()->eulerAngles().y, 180.f, 1e-3f);
  EXPECT_EQ(c->shelfTutorial.get(), piece->gameObject());

  // Rebuilt at the rounded, saved pose (checked before physics lets the box settle).
  for (ToviBox* old : All<ToviBox>()) engine::DestroyImmediate(old->gameObject());
  // Written straight to the store, so that LoadAllData finds this one box and nothing of the
  // earlier records. The old boxes are destroyed at once beforehand, or the count of 1 below would
  // include them.
  Store().SetString(ToviRef::ContainerGamePlay, box);
  c->LoadAllData();
  ASSERT_EQ(All<ToviBox>().size(), 1u);
  engine::Transform* t = All<ToviBox>()[0]->transform();
  EXPECT_NEAR(t->position().x, 0.f, 1e-6f);
  EXPECT_NEAR(t->position().y, 1.01f, 1e-6f);
  EXPECT_NEAR(t->position().z, 2.f, 1e-6f);
  EXPECT_NEAR(t->eulerAngles().y, 90.f, 1e-3f);
}

// What a box holds and shows, for comparing boxes made by different roads.
std::vector<std::string> Contents(const ToviBox& b) {
  // One string for the box, one for each unit present and one for the icon. Position and record
  // text are left out on purpose of the comparison, since the boxes compared lie in different
  // places.
  std::ostringstream head;
  head << b.gameObject()->name << " " << b.ItemName << " " << b.IconItem << " cost " << b.PriceItem << " market "
       << b.MarketPriceItem << " sale " << b.salePriceItem << " count " << b.CountItems << " used " << b.IsUsed;
  std::vector<std::string> out{head.str()};
  for (std::size_t i = 0; i < b.Items.size(); ++i) {
    const engine::GameObject* u = b.Items[i].get();
    // An empty entry gives no line, so a missing unit shows up as a shorter list.
    if (!u) continue;
    std::ostringstream line;
    const engine::Transform* parent = u->transform()->parent();
    // Finds the index of the slot the unit hangs under; -1 stands for a parent that is not one of
    // this box's slots.
    const auto slot = std::find_if(b.Slots.begin(), b.Slots.end(), [&](const auto& s) { return s.get() == parent; });
    line << u->name << " slot " << (slot == b.Slots.end() ? -1 : slot - b.Slots.begin()) << " active "
         << u->activeSelf() << " scale " << u->transform()->localScale().x;
    if (const ItemInfo* info = u->GetComponent<ItemInfo>())
      line << " info " << info->ItemName << " " << info->IconItem << " " << info->Priceitem << " "
           << info->MarketItemPrice << " " << info->salePrice;
    out.push_back(line.str());
  }
  // Without a canvas, a child or an image there is no icon line, so a box lacking its icon differs
  // from one that shows it.
  if (engine::Transform* canvas = b.transform()->Find("Canvas"))
    if (canvas->childCount() > 0)
      if (auto* img = canvas->GetChild(0)->gameObject()->GetComponent<engine::Image>())
        out.push_back("icon " + img->sprite);
  return out;
}

// An ordered box, the same box kept on its way over a restart, and the same box lying in the shop
// at the next start hold and show the same.
TEST_F(WorldSaveSceneTest, OrderedRestoredAndRebuiltBoxesAreAlike) {
  struct Case {
    const char* what;
    bool big;
    int units;
  };
  for (const Case& k :
       {Case{"a full small box", false, 8}, Case{"a small box of three", false, 3}, Case{"a big box", true, 1}}) {
    SCOPED_TRACE(k.what);
    const game::ShopItem& product = k.big ? *furniture : *unit;
    const game::ManagerSpawning line = game::ManagerSpawning::FromProduct(product, k.units);
    const std::vector<engine::GameObject*> made = delivery::Deliver(*c, {}, {delivery::OrderedLine{line, 0}}, false);
    ASSERT_EQ(made.size(), 1u);
    const ToviBox* ordered = made[0]->GetComponent<ToviBox>();
    ASSERT_NE(ordered, nullptr);
    const std::vector<std::string> expected = Contents(*ordered);
    // A big box holds one packed piece; a small box holds as many units as were ordered, 8 or 3
    // here.
    ASSERT_EQ(ordered->Items.size(), k.big ? 1u : static_cast<std::size_t>(k.units));

    // Filled by hand with what a delivery still on its way keeps over a restart. The count is
    // taken from the ordered box so that both start from the same number.
    pendingdeliveries::Entry kept;
    kept.product = product.NameItem;
    kept.icon = product.ImageIcon;
    kept.units = k.units;
    kept.bigBox = k.big;
    kept.count = ordered->CountItems;
    kept.remaining = 30.f;
    ASSERT_NE(OrderManager::instance.get(), nullptr);
    // Restore reports only success, so the new box is found as the one missing from this list.
    // Both searches must pass the same argument, or an older box could be taken for the new one.
    const std::vector<ToviBox*> before = engine::GameObject::FindObjectsOfType<ToviBox>(true);
    ASSERT_TRUE(delivery::Restore(c, kept, *OrderManager::instance));
    ToviBox* restored = nullptr;
    for (ToviBox* b : engine::GameObject::FindObjectsOfType<ToviBox>(true))
      if (std::find(before.begin(), before.end(), b) == before.end()) restored = b;
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(Contents(*restored), expected);

    engine::DestroyImmediate(made[0]);
    engine::DestroyImmediate(restored->gameObject());
    // Clears the remaining boxes, so that the single box found after loading is the one built from
    // the record.
    for (ToviBox* old : All<ToviBox>()) engine::DestroyImmediate(old->gameObject());
    Store().SetString(ToviRef::ContainerGamePlay,
                      worldsave::MakeRecord(k.big ? "BigBox" : "Interactive Box", product.NameItem, product.ImageIcon,
                                            0, ordered->CountItems, {2, 0.5f, 2}, {0, 0, 0}));
    c->LoadAllData();
    ASSERT_EQ(All<ToviBox>().size(), 1u);
    EXPECT_EQ(Contents(*All<ToviBox>()[0]), expected);
    // Leaves no box behind for the next case, whose searches would otherwise find it.
    engine::DestroyImmediate(All<ToviBox>()[0]->gameObject());
  }
}

TEST_F(WorldSaveSceneTest, BrokenRecordsAreSkippedAndKept) {
  const std::string good = SmallBox(2, {1, 0.24f, 1});
  // Each broken record fails in its own way: too few fields, a used flag that is no number, a
  // negative count, an unknown product, an unknown big-box product and an unknown template. Only
  // the good one and the two added below give boxes.
  const std::vector<std::string> broken = {
      "garbage",
      "Interactive Box/" + unit->NameItem + "/" + unit->ImageIcon + "/x/2/(1.00, 0.24, 1.00)/(0.00, 0.00, 0.00)",
      "Interactive Box/" + unit->NameItem + "/" + unit->ImageIcon + "/0/-4/(1.00, 0.24, 1.00)/(0.00, 0.00, 0.00)",
      "Interactive Box/NO SUCH PRODUCT/no_icon/0/8/(1.00, 0.24, 1.00)/(0.00, 0.00, 0.00)",
      "BigBox/NO SUCH SHELF/no_icon/0/0/(1.00, 0.24, 1.00)/(0.00, 0.00, 0.00)",
      "NoSuchTemplate/X/no_icon/1/0/(1.00, 0.24, 1.00)/(0.00, 0.00, 0.00)",
  };
  std::string text = good;
  for (const auto& b : broken) text += "\n" + b;
  // A vector that is not three numbers puts its box at the origin after an error line; a count
  // beyond the box's slots fills the box.
  text += "\nInteractive Box/" + unit->NameItem + "/" + unit->ImageIcon + "/0/1/(1.00, 2.00)/(0.00, 0.00, 0.00)";
  text += "\n" + SmallBox(500, {2, 0.24f, 2});
  Store().SetString(ToviRef::ContainerGamePlay, text);

  const uint64_t since = engine::Log::lastSeq();
  c->LoadAllData();
  // Skipping a record must not erase it: the whole text, broken lines included, is still there
  // after loading.
  EXPECT_EQ(Save(), text);
  EXPECT_TRUE(engine::Log::Contains("Invalid Vector3 string: 1.00, 2.00", since));
  EXPECT_TRUE(engine::Log::Contains("World save: skipping the record \"garbage\"", since));
  std::vector<ToviBox*> boxes = All<ToviBox>();
  // Three boxes: the good one with 2 units, the one with the two-number position and a count of 1,
  // and the one with 500.
  ASSERT_EQ(boxes.size(), 3u);
  std::vector<int> counts;
  for (ToviBox* b : boxes) counts.push_back(b->CountItems);
  // Sorted because the order in which the search returns the boxes is not part of what is tested.
  std::sort(counts.begin(), counts.end());
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 500}));
  for (ToviBox* b : boxes) {
    if (b->CountItems == 1) {
      EXPECT_EQ(b->transform()->position(), glm::vec3(0.f));
    }
    // The count stays 500 as saved, while the units actually built stop at the number of slots.
    if (b->CountItems == 500) {
      EXPECT_EQ(b->Items.size(), b->Slots.size());
    }
  }
  EXPECT_TRUE(All<ToviReference>().empty());
}

TEST_F(WorldSaveSceneTest, UnknownNamesAndWrongIconsAreSaidOnceAndPilesAreSetApart) {
  std::string text;
  // Three records with the same unknown product must give one log line, not three.
  for (int i = 0; i < 3; ++i)
    text += "Interactive Box/NO SUCH PRODUCT/no_icon/0/8/(1.00, 0.24, 1.00)/(0.00, 0.00, 0.00)\n";
  text += "Interactive Box/" + unit->NameItem + "/icon_of_something_else/0/8/(1.00, 0.24, 1.00)/(0.00, 0.00, 0.00)\n";
  text += "NoSuchTemplate/X/no_icon/1/0/(1.00, 0.24, 1.00)/(0.00, 0.00, 0.00)\n";
  // Forty boxes on one spot: the first keeps its place and the other 39 are moved. The five
  // records above give no box, so they do not add to that number although they name nearly the
  // same spot.
  for (int i = 0; i < 40; ++i) text += SmallBox(2, {1, 0.3f, 1}) + "\n";
  Store().SetString(ToviRef::ContainerGamePlay, text);

  const uint64_t since = engine::Log::lastSeq();
  c->LoadAllData();
  int unknownLines = 0;
  // Counts lines instead of asking Contains, which could not tell one message from three.
  for (const auto& l : engine::Log::Since(since))
    if (l.text.find("no product \"NO SUCH PRODUCT\" in the catalogue") != std::string::npos) ++unknownLines;
  EXPECT_EQ(unknownLines, 1);
  EXPECT_TRUE(
      engine::Log::Contains("the icon \"icon_of_something_else\" is not the icon of \"" + unit->NameItem, since));
  EXPECT_TRUE(engine::Log::Contains("no furniture \"NoSuchTemplate\" in the catalogue", since));
  EXPECT_TRUE(engine::Log::Contains("set apart 39 box(es)", since));
  // Has to be checked before any frames run, since a box that has moved may later have its record
  // rewritten.
  EXPECT_EQ(Save(), text);  // the save itself is left as it is

  const std::vector<ToviBox*> boxes = All<ToviBox>();
  ASSERT_EQ(boxes.size(), 40u);
  // Compares every pair, 780 for 40 boxes. The assert ends the test at the first pair that is too
  // close instead of reporting them all.
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j)
      ASSERT_GE(glm::distance(boxes[i]->transform()->position(), boxes[j]->transform()->position()), 0.29f);
  bool told = false;
  for (const std::string& t : engine::Toast::Visible())
    told = told || t == "39 boxes saved inside others were set beside them.";
  EXPECT_TRUE(told);
  Frames(30);  // the set-apart boxes settle without trouble
  for (ToviBox* b : All<ToviBox>()) EXPECT_TRUE(std::isfinite(b->transform()->position().y));
}

TEST_F(WorldSaveSceneTest, ASaveOfOneRecordPerIdentityLoadsAsBefore) {
  // Four different identities: the two small boxes differ in count, 8 against 3, and the others in
  // name.
  const std::vector<std::string> records = {
      SmallBox(8, {1, 0.18f, 12}),
      SmallBox(3, {-1, 0.18f, 12}, {0, 90, 0}),
      worldsave::MakeRecord("BigBox", furniture->NameItem, furniture->ImageIcon, 0, 1, {3, 0.5f, 4}, {0, 0, 0}),
      worldsave::MakeRecord(furnitureTemplate, furniture->NameItem, furniture->ImageIcon, 1, 0, {1, 0.25f, 5},
                            {0, 180, 0}),
  };
  Store().SetString(ToviRef::ContainerGamePlay, worldsave::JoinRecords(records));
  c = RestartPlayScene();
  Seconds(2);  // every object registered, the boxes settled
  EXPECT_EQ(All<ToviBox>().size(), 3u);
  EXPECT_EQ(All<ToviReference>().size(), 1u);
  // The same records in the same order, none added: only the poses may have settled.
  const std::vector<std::string> now = worldsave::SplitRecords(Save());
  // Has to be fatal, because the loop below indexes now by the size of records.
  ASSERT_EQ(now.size(), records.size()) << Save();
  // Compared by identity, not by text, as settling may change the pose fields.
  for (std::size_t i = 0; i < records.size(); ++i)
    EXPECT_EQ(worldsave::Identity(now[i]), worldsave::Identity(records[i])) << now[i];
}

// Two boxes of one product and count, as ordering two boxes of one line delivers them.
class TwinBoxTest : public gametest::InteractionTest {
 protected:
  // Prefix of a record up to and including the count. The closing slash matters: without it a
  // count of 80 would match as well.
  static constexpr const char* kWater8 = "Interactive Box/WATER/icon_water/0/8/";
  std::string Save() { return Store().GetString(ToviRef::ContainerGamePlay); }
  std::vector<std::string> Twins() {
    std::vector<std::string> out;
    for (const std::string& r : worldsave::SplitRecords(Save()))
      if (r.rfind(kWater8, 0) == 0) out.push_back(r);
    return out;
  }
  std::vector<ToviBox*> DeliverTwins() {
    const game::ShopItem* water = c->ComputerController->FindProduct("WATER");
    EXPECT_NE(water, nullptr);
    // The function returns a value, so a fatal assert cannot be used in it; the caller's check for
    // two boxes stops the test instead.
    if (!water) return {};
    DeliverNow(*water, 8);
    DeliverNow(*water, 8);
    Seconds(2);  // arrived, registered and at rest
    return Boxes("Interactive Box");
  }
  // The record of each box is in the save and stands where the box does.
  void ExpectOwnRecords(const std::vector<ToviBox*>& boxes) {
    const std::vector<std::string> twins = Twins();
    for (ToviBox* b : boxes) {
      // The text must occur exactly once. That alone would accept two boxes that both hold the
      // same record, so the position check below ties each text to its own box.
      EXPECT_EQ(std::count(twins.begin(), twins.end(), b->WorldRecord), 1) << b->WorldRecord << "\n" << Save();
      // Field 5, counted from 0, is the position.
      const auto pos = worldsave::TryParseVector3(worldsave::SplitFields(b->WorldRecord).at(5));
      ASSERT_TRUE(pos);
      // Two decimals put the text at most 0.005 off on each axis, under 0.009 in all, so 0.02
      // leaves a little room for settling but not for the other box's record.
      EXPECT_LT(glm::distance(*pos, b->transform()->position()), 0.02f) << b->WorldRecord;
    }
  }
};

TEST_F(TwinBoxTest, EachKeepsItsOwnRecordThroughAMoveARestartAndTheBin) {
  Start(false);
  std::vector<ToviBox*> boxes = DeliverTwins();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(Twins().size(), 2u) << Save();
  ExpectOwnRecords(boxes);

  // Moving one rewrites its record, and the other box's record stays with the other box.
  boxes[1]->transform()->SetPosition({0.8f, 0.4f, 12.6f});
  // Gives the box time to drop and its record time to be rewritten before it is read.
  Seconds(1.5);
  EXPECT_EQ(Twins().size(), 2u) << Save();
  const auto moved = worldsave::TryParseVector3(worldsave::SplitFields(boxes[1]->WorldRecord).at(5));
  ASSERT_TRUE(moved);
  // Only x and z are compared, because the box is let go at a height of 0.4 and may come to rest
  // lower.
  EXPECT_LT(glm::distance(glm::vec2(moved->x, moved->z), glm::vec2(0.8f, 12.6f)), 0.1f) << boxes[1]->WorldRecord;
  ExpectOwnRecords(boxes);

  // Both come back, each where it stood.
  std::vector<glm::vec3> before;
  // Positions are copied as values, since the box pointers belong to the scene that the restart
  // replaces.
  for (ToviBox* b : boxes) before.push_back(b->transform()->position());
  Restart();
  Seconds(1);
  boxes = Boxes("Interactive Box");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(Twins().size(), 2u) << Save();
  ExpectOwnRecords(boxes);
  // The boxes may come back in another order, so each old position is matched with the nearest box
  // instead of by index.
  for (const glm::vec3& p : before) {
    float nearest = 1e9f;
    for (ToviBox* b : boxes) nearest = std::min(nearest, glm::distance(p, b->transform()->position()));
    EXPECT_LT(nearest, 0.05f);
  }

  // Into the bin: its record goes, the other box's stays.
  engine::GameObject* bin = engine::GameObject::Find("BoxDestroyer");
  ASSERT_NE(bin, nullptr);
  ToviBox* kept = boxes[0];
  // Copied before the other box goes, so the final comparison proves that this record was neither
  // removed nor rewritten. Both boxes share one identity, so removing by identity alone could have
  // taken the wrong one.
  const std::string keptRecord = kept->WorldRecord;
  boxes[1]->transform()->SetPosition(bin->transform()->position() + glm::vec3(0, 1.f, 0));
  // Time for the box to fall from one unit above the bin and be destroyed.
  Seconds(2);
  ASSERT_EQ(Boxes("Interactive Box").size(), 1u);
  EXPECT_EQ(Twins(), std::vector<std::string>{keptRecord});
}

}  // namespace

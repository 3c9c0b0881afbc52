// The catalogue as shipped, and what a broken content file reports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/data/DataValue.h"
#include "game/stock/Catalogue.h"
#include "game/stock/ShopCatalogue.h"

namespace {

namespace fs = std::filesystem;
using engine::DataValue;
using game::Catalogue;
using game::ProductCategory;

// EXPECT is used because ASSERT cannot leave a function that returns a value. A file that cannot
// be opened reads as empty text, which is reported as a parse failure under the file's name, and
// the caller gets a default value.
DataValue ReadJson(const std::string& file) {
  std::ifstream in(std::string(TOVI_CONTENT_DIR) + "/" + file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto v = DataValue::Parse(text);
  EXPECT_TRUE(v.has_value()) << file;
  return v ? *v : DataValue();
}

// A copy of the shipped content in a scratch folder, to break one file at a time.
class ContentCopy {
 public:
  // Loads the three shipped files into memory and makes a unique folder, which stays empty until
  // WriteAll. mkdtemp fills in the X characters in place, so the template has to be a writable
  // array and not a pointer to a literal.
  ContentCopy() {
    char tmpl[] = "/tmp/tovi-content-XXXXXX";
    dir_ = mkdtemp(tmpl);
    for (const char* f : {"catalogue.json", "licences.json", "expansions.json"}) docs_[f] = ReadJson(f);
  }
  // Deletes the folder with everything in it, so paths from dir() are valid only while the copy
  // lives.
  ~ContentCopy() { fs::remove_all(dir_); }
  // Hands out a reference, so edits reach the next WriteAll. An unknown file name would add an
  // empty document, which would then be written as an extra file.
  DataValue& doc(const std::string& f) { return docs_[f]; }
  // Writes the documents as they stand now, replacing earlier files. An override puts raw text in
  // place of a document, for content that a DataValue cannot express, such as cut-off JSON; it
  // counts only for a name already among the documents.
  void WriteAll(const std::map<std::string, std::string>& rawOverrides = {}) {
    for (auto& [name, doc] : docs_) {
      std::ofstream out(dir_ + "/" + name);
      auto it = rawOverrides.find(name);
      out << (it != rawOverrides.end() ? it->second : doc.Dump(2));
    }
  }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
  std::map<std::string, DataValue> docs_;
};

// Indices count from 0 and match those in the error messages, so Product(cat, 2, 3) is reported as
// tabs[2].products[3]. The result refers into the document, so setting a field on it changes what
// is written.
DataValue& Product(DataValue& cat, int tab, int i) {
  return cat["tabs"].MutableArray()[tab]["products"].MutableArray()[i];
}

// Guards the balance of the shipped content, not only that it loads: price bands, enough goods for
// each category at the start, and rising costs for licences and expansions.
TEST(Catalogue, ShippedContentLoadsAndFollowsTheBrief) {
  std::string error;
  // Has to be an ASSERT, as the next line dereferences the loaded instance.
  ASSERT_TRUE(Catalogue::Load(TOVI_CONTENT_DIR, &error)) << error;
  const Catalogue& c = *Catalogue::instance();

  // Indexed by the category's numeric value, so these arrays rely on exactly three categories
  // numbered from 0.
  int perCategory[3] = {0, 0, 0}, atLicenceZero[3] = {0, 0, 0};
  std::set<std::string> furnitureKinds[3];
  for (const game::ProductDef* p : c.All()) {
    const int cat = static_cast<int>(p->category);
    if (p->IsFurniture()) {
      furnitureKinds[cat].insert(game::ModelKindName(p->kind));
      EXPECT_TRUE(p->isBigBox && p->addToBasket) << p->name;
      EXPECT_GE(p->unitCost, 40) << p->name;
      EXPECT_LE(p->unitCost, 400) << p->name;
      // Furniture has its own price band and must not count towards the goods of a category or
      // meet their margin rules.
      continue;
    }
    ++perCategory[cat];
    if (p->licence == 0) ++atLicenceZero[cat];
    EXPECT_GE(p->unitCost, 0.5f) << p->name;
    EXPECT_LE(p->unitCost, 12.f) << p->name;
    // Goods sell for 1.6 to 2 times their cost, and the sale price sits 5 % under the market
    // price. At a cost of 10 the market price lies between 16 and 20, and a market price of 20
    // gives a sale price of 19. The small tolerances absorb rounding.
    EXPECT_GE(p->marketPrice, 1.6f * p->unitCost - 0.01f) << p->name;
    EXPECT_LE(p->marketPrice, 2.0f * p->unitCost + 0.01f) << p->name;
    EXPECT_NEAR(p->salePrice, 0.95f * p->marketPrice, 0.02f) << p->name;
    if (p->licence == 0) {
      // For goods at licence 0 this narrows the unit cost to between 0.75 and 2.50, well inside
      // the general band of 0.5 to 12.
      EXPECT_GE(p->unitCost * 8, 6.f) << p->name;
      EXPECT_LE(p->unitCost * 8, 20.f) << p->name;
    }
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(perCategory[i], 8) << "category " << i;
    EXPECT_GE(atLicenceZero[i], 2) << "category " << i;
    EXPECT_TRUE(furnitureKinds[i].count("shelf")) << "no shelf unit for category " << i;
  }
  std::set<std::string> allKinds;
  for (auto& s : furnitureKinds) allKinds.insert(s.begin(), s.end());
  // Fridge and freezer may belong to any category, unlike the shelf, which each category needs, so
  // the kinds are merged first.
  EXPECT_TRUE(allKinds.count("fridge") && allKinds.count("freezer"));
  for (const char* asked :
       {"WATER", "VIN CHIPS", "BIG EGG", "VANILLA YOGURT", "SOFT CLEANSER", "PIZZA MUSHROOM", "PURE BEEF"})
    EXPECT_NE(c.Find(asked), nullptr) << asked;

  ASSERT_GE(c.licences.size(), 5u);  // licence 0 plus four to six to buy
  EXPECT_LE(c.licences.size(), 7u);
  // Starts at 1 to compare neighbours; both level and price must rise strictly, so two equal
  // licences fail as well.
  for (std::size_t i = 1; i < c.licences.size(); ++i) {
    EXPECT_GT(c.licences[i].storeLevel, c.licences[i - 1].storeLevel);
    EXPECT_GT(c.licences[i].price, c.licences[i - 1].price);
  }
  // Stops the test on a wrong count, because front() and back() below need a list that is not
  // empty.
  ASSERT_EQ(c.expansions.size(), 8u);
  for (auto& e : c.expansions) {
    EXPECT_GE(e.storeLevel, 2);
    EXPECT_LE(e.storeLevel, 12);
    EXPECT_GE(e.price, 300);
    EXPECT_LE(e.price, 5000);
  }
  // Pins the two ends of the level range; the order of the expansions between them is not checked.
  EXPECT_EQ(c.expansions.front().storeLevel, 2);
  EXPECT_EQ(c.expansions.back().storeLevel, 12);
}

// One deliberate mistake and the message it must cause. The expected text starts at the file name,
// and the test puts the scratch folder in front of it.
struct BrokenCase {
  const char* what;
  std::function<void(ContentCopy&)> breakIt;
  std::string expected;  // "<file>: <field>: <problem>", matched as a substring
};

TEST(Catalogue, BrokenContentNamesFileFieldAndProblem) {
  // The cases point into the shipped files by position and name: WATER comes first in tab 1, tab 2
  // is Snacks and tab 3 holds the furniture. Reordering the content means updating the indices and
  // messages here.
  const std::vector<BrokenCase> cases = {
      {"missing name", [](ContentCopy& c) { Product(c.doc("catalogue.json"), 0, 0) = DataValue::MakeObject(); },
       "catalogue.json: tabs[0].products[0].name: missing"},
      {"price as text", [](ContentCopy& c) { Product(c.doc("catalogue.json"), 0, 1).Set("unitCost", "cheap"); },
       "catalogue.json: tabs[0].products[1].unitCost: expected a number, found text"},
      {"negative price", [](ContentCopy& c) { Product(c.doc("catalogue.json"), 2, 3).Set("salePrice", -1); },
       "catalogue.json: tabs[2].products[3].salePrice: must be a number above 0"},
      {"price past a float", [](ContentCopy& c) { Product(c.doc("catalogue.json"), 2, 3).Set("salePrice", 1e300); },
       "catalogue.json: tabs[2].products[3].salePrice: is too large for a price"},
      {"duplicate name", [](ContentCopy& c) { Product(c.doc("catalogue.json"), 1, 1).Set("name", "WATER"); },
       "catalogue.json: tabs[1].products[1].name: name \"WATER\" is already used by tabs[1].products[0].name"},
      {"duplicate icon across tabs",
       [](ContentCopy& c) { Product(c.doc("catalogue.json"), 2, 0).Set("icon", "icon_water"); },
       "catalogue.json: tabs[2].products[0].icon: icon \"icon_water\" is already used by tabs[1].products[0].icon"},
      {"duplicate furniture template",
       [](ContentCopy& c) { Product(c.doc("catalogue.json"), 3, 1).Set("template", "GeneralShelf"); },
       "catalogue.json: tabs[3].products[1].template: template name \"GeneralShelf\" is already used by "
       "tabs[3].products[0].template"},
      {"slash in a name", [](ContentCopy& c) { Product(c.doc("catalogue.json"), 0, 2).Set("name", "GUMMY/BEARS"); },
       "catalogue.json: tabs[0].products[2].name: \"GUMMY/BEARS\" must not contain \"/\""},
      {"bad colour",
       [](ContentCopy& c) { Product(c.doc("catalogue.json"), 0, 0)["model"]["colors"].MutableArray()[0] = "#12345G"; },
       "catalogue.json: tabs[0].products[0].model.colors[0]: expected a colour written as \"#RRGGBB\""},
      {"unknown model kind",
       [](ContentCopy& c) { Product(c.doc("catalogue.json"), 0, 0)["model"].Set("kind", "barrel"); },
       "catalogue.json: tabs[0].products[0].model.kind: \"barrel\" is not a model kind"},
      {"licence that does not exist", [](ContentCopy& c) { Product(c.doc("catalogue.json"), 1, 2).Set("licence", 9); },
       "catalogue.json: tabs[1].products[2].licence: licence 9 is not in licences.json"},
      {"furniture name customers cannot read",
       [](ContentCopy& c) { Product(c.doc("catalogue.json"), 3, 0).Set("template", "GeneralRack"); },
       "catalogue.json: tabs[3].products[0].template: \"GeneralRack\" must contain \"shelf\""},
      {"furniture named like a box",
       [](ContentCopy& c) { Product(c.doc("catalogue.json"), 3, 3).Set("template", "BigBoxFridge"); },
       "catalogue.json: tabs[3].products[3].template: \"BigBoxFridge\" is reserved for delivery boxes"},
      {"goods outside a category tab",
       [](ContentCopy& c) {
         // Appends a copy of a product from tab 0 to the furniture tab. That tab ships with five
         // entries, so the new one is reported as products[5].
         c.doc("catalogue.json")["tabs"].MutableArray()[3]["products"].Push(Product(c.doc("catalogue.json"), 0, 0));
       },
       "catalogue.json: tabs[3].products[5]: goods need a category tab"},
      {"a category without a tab",
       [](ContentCopy& c) { c.doc("catalogue.json")["tabs"].MutableArray()[2].Set("category", "Sweet"); },
       "catalogue.json: tabs: no tab has the category \"Snacks\""},
      {"first shelf of another category",
       [](ContentCopy& c) { c.doc("catalogue.json")["tutorial"].Set("smallBox", "VIN CHIPS"); },
       "catalogue.json: tutorial.bigBox: \"GENERAL SHELF\" holds General but \"VIN CHIPS\" is Snacks"},
      {"licence ids out of order",
       [](ContentCopy& c) { c.doc("licences.json")["licences"].MutableArray()[2].Set("id", 5); },
       "licences.json: licences[2].id: is 5 but must be 2"},
      {"licence 0 for sale",
       [](ContentCopy& c) { c.doc("licences.json")["licences"].MutableArray()[0].Set("price", 100); },
       "licences.json: licences[0].price: licence 0 is always owned; its price must be 0"},
      {"seven expansions", [](ContentCopy& c) { c.doc("expansions.json")["expansions"].MutableArray().pop_back(); },
       "expansions.json: expansions: must list exactly 8 expansions, found 7"},
      {"free expansion",
       [](ContentCopy& c) { c.doc("expansions.json")["expansions"].MutableArray()[4].Set("price", 0); },
       "expansions.json: expansions[4].price: must be above 0"},
      {"colour entry missing",
       [](ContentCopy& c) {
         // Rebuilds the document with the expansions alone, which drops the colour entry along
         // with any other key at the top level.
         c.doc("expansions.json") = DataValue::MakeObject({{"expansions", c.doc("expansions.json")["expansions"]}});
       },
       "expansions.json: colour: missing"},
  };
  for (const BrokenCase& bc : cases) {
    SCOPED_TRACE(bc.what);
    // A fresh copy for each case keeps one mistake from leaking into the next.
    ContentCopy copy;
    bc.breakIt(copy);
    copy.WriteAll();
    std::string error;
    EXPECT_FALSE(Catalogue::Load(copy.dir(), &error));
    // A substring search, so the message may carry more text around the expected part.
    EXPECT_NE(error.find(copy.dir() + "/" + bc.expected), std::string::npos) << error;
  }
}

TEST(Catalogue, UnreadableFilesAreReportedAndKeepTheLoadedCatalogue) {
  std::string error;
  ASSERT_TRUE(Catalogue::Load(TOVI_CONTENT_DIR, &error)) << error;
  // Remembered as a pointer, so the check at the end also notices a catalogue that was replaced by
  // an equal one.
  const Catalogue* before = Catalogue::instance();
  {
    ContentCopy copy;
    copy.WriteAll({{"licences.json", "{\"licences\": [ {\"id\": 0,"}});
    EXPECT_FALSE(Catalogue::Load(copy.dir(), &error));
    EXPECT_NE(error.find(copy.dir() + "/licences.json: not valid JSON"), std::string::npos) << error;
    fs::remove(copy.dir() + "/expansions.json");
    // licences.json is still broken in this second load, so the missing file has to be reported in
    // spite of that other problem.
    EXPECT_FALSE(Catalogue::Load(copy.dir(), &error));
    EXPECT_NE(error.find(copy.dir() + "/expansions.json: cannot be opened"), std::string::npos) << error;
  }
  // Compared after the scratch folder is gone: two failed loads must leave the earlier catalogue
  // in place and usable.
  EXPECT_EQ(Catalogue::instance(), before);
  EXPECT_NE(Catalogue::instance()->Find("WATER"), nullptr);
}

}  // namespace

namespace {

// The scene's lookup walks every tab in order: a name repeated in a later tab (the rebuild and
// the shelves match by name and icon) is found there only by its own icon, and the scene's
// catalogue goes with the scene.
TEST(ShopCatalogueLookup, EveryTabInOrderAndOnlyWhileItsSceneLasts) {
  auto item = [](const char* name, const char* icon, float cost) {
    game::ShopItem i;
    i.NameItem = name;
    i.ImageIcon = icon;
    i.PriceItem = cost;
    return i;
  };
  {
    engine::Scene scene;
    engine::GameObject* hub = scene.CreateGameObject("Hub");
    // WATER stands in both tabs with different icons and prices, so the price returned tells which
    // entry a lookup found.
    ShopCatalogue::Bind(hub, {{item("WATER", "icon_water", 1), item("COLA", "icon_cola", 2)},
                              {item("WATER", "icon_water_big", 3), item("SHELF", "icon_shelf", 4)}});
    std::vector<std::string> order;
    for (const game::ShopItem* p : ShopCatalogue::All()) order.push_back(p->ImageIcon);
    EXPECT_EQ(order, (std::vector<std::string>{"icon_water", "icon_cola", "icon_water_big", "icon_shelf"}));
    ASSERT_NE(ShopCatalogue::Find("WATER"), nullptr);
    // By name alone the first tab wins, giving price 1 and not 3.
    EXPECT_EQ(ShopCatalogue::Find("WATER")->PriceItem, 1);
    ASSERT_NE(ShopCatalogue::Find("WATER", "icon_water_big"), nullptr);
    EXPECT_EQ(ShopCatalogue::Find("WATER", "icon_water_big")->PriceItem, 3);
    // The icon exists, but on COLA: name and icon must match on the same item.
    EXPECT_EQ(ShopCatalogue::Find("WATER", "icon_cola"), nullptr);
    EXPECT_EQ(ShopCatalogue::Find("BREAD"), nullptr);
  }
  // Nothing was unbound by hand; the end of the block destroyed the scene, and lookups must then
  // come back empty instead of reaching freed items.
  EXPECT_TRUE(ShopCatalogue::All().empty());
  EXPECT_EQ(ShopCatalogue::Find("WATER"), nullptr);
}

}  // namespace

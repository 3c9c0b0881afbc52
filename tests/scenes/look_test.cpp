// The scene's look from content/scene.json: a broken file names file and field, and what the file
// says is what the builders build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/kit/SceneLook.h"
#include "game/scenes/ShopContent.h"
#include "tests/common/TempDir.h"
#include "tests/scenes/ShopFixture.h"

namespace {

using engine::DataValue;

// Parses the shipped file anew on each call, so a test may break its document without touching the
// next one's. The result of Parse is dereferenced, so the file must exist and be valid JSON.
DataValue LookJson() {
  std::ifstream in(std::string(TOVI_CONTENT_DIR) + "/scene.json");
  // The extra brackets round the first iterator keep this a variable; without them the line would
  // declare a function.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return *DataValue::Parse(text);
}

TEST(SceneLook, BrokenLookNamesFieldAndProblem) {
  struct Case {
    const char* what;
    std::function<void(DataValue&)> breakIt;
    std::string expected;
  };
  // Each case makes one change to a good document and gives the text the error must contain. Some
  // stop after the field's path, which leaves the wording of the problem open.
  const std::vector<Case> cases = {
      {"a text left out",
       [](DataValue& d) {
         // The key is dropped by copying the other entries into a new object, which then replaces
         // the old one.
         DataValue texts = DataValue::MakeObject();
         for (auto& [k, v] : d["texts"].AsObject())
           if (k != "checkoutSign") texts.Set(k, v);
         d.Set("texts", texts);
       },
       "scene.json: texts.checkoutSign: missing"},
      {"a list one line short",
       [](DataValue& d) {
         d["texts"].Set("welcomeLines", DataValue::MakeArray({"only", "two"}));
       },
       "scene.json: texts.welcomeLines: must hold 3 lines, found 2"},
      {"a colour the palette has not", [](DataValue& d) { d["palette"].Set("mauve", "#FF00FF"); },
       "scene.json: palette.mauve: is not a colour of the palette"},
      {"a colour out of range",
       [](DataValue& d) {
         d["palette"].Set("ink", DataValue::MakeArray({0.1, 2.0, 0.3}));
       },
       "scene.json: palette.ink: expected a colour"},
      {"a caption left out",
       [](DataValue& d) {
         DataValue buttons = DataValue::MakeObject();
         for (auto& [k, v] : d["buttons"].AsObject())
           if (k != "PickUp") buttons.Set(k, v);
         d.Set("buttons", buttons);
       },
       "scene.json: buttons.PickUp: missing"},
      {"a shelf without slots", [](DataValue& d) { d["furniture"]["shelf"].Set("slots", 0); },
       "scene.json: furniture.shelf.slots"},
      {"three rows for four", [](DataValue& d) { d["furniture"]["fridge"]["rows"].MutableArray().pop_back(); },
       "scene.json: furniture.fridge.rows: must list 4 points, one a row, found 3"},
      {"a thumb button too big to reach", [](DataValue& d) { d["thumbButtons"]["PickUp"].Set("size", 900); },
       "scene.json: thumbButtons.PickUp.size"},
      // Every number has a range: none may be beyond what a field could use, and sizes are above 0.
      {"a furniture row far away",
       [](DataValue& d) {
         // 1e308 is finite as a double but beyond a float's largest value, about 3.4e38, so a
         // plain check for infinity on the parsed number would let it by. The path in the message
         // gives the row, then the axis.
         d["furniture"]["shelf"]["rows"].MutableArray()[0] = DataValue::MakeArray({1e308, 0, 0});
       },
       "scene.json: furniture.shelf.rows[0][0]: expected a number from -100000 to 100000"},
      {"a pick spot far away",
       [](DataValue& d) {
         d["furniture"]["fridge"].Set("pointTarget", DataValue::MakeArray({0, 0, 1e308}));
       },
       "scene.json: furniture.fridge.pointTarget[2]: expected a number from -100000 to 100000"},
      {"a shelf as big as the sky",
       [](DataValue& d) {
         // Unlike 1e308, this value still fits in a float, so it is the range that must refuse it.
         d["furniture"]["shelf"].Set("size", DataValue::MakeArray({1e30, 2, 1}));
       },
       "scene.json: furniture.shelf.size[0]: expected a number from -100000 to 100000"},
      {"a trigger turned inside out",
       [](DataValue& d) {
         // One bad measure out of three is enough, and the message names the size as a whole, not
         // the axis.
         d["furniture"]["shelf"]["trigger"].Set("size", DataValue::MakeArray({1, -0.5, 1}));
       },
       "scene.json: furniture.shelf.trigger.size: every measure must be above 0"},
      {"a header turned inside out",
       [](DataValue& d) {
         d["furniture"]["freezer"]["header"].Set("size", DataValue::MakeArray({-1, 0.3}));
       },
       "scene.json: furniture.freezer.header.size: every measure must be above 0"},
      {"a banner without colour", [](DataValue& d) { d["banners"].MutableArray()[0] = DataValue::MakeObject(); },
       "scene.json: banners[0].colour: missing"},
      {"texts taller than a screen", [](DataValue& d) { d.Set("minTextPixels", 200); }, "scene.json: minTextPixels"},
      {"no notice at all", [](DataValue& d) { d.Set("maxNotices", 0); }, "scene.json: maxNotices"},
      {"half a notice", [](DataValue& d) { d.Set("maxNotices", 2.5); },
       "scene.json: maxNotices: must be a whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataValue doc = LookJson();
    c.breakIt(doc);
    // A new reader for each case keeps the errors of earlier cases out of ErrorText.
    engine::DataReader reader("scene.json");
    EXPECT_FALSE(game::SceneLook::Read(doc, reader).has_value());
    EXPECT_NE(reader.ErrorText().find(c.expected), std::string::npos) << reader.ErrorText();
  }
  // The unchanged file must read without error; otherwise the refusals above could come from the
  // shipped look and not from the change made to it.
  DataValue doc = LookJson();
  engine::DataReader reader("scene.json");
  EXPECT_TRUE(game::SceneLook::Read(doc, reader).has_value()) << reader.ErrorText();
}

// The shop built from a copy of the content whose look a designer changed.
class RetunedShop : public scenetest::ShopScene {
 protected:
  // Replaces the base SetUp instead of calling it, so the scene is built once, from the changed
  // copy. The edits must be written and loaded before BuildScene, which builds from whatever
  // content is loaded at that moment.
  void SetUp() override {
    namespace fs = std::filesystem;
    fs::copy(TOVI_CONTENT_DIR, dir.path() / "content", fs::copy_options::recursive);
    DataValue doc = LookJson();
    doc["furniture"]["shelf"].Set("slots", 3);
    // Keeps the first two banners, so index 1 in the next line is the last one left.
    doc["banners"].MutableArray().resize(2);
    doc["banners"].MutableArray()[1].Set("text", "FRUIT");
    doc["buttons"].Set("BtnInteract", "GO");
    doc["texts"].Set("checkoutSign", "PAY HERE");
    doc["palette"].Set("brand", "#FF0000");
    // The unnamed stream closes at the end of this statement, so the whole text is on disk before
    // LoadShopContent reads it.
    std::ofstream(dir.path() / "content" / "scene.json") << doc.Dump(2);
    std::string error;
    ASSERT_TRUE(game::LoadShopContent((dir.path() / "content").string(), &error)) << error;
    BuildScene();
  }
  // The loaded content outlasts the fixture, so it has to be put back here. The scene goes first,
  // so that its objects are gone before the look they were built from is replaced.
  void TearDown() override {
    scene.reset();
    std::string error;
    game::LoadShopContent(TOVI_CONTENT_DIR, &error);  // the shipped look for the tests after
  }
  tovitest::TempDir dir{"tovi-look"};
};

TEST_F(RetunedShop, BuildsWhatTheLookSays) {
  const game::FurnitureTemplate* shelf = prefabs.Furniture("GeneralShelf");
  ASSERT_NE(shelf, nullptr);
  // The look was set to 3 slots, and that number must reach each row of the shelf, not just the
  // first.
  for (const auto& row : shelf->slots) EXPECT_EQ(row.size(), 3u);
  const game::FurnitureTemplate* fridge = prefabs.Furniture("DairyFridge");
  ASSERT_NE(fridge, nullptr);
  EXPECT_EQ(fridge->slots[0].size(), 4u);  // the other kinds keep their measures

  // A banner's object is named "Banner" plus its text, so FRUIT is found as BannerFRUIT. That
  // BannerGENERAL is gone shows the banners come from the file's list.
  EXPECT_NE(scene->Find("BannerFRUIT", true), nullptr);
  EXPECT_EQ(scene->Find("BannerGENERAL", true), nullptr);
  EXPECT_EQ(hud.BtnInteract->gameObject()->GetComponentInChildren<engine::Text>(true)->text, "GO");

  engine::GameObject* sign = scene->Find("CheckoutSign", true);
  ASSERT_NE(sign, nullptr);
  for (auto* t : sign->GetComponentsInChildren<engine::TextMesh>(true)) EXPECT_EQ(t->text, "PAY HERE");
  const auto* board = sign->transform()->Find("Board")->gameObject()->GetComponent<engine::MeshRenderer>();
  // The brand colour #FF0000 becomes 1, 0, 0 with alpha 1, as the hex text gives none. FF and 00
  // map to exactly 1 and 0, so comparing floats for equality works here.
  EXPECT_EQ(board->material.color, glm::vec4(1, 0, 0, 1));
}

}  // namespace

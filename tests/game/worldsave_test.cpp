// The world save text: the four edits, the vector text and its parse.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "game/core/NumberFormat.h"
#include "game/core/WorldSave.h"

namespace {

using worldsave::AddRecord;
using worldsave::MoveKey;
using worldsave::MoveRecord;
using worldsave::RemoveRecord;

const std::string kBox8 = "Interactive Box/WATER/icon_water/0/8/(2.10, 0.24, -1.75)/(0.00, 90.00, 0.00)";
const std::string kBox1 = "Interactive Box/WATER/icon_water/0/1/(4.00, 0.24, -1.75)/(0.00, 0.00, 0.00)";
const std::string kShelf = "ShelfSweet/SWEET SHELF/icon_shelf_sweet/1/0/(1.00, 0.00, 3.00)/(0.00, 180.00, 0.00)";

// A second box of the same product and count, elsewhere.
const std::string kTwin = "Interactive Box/WATER/icon_water/0/8/(9.00, 0.24, 9.00)/(0.00, 0.00, 0.00)";

TEST(WorldSaveEdit, AddKeepsOneRecordPerIdentityAndPlace) {
  // Into an absent key: exactly the record, no separator.
  EXPECT_EQ(AddRecord("", kBox8), kBox8);
  // The same identity at the same place, even turned, writes the text back unchanged: a rebuilt
  // object's first appearance adds nothing.
  EXPECT_EQ(AddRecord(kBox8, kBox8), kBox8);
  EXPECT_EQ(AddRecord(kBox8, "Interactive Box/WATER/icon_water/0/8/(2.10, 0.24, -1.75)/(0.00, 0.00, 0.00)"), kBox8);
  // Elsewhere it is another box with a record of its own.
  EXPECT_EQ(AddRecord(kBox8, kTwin), kBox8 + "\n" + kTwin);
  // A count of 1 is another identity than a count of 8.
  EXPECT_EQ(AddRecord(kBox8, kBox1), kBox8 + "\n" + kBox1);
  // Readers split on CR as well and drop empty lines; the write-back uses single LFs.
  EXPECT_EQ(AddRecord(kBox8 + "\r\n\r\n" + kBox1 + "\n", kShelf), kBox8 + "\n" + kBox1 + "\n" + kShelf);
}

TEST(WorldSaveEdit, MalformedRequestsWriteNothing) {
  for (const std::string& bad : {std::string(), std::string("Interactive Box/WATER/icon_water/0/8"),
                                 std::string("/WATER/icon_water/0/8/(0.00, 0.00, 0.00)/(0.00, 0.00, 0.00)")}) {
    EXPECT_FALSE(AddRecord(kBox8, bad)) << bad;
    EXPECT_FALSE(RemoveRecord(kBox8, bad)) << bad;
  }
  EXPECT_FALSE(RemoveRecord("", kBox8));
}

TEST(WorldSaveEdit, RemoveGoesByIdentityAndKeepsOrder) {
  const std::string save = kBox8 + "\n" + kShelf + "\n" + kBox1 + "\nbroken/record";
  // Another pose, same identity: still removed. Short records are kept.
  const std::string other = "Interactive Box/WATER/icon_water/0/8/(7.00, 1.00, 7.00)/(0.00, 10.00, 0.00)";
  EXPECT_EQ(RemoveRecord(save, other), kShelf + "\n" + kBox1 + "\nbroken/record");
  // Nothing matches: the records come back as they were.
  EXPECT_EQ(RemoveRecord(kShelf, kBox8), kShelf);
}

TEST(WorldSaveEdit, TwinRecordsAreEditedOneAtATime) {
  const std::string save = kBox8 + "\n" + kShelf + "\n" + kTwin;
  // Removal: the caller's own text, else only the first of the identity.
  EXPECT_EQ(RemoveRecord(save, kTwin), kBox8 + "\n" + kShelf);
  EXPECT_EQ(RemoveRecord(save, kBox8), kShelf + "\n" + kTwin);
  const std::string elsewhere = "Interactive Box/WATER/icon_water/0/8/(7.00, 1.00, 7.00)/(0.00, 10.00, 0.00)";
  EXPECT_EQ(RemoveRecord(save, elsewhere), kShelf + "\n" + kTwin);

  // A move: the caller's own record, and its new text told back; without a text of its own the
  // first of the identity, as before.
  const MoveKey box8{"Interactive Box", "icon_water", "WATER", 8};
  const std::string twinMoved = "Interactive Box/WATER/icon_water/0/8/(5.00, 0.24, 5.00)/(0.00, 0.00, 0.00)";
  std::string moved;
  EXPECT_EQ(MoveRecord(save, box8, {5, 0.24f, 5}, {0, 0, 0}, kTwin, &moved), kBox8 + "\n" + kShelf + "\n" + twinMoved);
  EXPECT_EQ(moved, twinMoved);
  EXPECT_EQ(MoveRecord(save, box8, {5, 0.24f, 5}, {0, 0, 0}, elsewhere, &moved),
            twinMoved + "\n" + kShelf + "\n" + kTwin);
  // Unmoved: the text stays and is still the caller's.
  EXPECT_EQ(MoveRecord(save, box8, {9, 0.24f, 9}, {0, 0, 0}, kTwin, &moved), save);
  EXPECT_EQ(moved, kTwin);
  // The caller's text names another product or count: the key decides.
  EXPECT_EQ(MoveRecord(kBox1 + "\n" + kBox8, box8, {1, 1, 1}, {0, 90, 0}, kBox1, &moved),
            kBox1 + "\nInteractive Box/WATER/icon_water/0/8/(1.00, 1.00, 1.00)/(0.00, 90.00, 0.00)");
  EXPECT_EQ(MoveRecord(kShelf, box8, {1, 1, 1}, {0, 90, 0}, kBox8, &moved), kShelf);
  EXPECT_EQ(moved, "");
}

TEST(WorldSaveEdit, WithCountKeepsThePoseText) {
  EXPECT_EQ(worldsave::WithCount(kBox8, 7),
            "Interactive Box/WATER/icon_water/0/7/(2.10, 0.24, -1.75)/(0.00, 90.00, 0.00)");
  EXPECT_FALSE(worldsave::WithCount("Interactive Box/WATER/icon_water/0/8", 7));
}

TEST(WorldSaveEdit, MoveRewritesOnlyTheChangedPose) {
  const MoveKey box8{"Interactive Box", "icon_water", "WATER", 8};
  const glm::vec3 rot(0, 90, 0);
  const std::string save = kBox8 + "\n" + kBox1;

  // Less than 0.00001 units off, no turn: byte for byte the same text.
  EXPECT_EQ(MoveRecord(save, box8, {2.100004f, 0.24f, -1.75f}, rot), save);

  // Rounded to two decimals; the other record is untouched.
  EXPECT_EQ(MoveRecord(save, box8, {0.004f, 1.006f, 2.f}, rot),
            "Interactive Box/WATER/icon_water/0/8/(0.00, 1.01, 2.00)/(0.00, 90.00, 0.00)\n" + kBox1);

  // Only the rotation changed: the saved position text stays as it was.
  EXPECT_EQ(MoveRecord(save, box8, {2.10f, 0.24f, -1.75f}, {0, 45.5f, 0}),
            "Interactive Box/WATER/icon_water/0/8/(2.10, 0.24, -1.75)/(0.00, 45.50, 0.00)\n" + kBox1);

  // The used flag is not compared; the count is.
  const MoveKey used{"Interactive Box", "icon_water", "WATER", 1};
  EXPECT_EQ(MoveRecord(kBox1, used, {5, 0, 5}, {0, 0, 0}),
            "Interactive Box/WATER/icon_water/0/1/(5.00, 0.00, 5.00)/(0.00, 0.00, 0.00)");
  EXPECT_EQ(MoveRecord(kBox8, {"Interactive Box", "icon_water", "WATER", 2}, {5, 0, 5}, rot), kBox8);

  // Records with fewer than seven fields are dropped on the way.
  EXPECT_EQ(MoveRecord("broken/record\n" + kShelf, box8, {1, 1, 1}, rot), kShelf);
}

TEST(WorldSaveEdit, MoveNeverWritesANonFinitePose) {
  const MoveKey box8{"Interactive Box", "icon_water", "WATER", 8};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(MoveRecord(kBox8, box8, {nan, 0, 0}, {0, 90, 0}), kBox8);
  EXPECT_EQ(MoveRecord(kBox8, box8, {1, 0, 0}, {0, std::numeric_limits<float>::infinity(), 0}), kBox8);
}

TEST(WorldSaveVector, FormatAndParse) {
  EXPECT_EQ(worldsave::FormatVector3({1.5f, 0.24f, -3.f}), "(1.50, 0.24, -3.00)");
  EXPECT_EQ(worldsave::FormatVector3({-0.001f, 359.996f, 1234567.f}), "(0.00, 360.00, 1234567.00)");

  struct Case {
    const char* text;
    bool ok;
    glm::vec3 v;
  };
  const Case cases[] = {
      {"(1.50, 0.24, -3.00)", true, {1.5f, 0.24f, -3.f}},
      {" ( 1 ,2,  3 ) ", true, {1, 2, 3}},
      {"(1.5e1, +2, -0)", true, {15, 2, 0}},
      {"(1.50, 0.24)", false, {}},
      {"(1.50, 0.24, 3.00, 4.00)", false, {}},
      {"(1,50, 0,24, 3,00)", false, {}},
      {"(a, b, c)", false, {}},
      {"(nan, 0, 0)", false, {}},
      {"(1.50, , 3.00)", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    const uint64_t since = engine::Log::lastSeq();
    const glm::vec3 v = worldsave::StringToVector3(c.text);
    EXPECT_EQ(worldsave::TryParseVector3(c.text).has_value(), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.v : glm::vec3(0.f)) << c.text;
    std::string cleaned;
    for (const char* p = c.text; *p; ++p)
      if (*p != '(' && *p != ')') cleaned += *p;
    EXPECT_EQ(engine::Log::Contains("Invalid Vector3 string: " + cleaned, since), !c.ok) << c.text;
  }
}

// A device whose number format uses a comma: the German locale for C and C++ alike.
TEST(WorldSaveVector, CommaLocaleStillUsesPoints) {
  const char* previousC = std::setlocale(LC_ALL, nullptr);
  const std::string savedC = previousC ? previousC : "C";
  std::locale previous;
  try {
    previous = std::locale::global(std::locale("de_DE.UTF-8"));
  } catch (const std::runtime_error&) {
    GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
  }
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  std::ostringstream probe;
  probe << 1.5;
  char printed[16];
  std::snprintf(printed, sizeof printed, "%.1f", 1.5);
  EXPECT_EQ(probe.str(), "1,5");  // the locale is really in force
  EXPECT_STREQ(printed, "1,5");

  const std::string rec =
      worldsave::MakeRecord("Interactive Box", "WATER", "icon_water", 0, 8, {1234.5f, 0.25f, -3}, {0, 90, 0});
  EXPECT_EQ(rec, "Interactive Box/WATER/icon_water/0/8/(1234.50, 0.25, -3.00)/(0.00, 90.00, 0.00)");
  EXPECT_EQ(worldsave::StringToVector3("(1234.50, 0.25, -3.00)"), glm::vec3(1234.5f, 0.25f, -3.f));
  EXPECT_EQ(FormatF2(1234.5f), "1234.50");
  EXPECT_EQ(FormatFloatText(2.5f), "2.5");

  std::setlocale(LC_ALL, savedC.c_str());
  std::locale::global(previous);
}

}  // namespace

namespace {

std::string BoxAt(const std::string& name, glm::vec3 at) {
  return worldsave::MakeRecord(name, "WATER", "icon_water", 0, 8, at, {0, 90, 0});
}

glm::vec3 PosOf(const std::string& record) { return *worldsave::TryParseVector3(worldsave::SplitFields(record)[5]); }

TEST(WorldSaveRebuild, BoxesSavedInsideOneAnotherAreSetApartAndTheRestIsKept) {
  std::vector<std::string> records;
  for (int i = 0; i < 400; ++i) records.push_back(BoxAt(i % 2 ? "BigBox" : "Interactive Box", {1, 0.3f, 1}));
  // Neighbours as play leaves them (side by side, stacked) and furniture at the pile stay put.
  const std::vector<std::string> untouched = {
      BoxAt("Interactive Box", {1.44f, 0.3f, 1}), BoxAt("Interactive Box", {1, 0.66f, 1}), kShelf,
      worldsave::MakeRecord("ShelfSweet", "SWEET SHELF", "icon_shelf_sweet", 1, 1, {1, 0.3f, 1}, {0, 0, 0})};
  records.insert(records.begin() + 1, untouched.begin(), untouched.end());
  records.push_back("short/record");
  worldsave::RebuildReport report;
  const std::vector<std::string> out = worldsave::PrepareRebuild(records, nullptr, &report);
  ASSERT_EQ(out.size(), records.size());
  EXPECT_EQ(report.leftOut, 0u);
  EXPECT_EQ(report.setApart, 399u);
  EXPECT_EQ(out[0], records[0]);
  for (std::size_t i = 0; i < untouched.size(); ++i) EXPECT_EQ(out[1 + i], untouched[i]);
  EXPECT_EQ(out.back(), "short/record");  // left for the rebuild to report
  std::vector<glm::vec3> boxes;
  for (const std::string& r : out)
    if (r.rfind("Interactive Box/", 0) == 0 || r.rfind("BigBox/", 0) == 0) {
      boxes.push_back(PosOf(r));
      // Only the pose changes; never below the spot, which may be the floor.
      EXPECT_EQ(worldsave::Identity(r), worldsave::Identity(records[&r - out.data()]));
      EXPECT_GE(boxes.back().y, 0.3f - 1e-4f);
    }
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j)
      ASSERT_GE(glm::distance(boxes[i], boxes[j]), worldsave::kPileDistance - 0.01f) << i << " and " << j;
}

TEST(WorldSaveRebuild, ASaveBeyondTheLimitIsCutAndSaysHowMuch) {
  std::vector<std::string> records;
  const std::size_t n = worldsave::kMaxRebuiltRecords + 7;
  for (std::size_t i = 0; i < n; ++i) records.push_back(BoxAt("Interactive Box", {0.7f * (i % 100), 0.3f, 0.7f * (i / 100)}));
  worldsave::RebuildReport report;
  const std::vector<std::string> out = worldsave::PrepareRebuild(records, nullptr, &report);
  EXPECT_EQ(out.size(), worldsave::kMaxRebuiltRecords);
  EXPECT_EQ(report.leftOut, 7u);
  EXPECT_EQ(report.setApart, 0u);
  EXPECT_EQ(out.back(), records[worldsave::kMaxRebuiltRecords - 1]);

  // A pile far larger than the limit costs one pass over the places around it.
  std::vector<std::string> pile(60000, BoxAt("Interactive Box", {0, 0.3f, 0}));
  const std::vector<std::string> kept = worldsave::PrepareRebuild(pile, nullptr, &report);
  EXPECT_EQ(kept.size(), worldsave::kMaxRebuiltRecords);
  EXPECT_EQ(report.leftOut, 60000u - worldsave::kMaxRebuiltRecords);
}

// Furniture repeated (the same identity) or piled on one spot would hold every trigger inside every
// other and show the same shelf's units twice: one piece per identity and spot is rebuilt.
TEST(WorldSaveRebuild, FurnitureIsRebuiltOncePerIdentityAndPlace) {
  std::vector<std::string> records(1000, kShelf);
  for (int i = 1; i <= 300; ++i)
    records.push_back(
        worldsave::MakeRecord("ShelfSweet", "SWEET SHELF", "icon_shelf_sweet", 1, i, {1, 0, 3.1f}, {0, 0, 0}));
  const std::string apart =
      worldsave::MakeRecord("ShelfSweet", "SWEET SHELF", "icon_shelf_sweet", 1, 301, {4, 0, 3}, {0, 0, 0});
  records.push_back(apart);
  worldsave::RebuildReport report;
  const std::vector<std::string> out = worldsave::PrepareRebuild(records, nullptr, &report);
  EXPECT_EQ(out, (std::vector<std::string>{kShelf, apart}));
  EXPECT_EQ(report.twins, 1299u);
  EXPECT_EQ(report.leftOut, 0u);
}

}  // namespace

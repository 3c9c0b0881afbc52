/*
 * These tests feed small JSON texts to DataValue::Parse, read fields through a DataReader, and
 * compare the wording and order of the errors it collects. The parser reports failure by a false
 * result and an error text, while the reader keeps going and adds each problem to its list, so one
 * pass can show several. Expected messages are compared in full or by prefix, so a change of
 * wording in the engine has to be repeated here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/data/DataValue.h"

using namespace engine;

TEST(DataReader, ReportsEveryProblemWithSourceAndPath) {
  // The first product is sound, the second has a number for its name and no cost, and the third
  // has no name and a text for its cost. The level 2.5 is a number but not a whole one.
  auto doc = DataValue::Parse(R"({"products":[{"name":"WATER","cost":0.5},{"name":7},{"cost":"x"}],"level":2.5})");
  ASSERT_TRUE(doc);
  DataReader r("content/catalogue.json");
  const DataValue& list = r.Array(*doc, "products", "");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string p = DataReader::Index("products", i);
    r.String(list.AsArray()[i], "name", p);
    // The default 1.0 covers only an absent cost: products[1] has none and adds no error, while
    // the text in products[2] is still reported.
    r.OptNumber(list.AsArray()[i], "cost", p, 1.0);
  }
  r.Int(*doc, "level", "");
  r.Bool(*doc, "missing", "");
  EXPECT_EQ(r.errors(), (std::vector<std::string>{
                            "content/catalogue.json: products[1].name: expected text, found number",
                            "content/catalogue.json: products[2].name: missing",
                            "content/catalogue.json: products[2].cost: expected a number, found text",
                            "content/catalogue.json: level: expected a whole number",
                            "content/catalogue.json: missing: missing",
                        }));
}

TEST(DataValue, ParsesAndDumpsInOrderAndRejectsGarbage) {
  DataValue v;
  // Adding b before a matters: a container that sorts its keys would dump a first and fail the
  // comparison.
  v["b"] = 1;
  v["a"] = "x";
  v["list"].Push(true);
  v["list"].Push(2.5);
  EXPECT_EQ(v.Dump(), R"({"b":1,"a":"x","list":[true,2.5]})");
  auto back = DataValue::Parse(v.Dump());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Dump(), v.Dump());
  std::string err;
  for (const char* bad : {"", "{", "{\"a\":}", "[1,2", "nul"}) {
    EXPECT_FALSE(DataValue::Parse(bad, &err)) << bad;
    EXPECT_FALSE(err.empty());
  }
}

TEST(DataValue, RefusesNestingPastTheLimitWithoutRecursing) {
  // The closers follow the openers with nothing between, so depth 2 with brackets gives [[]]. An
  // empty closer leaves the nesting open.
  auto nested = [](int depth, const std::string& open, const std::string& close) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
  };
  std::string err;
  EXPECT_TRUE(DataValue::Parse(nested(DataValue::kMaxDepth, "[", "]"), &err)) << err;
  // The last two texts are also malformed, one lacking its innermost value and one its closers.
  // Expecting the depth message for them means that the limit must be noticed before those faults.
  for (const std::string& deep : {nested(DataValue::kMaxDepth + 1, "[", "]"), nested(100000, "{\"k\":", "}"),
                                  nested(200000, "[", "")}) {
    EXPECT_FALSE(DataValue::Parse(deep, &err));
    EXPECT_EQ(err, "nested deeper than 64 levels");
  }
  // Brackets inside texts, escaped quotes included, are no nesting.
  const std::string quoted = "[\"" + nested(500, "[", "") + "\\\"{{{{\"]";
  // The text holds 500 opening brackets, far past the limit of 64, so counting them would refuse
  // this array of one element.
  EXPECT_TRUE(DataValue::Parse(quoted, &err)) << err;
}

TEST(DataReader, LoadFileNamesTheFileForEachKindOfFault) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tovi-data-test";
  // A failed ASSERT leaves the test before its final cleanup, so leftovers of an earlier run are
  // cleared here as well.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "folder.json");
  {
    // Each stream is a temporary that closes at the end of its statement, so the contents are on
    // disk before LoadFile opens them.
    std::ofstream(dir / "deep.json") << std::string(20000, '[') << std::string(20000, ']');
    std::ofstream(dir / "broken.json") << "{\"a\":";
  }
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"folder.json", ": is a folder, not a content file"},
      {"deep.json", ": nested deeper than 64 levels"},
      {"broken.json", ": not valid JSON: "},
      {"absent.json", ": cannot be opened"},
  };
  for (const auto& [file, problem] : cases) {
    DataReader r(file);
    const std::string path = (dir / file).string();
    EXPECT_FALSE(r.LoadFile(path)) << file;
    ASSERT_EQ(r.errors().size(), 1u) << r.ErrorText();
    // Searching backwards from position 0 makes this a prefix test, which leaves room for the
    // parser's own detail after "not valid JSON: ".
    EXPECT_EQ(r.errors()[0].rfind(path + problem, 0), 0u) << r.errors()[0];
  }
  std::filesystem::remove_all(dir);
}

TEST(DataReader, AValueThatCouldNotBeReadGetsNoRangeErrorToo) {
  auto doc = DataValue::Parse(R"({"height":"tall","width":1e300,"depth":9})");
  ASSERT_TRUE(doc);
  DataReader r("shop.json");
  r.CheckRange(r.Number(*doc, "height", ""), 2.4, 6, "height");
  // 1e300 is far beyond the largest float, about 3.4e38, so the message says "too large" instead
  // of printing a value as it does for depth.
  r.CheckRange(static_cast<float>(r.Number(*doc, "width", "")), 0.8, 4, "width");
  r.CheckRange(r.Number(*doc, "depth", ""), 1, 3, "depth");
  EXPECT_EQ(r.errors(), (std::vector<std::string>{
                            "shop.json: height: expected a number, found text",
                            "shop.json: width: is too large; it must be 0.8 to 4",
                            "shop.json: depth: value 9 is outside 1 to 3",
                        }));
}

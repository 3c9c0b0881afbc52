#include <gtest/gtest.h>

#include "engine/data/DataValue.h"

using namespace engine;

TEST(DataReader, ReportsEveryProblemWithSourceAndPath) {
  auto doc = DataValue::Parse(R"({"products":[{"name":"WATER","cost":0.5},{"name":7},{"cost":"x"}],"level":2.5})");
  ASSERT_TRUE(doc);
  DataReader r("content/catalogue.json");
  const DataValue& list = r.Array(*doc, "products", "");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string p = DataReader::Index("products", i);
    r.String(list.AsArray()[i], "name", p);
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

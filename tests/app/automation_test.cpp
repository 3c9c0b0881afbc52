#include <gtest/gtest.h>

#include "app/Automation.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using app::Json;

namespace {

class Gauge : public engine::Behaviour {
  TOVI_COMPONENT(Gauge)
 public:
  float level = 1.5f;
  int count = 3;
  std::string label = "x";
  glm::vec3 at{1, 2, 3};
  engine::Ref<engine::GameObject> target;
  void Fields(engine::FieldVisitor& v) override {
    v("level", level);
    v("count", count);
    v("label", label);
    v("at", at);
    v("target", target);
  }
};

class AutomationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    auto* root = scene.CreateGameObject("Root");
    auto* g = scene.CreateGameObject("Dial", root->transform());
    gauge = g->AddComponent<Gauge>();
    gauge->target = root;
  }
  Json Call(const std::string& line) {
    auto r = server.HandleLine(line);
    return r ? *r : Json();
  }
  engine::Scene scene;
  app::AutomationServer server{scene, {}};
  Gauge* gauge = nullptr;
};

TEST_F(AutomationTest, GetAndSetGoThroughReflection) {
  EXPECT_EQ(Call(R"({"id":1,"cmd":"get","component":"Gauge","field":"level"})")["value"], 1.5);
  EXPECT_EQ(Call(R"({"id":1,"cmd":"get","component":"Gauge","field":"at","object":"Root/Dial"})")["value"],
            Json::parse("[1.0,2.0,3.0]"));
  const Json ref = Call(R"({"id":1,"cmd":"get","component":"Gauge","field":"target"})")["value"];
  EXPECT_EQ(ref["path"], "Root");
  EXPECT_EQ(ref["active"], true);
  EXPECT_TRUE(Call(R"({"id":2,"cmd":"set","component":"Gauge","field":"count","value":7})")["ok"]);
  EXPECT_EQ(gauge->count, 7);
  EXPECT_TRUE(Call(R"({"id":2,"cmd":"set","component":"Gauge","field":"label","value":"hi"})")["ok"]);
  EXPECT_EQ(gauge->label, "hi");
}

TEST_F(AutomationTest, BadRequestsGetErrorsAndChangeNothing) {
  struct Case {
    const char* line;
    const char* errorPart;
  };
  const Case cases[] = {
      {"{", "malformed JSON"},
      {"[1,2]", "must be a JSON object"},
      {R"({"id":1})", "missing \"cmd\""},
      {R"({"id":1,"cmd":"dance"})", "unknown cmd"},
      {R"({"id":1,"cmd":"step","frames":-3})", "frames must be"},
      {R"({"id":1,"cmd":"step","frames":"many"})", "frames must be"},
      {R"({"id":1,"cmd":"get","component":"Gauge"})", "needs \"component\" and \"field\""},
      {R"({"id":1,"cmd":"get","component":"Gauge","field":"nope"})", "has no field"},
      {R"({"id":1,"cmd":"get","component":"Gauge","field":"level","object":"Nowhere"})", "no object at"},
      {R"({"id":1,"cmd":"set","component":"Gauge","field":"count","value":2.5})", "whole number"},
      {R"({"id":1,"cmd":"set","component":"Gauge","field":"count","value":1e12})", "whole number"},
      {R"({"id":1,"cmd":"set","component":"Gauge","field":"level","value":"high"})", "expected a number"},
      {R"({"id":1,"cmd":"set","component":"Gauge","field":"at","value":[1,2]})", "expected [x, y, z]"},
      {R"({"id":1,"cmd":"set","component":"Gauge","field":"target","value":"Root"})", "cannot be set"},
      {R"({"id":1,"cmd":"load_scene","index":42})", "no scene with build index 42"},
      {R"({"id":1,"cmd":"pref_get","key":"x"})", "no save store"},
      {R"({"id":1,"cmd":"press","target":"Root"})", "not available"},
  };
  for (auto& c : cases) {
    const Json r = Call(c.line);
    ASSERT_TRUE(r.contains("error")) << c.line;
    EXPECT_NE(r["error"].get<std::string>().find(c.errorPart), std::string::npos) << c.line << " -> " << r.dump();
  }
  EXPECT_EQ(gauge->count, 3);
  EXPECT_EQ(gauge->level, 1.5f);
  EXPECT_EQ(gauge->at, glm::vec3(1, 2, 3));
}

TEST_F(AutomationTest, FindReportsPoseComponentsAndActivity) {
  scene.Find("Root")->transform()->SetPosition({2, 0, 1});
  scene.Find("Root/Dial")->SetActive(false);
  const Json r = Call(R"({"id":"a","cmd":"find","name":"Dial"})");
  ASSERT_EQ(r["objects"].size(), 1u);
  const Json& o = r["objects"][0];
  EXPECT_EQ(o["path"], "Root/Dial");
  EXPECT_EQ(o["active"], false);
  EXPECT_EQ(o["position"], Json::parse("[2.0,0.0,1.0]"));
  EXPECT_EQ(o["components"], Json::parse(R"(["Gauge"])"));
  EXPECT_EQ(r["id"], "a");
  EXPECT_EQ(Call(R"({"id":1,"cmd":"find","component":"Gauge"})")["objects"].size(), 1u);
}

}  // namespace

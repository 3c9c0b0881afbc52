/*
 * Checks the automation server's one-line JSON requests that are answered at once, without running
 * a frame. The fixture builds a small scene, Root with a child Dial, whose Gauge component exposes
 * fields of many types through its Fields visitor. Each test sends lines through Call and compares
 * the reply with the state of the live objects, so both the protocol and its effect are covered.
 * Because no frame runs, whatever a set request changes must be visible as soon as the call
 * returns.
 */
#include <gtest/gtest.h>

#include "app/Automation.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"

using app::Json;

namespace {

// Travels through the protocol as its number: Calm is 0, Busy 1 and Closed 2. The one-byte
// underlying type makes sure that enums narrower than int work too.
enum class Mood : uint8_t { Calm, Busy, Closed };

// Test component with one field for each kind of value the server has to read or write. The
// defaults are chosen so that a wrong conversion shows in the reply.
class Gauge : public engine::Behaviour {
  TOVI_COMPONENT(Gauge)
 public:
  // 1.5 is exact in binary, so the tests can compare it with plain equality after its trip through
  // JSON.
  float level = 1.5f;
  int count = 3;
  std::string label = "x";
  glm::vec3 at{1, 2, 3};
  engine::Ref<engine::GameObject> target;
  // Too large for 32 bits, so a conversion through int would change it.
  int64_t idleMillis = 9'000'000'000;
  // Above the largest signed 32-bit value, 2147483647, but within the unsigned range, so a signed
  // conversion would turn it negative.
  uint32_t visits = 4'000'000'000u;
  double ratio = 0.25;
  Mood mood = Mood::Busy;
  std::vector<int> shelves{2, 4};
  std::vector<std::string> names{"a", "b"};
  std::vector<engine::Ref<engine::GameObject>> watched;
  // A list of vectors is a type the server cannot convert. It is visited all the same, so that get
  // answers with an error that names the type.
  std::vector<glm::vec3> corners{{0, 0, 0}};
  // The strings are the names that requests use in "field". Members are handed over by reference,
  // which lets set write to them through the same visitor as get.
  void Fields(engine::FieldVisitor& v) override {
    v("level", level);
    v("count", count);
    v("label", label);
    v("at", at);
    v("target", target);
    v("idleMillis", idleMillis);
    v("visits", visits);
    v("ratio", ratio);
    v("mood", mood);
    v("shelves", shelves);
    v("names", names);
    v("watched", watched);
    v("corners", corners);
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
    // Requests that reply later yield no value here and come back as a null Json. The tests in
    // this fixture use requests that are answered at once.
    auto r = server.HandleLine(line);
    return r ? *r : Json();
  }
  engine::Scene scene;
  // The empty hooks leave press and the save store unavailable, which the table of bad requests
  // relies on.
  app::AutomationServer server{scene, {}};
  Gauge* gauge = nullptr;
};

TEST_F(AutomationTest, GetAndSetGoThroughReflection) {
  // No "object" is given: the scene holds a single Gauge, so the component name is enough to find
  // it.
  EXPECT_EQ(Call(R"({"id":1,"cmd":"get","component":"Gauge","field":"level"})")["value"], 1.5);
  EXPECT_EQ(Call(R"({"id":1,"cmd":"get","component":"Gauge","field":"at","object":"Root/Dial"})")["value"],
            Json::parse("[1.0,2.0,3.0]"));
  // A reference to an object is not a plain value; it reads as a small description with its path
  // and active flag.
  const Json ref = Call(R"({"id":1,"cmd":"get","component":"Gauge","field":"target"})")["value"];
  EXPECT_EQ(ref["path"], "Root");
  EXPECT_EQ(ref["active"], true);
  EXPECT_TRUE(Call(R"({"id":2,"cmd":"set","component":"Gauge","field":"count","value":7})")["ok"]);
  EXPECT_EQ(gauge->count, 7);
  EXPECT_TRUE(Call(R"({"id":2,"cmd":"set","component":"Gauge","field":"label","value":"hi"})")["ok"]);
  EXPECT_EQ(gauge->label, "hi");
}

TEST_F(AutomationTest, EveryDeclaredFieldAnswers) {
  // One live reference and one empty one. The empty one must come back as null in its place, not
  // be dropped, so the list keeps its length of 2.
  gauge->watched = {engine::Ref<engine::GameObject>(scene.Find("Root")), {}};
  auto get = [&](const char* field) {
    return Call(std::string(R"({"id":1,"cmd":"get","component":"Gauge","field":")") + field + "\"}");
  };
  EXPECT_EQ(get("idleMillis")["value"], 9'000'000'000LL);
  EXPECT_EQ(get("visits")["value"], 4'000'000'000u);
  EXPECT_EQ(get("ratio")["value"], 0.25);
  EXPECT_EQ(get("mood")["value"], 1);
  EXPECT_EQ(get("shelves")["value"], Json::parse("[2,4]"));
  EXPECT_EQ(get("names")["value"], Json::parse(R"(["a","b"])"));
  const Json watched = get("watched")["value"];
  ASSERT_EQ(watched.size(), 2u);
  EXPECT_EQ(watched[0]["path"], "Root");
  EXPECT_TRUE(watched[1].is_null());
  const Json corners = get("corners");
  ASSERT_TRUE(corners.contains("error")) << corners.dump();
  // Only the start of the type name is checked, since glm::vec3 is an alias and may be spelled as
  // glm::vec3 or as glm::vec<3, ...>.
  EXPECT_NE(corners["error"].get<std::string>().find("std::vector<glm::vec"), std::string::npos) << corners.dump();

  // Beyond the 32-bit range on the negative side, to show that set keeps all 64 bits as get does.
  EXPECT_TRUE(Call(R"({"id":2,"cmd":"set","component":"Gauge","field":"idleMillis","value":-8000000000})")["ok"]);
  EXPECT_EQ(gauge->idleMillis, -8'000'000'000LL);
  EXPECT_TRUE(Call(R"({"id":2,"cmd":"set","component":"Gauge","field":"mood","value":2})")["ok"]);
  EXPECT_EQ(gauge->mood, Mood::Closed);
  // Converted without a check, -1 would become 4294967295 in an unsigned field. It is refused and
  // the old value stays.
  EXPECT_TRUE(Call(R"({"id":2,"cmd":"set","component":"Gauge","field":"visits","value":-1})").contains("error"));
  EXPECT_EQ(gauge->visits, 4'000'000'000u);
}

TEST_F(AutomationTest, TransformIsAComponentForGetAndSet) {
  auto* mover = scene.CreateGameObject("Mover", scene.Find("Root")->transform());
  auto* cc = mover->AddComponent<engine::CharacterController>();
  // Mover has no offset of its own, so moving its parent puts it at (0, 0, 5) in the world.
  scene.Find("Root")->transform()->SetPosition({0, 0, 5});
  EXPECT_EQ(Call(R"({"id":1,"cmd":"get","component":"Transform","field":"position","object":"Root/Mover"})")["value"],
            Json::parse("[0.0,0.0,5.0]"));
  ASSERT_TRUE(
      Call(R"({"id":1,"cmd":"set","component":"Transform","field":"position","object":"Root/Mover","value":[20,0,0]})")
          ["ok"]);
  // "position" is in world space and "localPosition" is relative to the parent: with Root at z 5,
  // a world z of 0 is a local z of -5.
  EXPECT_EQ(
      Call(R"({"id":1,"cmd":"get","component":"Transform","field":"localPosition","object":"Root/Mover"})")["value"],
      Json::parse("[20.0,0.0,-5.0]"));
  // The controller's volume is where the object now stands, in this very frame.
  const auto here = engine::Physics::OverlapBox({20, 0, 0}, glm::vec3(0.1f));
  EXPECT_NE(std::find(here.begin(), here.end(), cc), here.end());
  // The place it left must be empty as well, so the volume has moved and not been duplicated.
  EXPECT_TRUE(engine::Physics::OverlapBox({0, 0, 5}, glm::vec3(0.1f)).empty());

  ASSERT_TRUE(
      Call(R"({"id":1,"cmd":"set","component":"Transform","field":"euler","object":"Root","value":[0,90,0]})")["ok"]);
  // Angles are in degrees. They go through a rotation and back, so a small tolerance is allowed.
  EXPECT_NEAR(scene.Find("Root")->transform()->eulerAngles().y, 90.f, 1e-3f);
  ASSERT_TRUE(Call(
      R"({"id":1,"cmd":"set","component":"Transform","field":"localScale","object":"Root","value":[2,2,2]})")["ok"]);
  EXPECT_EQ(scene.Find("Root")->transform()->localScale(), glm::vec3(2.f));
  // A vector with two numbers, a field that does not exist, and no object given. The last is an
  // error because each object has a Transform, so the component name alone picks none.
  for (const char* bad :
       {R"({"id":1,"cmd":"set","component":"Transform","field":"position","object":"Root","value":[1,2]})",
        R"({"id":1,"cmd":"get","component":"Transform","field":"colour","object":"Root"})",
        R"({"id":1,"cmd":"get","component":"Transform","field":"position"})"})
    EXPECT_TRUE(Call(bad).contains("error")) << bad;
}

// A path `find` answers reads back the object it was given for, also a root object named like a
// template kept out of sight under an earlier root (as a box set down or rebuilt from the save is).
TEST_F(AutomationTest, APathFromFindNamesThatObjectAndNoHiddenNamesake) {
  auto* templates = scene.CreateGameObject("Templates");
  auto* held = scene.CreateGameObject("Hand");
  // Three objects named Box: one under Templates, one under Hand and one at the root. Their counts
  // 0, 6 and 8 and their positions differ, so a reply shows which of them was reached.
  struct Case {
    engine::GameObject* parent;
    int count;
    glm::vec3 at;
  } cases[] = {{templates, 0, {0, -50, 0}}, {held, 6, {1, 1, 1}}, {nullptr, 8, {2, 0.2f, 3}}};
  for (const Case& k : cases) {
    auto* box = scene.CreateGameObject("Box", k.parent ? k.parent->transform() : nullptr);
    box->AddComponent<Gauge>()->count = k.count;
    box->transform()->SetPosition(k.at);
  }
  // Hides the first Box through its parent. It comes first in the scene, so a lookup that took the
  // first match by name would reach it instead of the root Box.
  templates->SetActive(false);

  const Json found = Call(R"({"id":1,"cmd":"find","name":"Box"})")["objects"];
  // Inactive objects are found too, and in scene order, which is why found[i] can be compared with
  // cases[i].
  ASSERT_EQ(found.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const Json path = found[i]["path"];
    auto request = [&](const char* cmd, const char* component, const char* field) {
      return Json{{"id", 2}, {"cmd", cmd}, {"component", component}, {"object", path}, {"field", field}};
    };
    EXPECT_EQ(Call(request("get", "Gauge", "count").dump())["value"], cases[i].count) << path;
    const glm::vec3 at = cases[i].at;
    // The expected array is built from the floats themselves: 0.2f widened to double is not the
    // same number as a literal 0.2.
    EXPECT_EQ(Call(request("get", "Transform", "position").dump())["value"], Json::array({at.x, at.y, at.z})) << path;
    EXPECT_EQ(Call(Json{{"id", 3}, {"cmd", "find"}, {"path", path}}.dump())["objects"][0]["position"],
              found[i]["position"])
        << path;
  }
  // The bare path "Box" means the root object, not any object with that name. Afterwards the root
  // one holds 5 and the hidden one still 0.
  Json set = {{"id", 4}, {"cmd", "set"}, {"component", "Gauge"}, {"object", "Box"}, {"field", "count"}, {"value", 5}};
  ASSERT_TRUE(Call(set.dump())["ok"]);
  // The root Box was created after the other roots, so it is the last of them.
  EXPECT_EQ(scene.roots().back()->GetComponent<Gauge>()->count, 5);
  EXPECT_EQ(templates->transform()->GetChild(0)->gameObject()->GetComponent<Gauge>()->count, 0);
}

TEST_F(AutomationTest, SettingAControlRunsItsChangeHandlersAsInputWould) {
  auto* g = scene.CreateGameObject("Age");
  auto* slider = g->AddComponent<engine::Slider>();
  slider->SetMaxValue(100);
  slider->wholeNumbers = true;
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  auto* entry = scene.CreateGameObject("Name")->AddComponent<engine::InputField>();
  entry->characterLimit = 4;
  std::vector<std::string> typed;
  entry->onValueChanged.AddListener([&](const std::string& t) { typed.push_back(t); });

  // With whole numbers on, 17.4 becomes 17, and 500 is cut to the maximum of 100. Each set is
  // announced once, with the adjusted value and not the requested one.
  ASSERT_TRUE(Call(R"({"id":1,"cmd":"set","component":"Slider","field":"value","value":17.4})")["ok"]);
  ASSERT_TRUE(Call(R"({"id":1,"cmd":"set","component":"Slider","field":"value","value":500})")["ok"]);
  EXPECT_EQ(seen, (std::vector<float>{17.f, 100.f})) << "rounded, clamped and announced";
  // The limit of 4 cuts "Corner shop" to "Corn", and the handler hears of the text once, already
  // shortened.
  ASSERT_TRUE(Call(R"({"id":1,"cmd":"set","component":"InputField","field":"text","value":"Corner shop"})")["ok"]);
  EXPECT_EQ(entry->text(), "Corn");
  EXPECT_EQ(typed, (std::vector<std::string>{"Corn"}));
  // The quiet setter stays for code that needs it.
  slider->SetValueWithoutNotify(3);
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(AutomationTest, BadRequestsGetErrorsAndChangeNothing) {
  struct Case {
    const char* line;
    const char* errorPart;
  };
  // Each line must give an error containing errorPart. Several large numbers would look valid if
  // narrowed: 4294967299 is 2^32 + 3 and would wrap to index 3, and 4294967297 would wrap to 1
  // frame. 18446744073709551615 is the largest unsigned 64-bit value and would read as -1 when
  // signed. 1e39 lies beyond the largest float, about 3.4e38.
  const Case cases[] = {
      // A client waits for an answer to every line, an empty one too.
      {"", "empty request line"},
      {"  \r", "empty request line"},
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
      // Numbers out of range are refused before any conversion could wrap them or overflow a float.
      {R"({"id":1,"cmd":"load_scene","index":4294967299})", "index must be a whole number from 0 to 2147483647"},
      {R"({"id":1,"cmd":"load_scene","index":9223372036854775807})", "index must be a whole number from 0"},
      {R"({"id":1,"cmd":"load_scene","index":18446744073709551615})", "index must be a whole number from 0"},
      {R"({"id":1,"cmd":"load_scene","index":-1})", "index must be a whole number from 0"},
      {R"({"id":1,"cmd":"set","component":"Gauge","field":"level","value":1e300})", "within the 32-bit float range"},
      {R"({"id":1,"cmd":"set","component":"Gauge","field":"at","value":[1e39,0,0]})", "expected [x, y, z]"},
      {R"({"id":1,"cmd":"axis","name":"Horizontal","value":1e30})", "value must be a number from -10000 to 10000"},
      {R"({"id":1,"cmd":"axis","name":"Horizontal","value":1,"frames":4294967297})", "frames must be a whole number"},
  };
  for (auto& c : cases) {
    const Json r = Call(c.line);
    ASSERT_TRUE(r.contains("error")) << c.line;
    EXPECT_NE(r["error"].get<std::string>().find(c.errorPart), std::string::npos) << c.line << " -> " << r.dump();
  }
  // These are the fields the refused sets aimed at. They still hold their defaults, so nothing was
  // written before a value was found to be bad; for the vector that means no single component
  // either.
  EXPECT_EQ(gauge->count, 3);
  EXPECT_EQ(gauge->level, 1.5f);
  EXPECT_EQ(gauge->at, glm::vec3(1, 2, 3));
}

TEST_F(AutomationTest, FindReportsPoseComponentsAndActivity) {
  scene.Find("Root")->transform()->SetPosition({2, 0, 1});
  // An inactive object is still found and is reported as not active.
  scene.Find("Root/Dial")->SetActive(false);
  const Json r = Call(R"({"id":"a","cmd":"find","name":"Dial"})");
  ASSERT_EQ(r["objects"].size(), 1u);
  const Json& o = r["objects"][0];
  EXPECT_EQ(o["path"], "Root/Dial");
  EXPECT_EQ(o["active"], false);
  // This is the world position: Dial has no offset of its own, so it stands where Root does.
  EXPECT_EQ(o["position"], Json::parse("[2.0,0.0,1.0]"));
  EXPECT_EQ(o["components"], Json::parse(R"(["Gauge"])"));
  // The id comes back exactly as it was sent, so a client may use strings as well as numbers.
  EXPECT_EQ(r["id"], "a");
  EXPECT_EQ(Call(R"({"id":1,"cmd":"find","component":"Gauge"})")["objects"].size(), 1u);
  // Every object has a Transform, though it is not among its components.
  EXPECT_EQ(Call(R"({"id":1,"cmd":"find","component":"Transform"})")["objects"].size(), 2u);
}

TEST_F(AutomationTest, DeeplyNestedRequestsGetAnErrorInsteadOfOverflowingTheStack) {
  // Wraps the number 1 in the given number of arrays; nested(2) gives [[1]].
  auto nested = [](int depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); };
  // Starts just past the limit and goes up to depths at which a parser that calls itself for each
  // level could run out of stack.
  for (int depth : {65, 10000, 100000}) {
    const Json r = Call(R"({"id":)" + nested(depth) + R"(,"cmd":"state"})");
    ASSERT_TRUE(r.contains("error")) << depth;
    EXPECT_EQ(r["error"], "request nested deeper than 64 levels");
    // The id is itself the part nested too deeply, so the error carries null in its place.
    EXPECT_TRUE(r["id"].is_null());
  }
  // Up to the limit the id comes back as sent.
  const Json r = Call(R"({"id":)" + nested(63) + R"(,"cmd":"state"})");
  EXPECT_EQ(r["id"], Json::parse(nested(63)));
  EXPECT_EQ(r["ok"], true);
}

}  // namespace

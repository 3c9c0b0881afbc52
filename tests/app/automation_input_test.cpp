// The verbs that play a finger or a keyboard over frames, against a real scene and its UI routing,
// on a window smaller than the reference canvas (scripts aim in reference-canvas pixels).
#include <gtest/gtest.h>

#include "app/Automation.h"
#include "app/Frontend.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/ServiceOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using app::Json;

namespace {

// A hold-to-repeat button: one repeat a frame while a finger is down on it.
class RepeatButton : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
  TOVI_COMPONENT(RepeatButton)
 public:
  // Goes up by one for each Update that runs while held is true, so it measures in frames how long
  // the finger stayed down. The tests allow a difference of one for the frames of the press and
  // release.
  int repeats = 0;
  bool held = false;
  void OnPointerDown(engine::PointerEventData&) override { held = true; }
  void OnPointerUp(engine::PointerEventData&) override { held = false; }
  void Update() override {
    if (held) ++repeats;
  }
};

// Fixture with a live scene, a server without hooks and one root canvas. Tests lay out boxes under
// the canvas, run a frame so the layout settles, then send JSON lines through Run. The server
// drives the input, the scene routes it to the components, and the test looks at both the reply
// and the component state.
class AutomationInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Time, Input and Screen are static state shared by all tests in the process, so each test
    // starts by setting them to known values.
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    // The input system begins its frame through this hook, so the presses and keys that the server
    // plays pass through the same per-frame step as real input.
    scene.inputHook = [this] { scene.GetSystem<engine::InputSystem>()->BeginFrame(); };
    // Replies to requests that span frames arrive here and not as the result of HandleLine. Run
    // watches late to learn when one has come.
    server.replySink = [this](const Json& j) { late = j; };
    canvas = engine::CreateUiObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
  }
  // Keeps a finger or key that a failed test left down from reaching the next test.
  void TearDown() override { engine::Input::Reset(); }

  // Canvas units are reference pixels; placed by the top-left corner.
  engine::GameObject* Box(const std::string& name, engine::GameObject* parent, glm::vec2 topLeft, glm::vec2 size) {
    engine::GameObject* g = engine::CreateUiObject(name, parent->transform());
    // Anchors to the parent's top-left corner. UI y points up, so a distance down from the top is
    // negated: a top left of {560, 500} becomes the offset (560, -500).
    g->GetComponent<engine::RectTransform>()->Place({0, 1}, {topLeft.x, -topLeft.y}, size);
    // The image is what a pointer can hit; a box without one would let presses through to whatever
    // lies behind.
    g->AddComponent<engine::Image>();
    return g;
  }
  // Answers a request, running frames as the game loop would until a request that spans them replies.
  Json Run(const std::string& line, int maxFrames = 600) {
    // Must be cleared first, or the reply to the previous request would end the loop before a
    // single frame has run.
    late = nullptr;
    // A value here is an immediate answer, which covers refusals as well as requests that need no
    // frames. No value means the answer will come through replySink.
    if (auto r = server.HandleLine(line)) return *r;
    // The limit keeps a request that never replies from hanging the test; the caller then gets a
    // null Json.
    for (int i = 0; i < maxFrames && late.is_null(); ++i) {
      scene.Frame(1.0 / 60);
      ++framesRun;
      // Comes after the scene's frame, so the server counts a frame only once the components have
      // seen its input.
      server.FrameDone();
    }
    return late;
  }

  engine::Scene scene;
  // Declared after scene because members are built in order and the server is handed the scene.
  // The empty hooks leave it without a press hook.
  app::AutomationServer server{scene, {}};
  engine::GameObject* canvas = nullptr;
  Json late;
  // Counts only frames run by Run, not those a test runs itself to settle the layout.
  int framesRun = 0;
};

TEST_F(AutomationInputTest, DraggingASlidersKnobMovesItsValueTheDragsWay) {
  engine::GameObject* track = Box("Age", canvas, {560, 500}, {800, 40});
  auto* slider = track->AddComponent<engine::Slider>();
  slider->SetMaxValue(100);
  slider->wholeNumbers = true;
  engine::GameObject* area = engine::CreateUiObject("Area", track->transform());
  area->GetComponent<engine::RectTransform>()->Stretch();
  engine::GameObject* knob = Box("Knob", area, {0, 0}, {40, 40});
  knob->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {40, 40});
  // With its own image out of the raycast, a press on the knob reaches the track, which carries
  // the slider.
  knob->GetComponent<engine::Image>()->raycastTarget = false;
  slider->handleRect = knob->GetComponent<engine::RectTransform>();
  slider->SetValueWithoutNotify(20);
  std::vector<float> heard;
  slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  scene.Frame(1.0 / 60);

  // The answer is in reference pixels and gives the centre: 560 + 800/2 = 960 and 500 + 40/2 =
  // 520, although the window is only 1280 wide.
  const Json found = Run(R"({"id":1,"cmd":"find","name":"Age"})")["objects"][0];
  EXPECT_EQ(found["screen"], Json::parse("[960.0,520.0]")) << found.dump();
  EXPECT_EQ(found["size"], Json::parse("[800.0,40.0]")) << found.dump();

  // The track is 800 wide for a range of 100, so 400 pixels are worth 50 and the value goes from
  // 20 to about 70. The tolerance of 1 leaves room for whole-number rounding.
  const Json right = Run(R"({"id":2,"cmd":"drag","target":"Canvas/Age/Area/Knob","by":[400,0],"frames":8})");
  ASSERT_TRUE(right.value("ok", false)) << right.dump();
  EXPECT_EQ(right["to"][0], right["from"][0].get<double>() + 400);
  EXPECT_NEAR(slider->value(), 70.f, 1.f);
  EXPECT_GT(heard.size(), 2u) << "moved along the way, not only at the end";
  const float mid = slider->value();
  // The same verb with explicit points instead of a target. It runs leftwards, so the value has to
  // fall.
  ASSERT_TRUE(Run(R"({"id":3,"cmd":"drag","from":[900,520],"to":[600,520]})")["ok"].get<bool>());
  EXPECT_LT(slider->value(), mid);
  EXPECT_EQ(slider->value(), heard.back());

  // In turn: an offset with one number, a start without an end, an end without a start, an unknown
  // target, and a drag of zero frames.
  for (const char* bad :
       {R"({"id":4,"cmd":"drag","target":"Canvas/Age","by":[1]})", R"({"id":4,"cmd":"drag","from":[1,2]})",
        R"({"id":4,"cmd":"drag","to":[1,2]})", R"({"id":4,"cmd":"drag","target":"Nowhere","by":[1,0]})",
        R"({"id":4,"cmd":"drag","from":[1,2],"by":[1,0],"frames":0})"})
    EXPECT_TRUE(Run(bad).contains("error")) << bad;
}

TEST_F(AutomationInputTest, AHoldRepeatsWhileTheFingerIsDownAndStopsOnRelease) {
  auto* plus = Box("Plus", canvas, {100, 100}, {120, 120})->AddComponent<RepeatButton>();
  auto* cover = Box("Cover", canvas, {400, 100}, {120, 120});
  Box("Lid", canvas, {400, 100}, {120, 120});  // drawn over Cover
  scene.Frame(1.0 / 60);
  const Json r = Run(R"({"id":1,"cmd":"hold","target":"Plus","frames":30})");
  ASSERT_TRUE(r.value("ok", false)) << r.dump();
  EXPECT_NEAR(plus->repeats, 30, 1);
  EXPECT_FALSE(plus->held);
  // Stepping 20 more frames must leave this count alone; a finger still down would add about 20.
  const int after = plus->repeats;
  Run(R"({"id":2,"cmd":"step","frames":20})");
  EXPECT_EQ(plus->repeats, after) << "released";
  // Asked of HandleLine directly: the refusal has to come at once, before any frame runs. Lid has
  // the same rectangle as Cover and was created after it, so it takes the press.
  EXPECT_TRUE(server.HandleLine(R"({"id":3,"cmd":"hold","target":"Cover"})")->contains("error")) << "covered";
  (void)cover;
}

TEST_F(AutomationInputTest, ADragCanKeepItsFingerDownAtTheEndBeforeLettingGo) {
  auto* plus = Box("Plus", canvas, {100, 100}, {120, 120})->AddComponent<RepeatButton>();
  scene.Frame(1.0 / 60);
  // The box spans x 100 to 220 and the finger goes from its centre at 160 to 190, so it stays on
  // the button throughout. Two frames of moving and 30 of holding give about 32 repeats.
  const Json r = Run(R"({"id":1,"cmd":"drag","target":"Plus","by":[30,0],"frames":2,"holdFrames":30})");
  ASSERT_TRUE(r.value("ok", false)) << r.dump();
  EXPECT_NEAR(plus->repeats, 32, 1) << "down through the move and the hold";
  EXPECT_FALSE(plus->held) << "released before the reply";
  EXPECT_NEAR(framesRun, 34, 1);
  for (const char* bad : {R"({"id":2,"cmd":"drag","target":"Plus","by":[1,0],"holdFrames":-1})",
                          R"({"id":2,"cmd":"drag","target":"Plus","by":[1,0],"holdFrames":2.5})",
                          R"({"id":2,"cmd":"drag","target":"Plus","by":[1,0],"holdFrames":36001})"})
    EXPECT_TRUE(Run(bad).contains("error")) << bad;
}

TEST_F(AutomationInputTest, TypingFillsTheEntryKeyByKeyAndSubmitConfirmsIt) {
  engine::GameObject* box = Box("Name", canvas, {600, 300}, {700, 110});
  auto* field = box->AddComponent<engine::InputField>();
  // Leaves room for the longest text here, the 13 characters of "Épicerie Tovi".
  field->characterLimit = 20;
  engine::GameObject* label = engine::CreateUiObject("Text", box->transform());
  label->GetComponent<engine::RectTransform>()->Stretch();
  field->textComponent = label->AddComponent<engine::Text>();
  std::vector<std::string> changes, ended;
  field->onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
  field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
  Box("Other", canvas, {100, 800}, {100, 100});
  scene.Frame(1.0 / 60);

  const Json typed = Run(R"({"id":1,"cmd":"type","target":"Canvas/Name","text":"Épicerie"})");
  ASSERT_TRUE(typed.value("ok", false)) << typed.dump();
  EXPECT_EQ(typed["text"], "Épicerie");
  EXPECT_EQ(typed["focused"], true);
  // The text is 8 characters but 9 bytes in UTF-8, as É takes two. Changes and caret are both
  // counted in characters, so a byte-wise feed would show up as 9.
  EXPECT_EQ(changes.size(), 8u) << "one change a character";
  EXPECT_EQ(field->caretPosition(), 8);
  EXPECT_TRUE(ended.empty());

  // Without "clear", typing goes on after the existing text. Submitting ends the edit, so
  // onEndEdit fires once with the whole text and the focus is gone.
  const Json done = Run(R"({"id":2,"cmd":"type","target":"Canvas/Name","text":" Tovi","submit":true})");
  ASSERT_TRUE(done.value("ok", false)) << done.dump();
  EXPECT_EQ(done["text"], "Épicerie Tovi");
  EXPECT_EQ(done["focused"], false);
  EXPECT_EQ(ended, (std::vector<std::string>{"Épicerie Tovi"}));

  const Json fresh = Run(R"({"id":6,"cmd":"type","target":"Canvas/Name","text":"Tovi","clear":true})");
  EXPECT_EQ(fresh["text"], "Tovi") << fresh.dump();
  EXPECT_EQ(field->caretPosition(), 4);
  // An empty text is a valid request that only submits. Leaving "text" out altogether is an error,
  // as checked further down.
  ASSERT_TRUE(Run(R"({"id":8,"cmd":"type","target":"Canvas/Name","text":"","submit":true})").value("ok", false));
  EXPECT_EQ(ended.back(), "Tovi");

  field->readOnly = true;
  field->interactable = false;
  EXPECT_NE(Run(R"({"id":3,"cmd":"type","target":"Canvas/Name","text":"x"})")["error"].get<std::string>().find(
                "did not take the keyboard"),
            std::string::npos);
  // Other is a plain image with no InputField, so there is nothing to type into.
  EXPECT_TRUE(Run(R"({"id":4,"cmd":"type","target":"Canvas/Other","text":"x"})").contains("error"));
  EXPECT_TRUE(Run(R"({"id":5,"cmd":"type","target":"Canvas/Name"})").contains("error"));
  EXPECT_EQ(field->text(), "Tovi");
}

TEST_F(AutomationInputTest, APressThatWouldLandElsewhereIsAnErrorNamingWhatItHits) {
  // The game's own routing: presses go through the frontend the executable uses.
  app::Options options;
  options.headless = true;
  std::string error;
  std::unique_ptr<app::Frontend> fe = app::Frontend::Create(options, &error);
  ASSERT_TRUE(fe) << error;
  fe->Install(scene);
  app::AutomationHooks hooks;
  hooks.press = [&](const std::string& t) { return fe->PressObject(t, false); };
  // A second server is needed because the fixture's has no press hook. The hook holds fe by
  // reference, and fe is declared earlier, so it outlives this server.
  app::AutomationServer seam(scene, hooks);
  seam.replySink = [this](const Json& j) { late = j; };
  auto ask = [&](const std::string& line) {
    late = nullptr;
    if (auto r = seam.HandleLine(line)) return *r;
    for (int i = 0; i < 120 && late.is_null(); ++i) {
      scene.Frame(1.0 / 60);
      seam.FrameDone();
    }
    return late;
  };
  int clicks = 0;
  auto button = [&](const char* name, engine::GameObject* parent, glm::vec2 topLeft, glm::vec2 size) {
    engine::GameObject* g = Box(name, parent, topLeft, size);
    g->AddComponent<engine::Button>()->onClick.AddListener([&clicks] { ++clicks; });
    return g;
  };
  engine::GameObject* next = button("Next", canvas, {100, 100}, {300, 100});
  // Lies over the whole button but has no click handler of its own, so a press that hits it counts
  // as a press on Next.
  Box("Label", next, {0, 0}, {300, 100});
  button("Covered", canvas, {1000, 100}, {300, 100});
  engine::GameObject* panel = Box("Panel", canvas, {100, 500}, {600, 300});
  // Placed relative to the panel, it spans x 250 to 550 and y 600 to 700. Its centre (400, 650) is
  // also the panel's centre, so a press aimed at Panel lands on this button instead.
  button("Inner", panel, {150, 100}, {300, 100});
  button("Low", canvas, {1300, 1000}, {300, 80});
  // An advertisement's shade over part of the screen, on a canvas above the game's.
  engine::GameObject* ad = engine::CreateUiObject("Ad");
  ad->AddComponent<engine::Canvas>()->sortOrder = 100;
  // Spans x 900 to 1500 and y 0 to 400. That hides Covered entirely and leaves Next, which ends at
  // x 400, free.
  Box("Backdrop", ad, {900, 0}, {600, 400});
  // A bottom banner from the ad substitute, shown through its overlay.
  auto& net = *scene.GetSystem<engine::ads::AdNetwork>();
  scene.GetSystem<engine::ServiceOverlay>();
  // No delay and no random failures, so the ads load within the few frames run below.
  net.settings().loadLatency = 0;
  net.settings().failRate = 0;
  engine::ads::BannerView banner("banner", engine::ads::AdSize::Banner(), engine::ads::AdPosition::BottomRight);
  banner.LoadAd({});
  for (int i = 0; i < 3; ++i) scene.Frame(1.0 / 60);
  ASSERT_TRUE(banner.onScreen());

  struct Case {
    const char* request;
    // Matched as a part of the reply's error. The banner entries leave out the closing quote, so
    // the overlay object's name may go on after "Banner".
    const char* error;  // "" when the press must go through
    int clicks;
  } cases[] = {
      {R"({"id":1,"cmd":"press","target":"Canvas/Next"})", "", 1},
      {R"({"id":2,"cmd":"press","target":"Canvas/Next/Label"})", "", 1},  // the label's own button
      {R"({"id":3,"cmd":"press","target":"Canvas/Covered"})", "'Canvas/Covered' is covered by 'Ad/Backdrop'", 0},
      {R"({"id":4,"cmd":"press","target":"Canvas/Panel"})", "'Canvas/Panel' lands on 'Canvas/Panel/Inner'", 0},
      {R"({"id":5,"cmd":"press","target":"Canvas/Low"})", "'Canvas/Low' is covered by 'ServiceOverlay/Banner", 0},
      {R"({"id":6,"cmd":"hold","target":"Canvas/Covered","frames":2})", "is covered by 'Ad/Backdrop'", 0},
      {R"({"id":7,"cmd":"drag","target":"Canvas/Low","by":[0,-300]})", "is covered by 'ServiceOverlay/Banner", 0},
  };
  for (const Case& c : cases) {
    // Comparing against the count before each request keeps the cases independent of their order.
    const int before = clicks;
    const Json reply = ask(c.request);
    if (*c.error == 0) {
      EXPECT_TRUE(reply.value("ok", false)) << c.request << " " << reply.dump();
    } else {
      ASSERT_TRUE(reply.contains("error")) << c.request << " " << reply.dump();
      EXPECT_NE(reply["error"].get<std::string>().find(c.error), std::string::npos) << reply.dump();
    }
    EXPECT_EQ(clicks - before, c.clicks) << c.request;
  }

  // A full-screen ad opened by the last action covers the screen before its first frame is drawn.
  std::shared_ptr<engine::ads::InterstitialAd> full;
  engine::ads::InterstitialAd::Load("full", {}, [&](auto a, auto) { full = a; });
  for (int i = 0; i < 2; ++i) scene.Frame(1.0 / 60);
  ASSERT_TRUE(full);
  // No frame runs between this and the press, so the check cannot rely on the ad having been
  // drawn. Next accepted presses earlier and is now refused.
  full->Show();
  const Json reply = ask(R"({"id":8,"cmd":"press","target":"Canvas/Next"})");
  EXPECT_EQ(reply.value("error", ""), "'Canvas/Next' is covered by 'ServiceOverlay/FullScreenAd'") << reply.dump();
  // Still the two clicks from the first two cases.
  EXPECT_EQ(clicks, 2);
  (void)panel;
}

}  // namespace

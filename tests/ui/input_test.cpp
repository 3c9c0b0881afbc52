// Axes from the on-screen stick and touch pad (two fingers at once), keys, and held overrides.
#include "UiFixture.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/input/TouchPad.h"

using namespace engine;

namespace {

class InputTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    input = scene->GetSystem<InputSystem>();
    GameObject* c = MakeCanvas("Controls");
    GameObject* stick = Box("Stick", c, {100, 700}, {300, 300});
    stick->AddComponent<Image>();
    joystick = stick->AddComponent<Joystick>();
    GameObject* knob = engine::CreateUiObject("Knob", stick->transform());
    RT(knob)->sizeDelta = {100, 100};
    knob->AddComponent<Image>();
    joystick->handle = RT(knob);
    GameObject* look = engine::CreateUiObject("Look", c->transform());
    RT(look)->Stretch();
    RT(look)->anchorMin = {0.5f, 0};
    pad = look->AddComponent<TouchPad>();
    MakeButton("Jump", c, {1500, 800}, {200, 200});
  }
  void Finger(InputEvent::Type t, int64_t id, glm::vec2 p) { Input::Feed(InputEvent::Pointer(t, id, p)); }
  static float H() { return Input::GetAxis("Horizontal"); }
  static float V() { return Input::GetAxis("Vertical"); }
  static float RX() { return Input::GetAxis("RotationX"); }
  static float RY() { return Input::GetAxis("RotationY"); }

  InputSystem* input = nullptr;
  Joystick* joystick = nullptr;
  TouchPad* pad = nullptr;
};

using T = InputEvent::Type;

TEST_F(InputTest, StickAndPadWorkTogether) {
  ui->Rebuild();
  Time::deltaTime = Time::fixedDeltaTime;  // frames of one physics step each
  Time::fixedStepsThisFrame = 1;
  // Left thumb pushes the stick fully right while the right thumb swipes right and up.
  Finger(T::PointerDown, 1, {250, 850});
  Finger(T::PointerMove, 1, {330, 850});
  Finger(T::PointerDown, 2, {1200, 400});
  Finger(T::PointerMove, 1, {400, 850});
  Finger(T::PointerMove, 2, {1300, 350});
  input->BeginFrame();
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_FLOAT_EQ(H(), 1.f);
  EXPECT_FLOAT_EQ(V(), 0.f);
  EXPECT_FLOAT_EQ(RX(), 100 * pad->sensitivity);
  EXPECT_FLOAT_EQ(RY(), 50 * pad->sensitivity);
  EXPECT_EQ(joystick->handle->anchoredPosition, glm::vec2(150, 0));

  // Holding still: the stick stays pushed, the look stops.
  input->BeginFrame();
  EXPECT_FLOAT_EQ(H(), 1.f);
  EXPECT_FLOAT_EQ(RX(), 0.f);

  // A third finger on the pad does not join in; beyond the rim the stick saturates; a push
  // inside the dead zone reads as rest. Slow frames spread the look over their physics steps.
  Time::deltaTime = 0.04f;
  Time::fixedStepsThisFrame = 2;
  Finger(T::PointerDown, 3, {1400, 300});
  Finger(T::PointerMove, 3, {1900, 300});
  Finger(T::PointerMove, 2, {1260, 350});
  Finger(T::PointerMove, 1, {250, 550});
  input->BeginFrame();
  EXPECT_FLOAT_EQ(RX(), -40 * pad->sensitivity / 2);
  EXPECT_FLOAT_EQ(V(), 1.f);
  Finger(T::PointerMove, 1, {260, 850});
  input->BeginFrame();
  EXPECT_FLOAT_EQ(H(), 0.f);
  EXPECT_FLOAT_EQ(V(), 0.f);
  Time::deltaTime = Time::fixedDeltaTime;
  Time::fixedStepsThisFrame = 1;

  // Lifting the left thumb releases the stick; a finger that lands on a button is the button's.
  Finger(T::PointerUp, 1, {260, 850});
  Finger(T::PointerUp, 2, {1260, 350});
  Finger(T::PointerUp, 3, {1900, 300});
  Finger(T::PointerDown, 4, {1600, 900});
  Finger(T::PointerMove, 4, {1650, 850});
  input->BeginFrame();
  EXPECT_FLOAT_EQ(H(), 0.f);
  EXPECT_EQ(joystick->handle->anchoredPosition, glm::vec2(0));
  EXPECT_FLOAT_EQ(RX(), 0.f);
  EXPECT_EQ(Input::touchCount(), 1);
  Finger(T::PointerUp, 4, {1650, 850});
  input->BeginFrame();
  EXPECT_EQ(clicks, std::vector<std::string>{"Jump"});
  EXPECT_EQ(Input::touchCount(), 0);

  // Hiding the controls mid-push zeroes the axes.
  Finger(T::PointerDown, 5, {250, 850});
  Finger(T::PointerMove, 5, {250, 1000});
  input->BeginFrame();
  EXPECT_FLOAT_EQ(V(), -1.f);
  joystick->gameObject()->SetActive(false);
  EXPECT_FLOAT_EQ(V(), 0.f);
}

// Sums the look as the player applies it: once per physics step.
class LookProbe : public Behaviour {
  TOVI_COMPONENT(LookProbe)
 public:
  void FixedUpdate() override { turned += Input::GetAxis("RotationX"); }
  float turned = 0.f;
};

// A drag turns the view as far whatever the frames it arrives in: quick frames without a physics
// step, slow frames whose steps are capped, and a pause, during which a drag turns nothing.
TEST_F(InputTest, APadDragTurnsAsFarAtAnyFrameRate) {
  scene->inputHook = [this] { input->BeginFrame(); };
  LookProbe* probe = scene->CreateGameObject("Probe")->AddComponent<LookProbe>();
  Frames(1);
  const struct {
    const char* frames;
    std::vector<double> dts;
  } cases[] = {
      {"steady", {1.0 / 50}},
      {"quick", {0.004}},
      {"stalled", {0.3}},
      {"mixed", {0.004, 0.3, 0.011, 0.05, 0.001}},
  };
  for (const auto& c : cases) {
    probe->turned = 0.f;
    Finger(T::PointerDown, 7, {1200, 400});
    float x = 1200.f;
    for (int i = 0; i < 20; ++i) {
      x += 10.f;
      Finger(T::PointerMove, 7, {x, 400});
      scene->Frame(c.dts[i % c.dts.size()]);
    }
    Finger(T::PointerUp, 7, {x, 400});
    Frames(6, 0.004);  // travel still waiting for a step is handed on
    EXPECT_NEAR(probe->turned, 200.f * pad->sensitivity, 1e-4f) << c.frames;
  }
  Time::timeScale = 0.f;
  probe->turned = 0.f;
  Finger(T::PointerDown, 8, {1200, 400});
  Finger(T::PointerMove, 8, {1400, 400});
  Frames(3);
  Time::timeScale = 1.f;
  Finger(T::PointerUp, 8, {1400, 400});
  Frames(3);
  EXPECT_FLOAT_EQ(probe->turned, 0.f) << "paused";
}

TEST_F(InputTest, KeysAxesAndOverrides) {
  Input::Feed(InputEvent::KeyEvent(true, Key::W));
  Input::Feed(InputEvent::KeyEvent(true, Key::Left));
  input->BeginFrame();
  EXPECT_TRUE(Input::GetKeyDown(Key::W));
  EXPECT_TRUE(Input::anyKey());
  EXPECT_TRUE(Input::anyKeyDown());
  EXPECT_FLOAT_EQ(V(), 1.f);
  EXPECT_FLOAT_EQ(H(), -1.f);

  Input::Feed(InputEvent::KeyEvent(true, Key::W, true));  // repeats are not new presses
  input->BeginFrame();
  EXPECT_FALSE(Input::GetKeyDown(Key::W));
  EXPECT_TRUE(Input::GetKey(Key::W));
  EXPECT_FALSE(Input::anyKeyDown());

  // The stick and the keys add up, within -1..1.
  ui->Rebuild();
  Finger(T::PointerDown, 1, {250, 850});
  Finger(T::PointerMove, 1, {400, 850});
  input->BeginFrame();
  EXPECT_FLOAT_EQ(H(), 0.f);
  Input::Feed(InputEvent::KeyEvent(false, Key::Left));
  Input::Feed(InputEvent::KeyEvent(true, Key::D));
  input->BeginFrame();
  EXPECT_TRUE(Input::GetKeyUp(Key::Left));
  EXPECT_FLOAT_EQ(H(), 1.f);

  // An override holds for exactly its frames, then the real input shows again.
  EXPECT_TRUE(Input::SetAxisOverride("Horizontal", -0.5f, 2));
  EXPECT_FLOAT_EQ(H(), -0.5f);  // already, for the rest of this frame
  input->BeginFrame();
  EXPECT_FLOAT_EQ(H(), -0.5f);
  input->BeginFrame();
  EXPECT_FLOAT_EQ(H(), -0.5f);
  input->BeginFrame();
  EXPECT_FLOAT_EQ(H(), 1.f);
  EXPECT_TRUE(Input::SetAxisOverride("Depth", 0.3f, 1));
  EXPECT_FALSE(Input::SetAxisOverride("Jump", 1.f, 10));

  // Unknown axes read 0 and are reported once.
  const uint64_t before = Log::lastSeq();
  EXPECT_FLOAT_EQ(Input::GetAxis("Nope"), 0.f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Nope"), 0.f);
  EXPECT_EQ(Log::Since(before).size(), 1u);

  // While a text field has the keyboard, keys type instead of walking.
  Input::SetKeyboardCaptured(true);
  EXPECT_FLOAT_EQ(V(), 0.f);
  EXPECT_TRUE(Input::GetKey(Key::W));
  Input::SetKeyboardCaptured(false);
}

}  // namespace

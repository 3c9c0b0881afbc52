// A finger on the world: through the camera ray and the physics world to a collider's object,
// unless UI is in the way; world canvases are hit where they stand.
#include "UiFixture.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchPad.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/CameraPicking.h"

using namespace engine;

namespace uitest {

// Outside the anonymous namespace: clang flags the component macro's constant there as unused.
class Tappable : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IDragHandler {
  TOVI_COMPONENT(Tappable)
 public:
  std::string log;
  glm::vec3 downPoint{0.f};
  void OnPointerDown(PointerEventData& e) override {
    log += "down ";
    downPoint = e.worldPosition;
  }
  void OnPointerUp(PointerEventData&) override { log += "up "; }
  void OnPointerClick(PointerEventData&) override { log += "click "; }
  void OnDrag(PointerEventData&) override {
    if (log.find("drag") == std::string::npos) log += "drag ";
  }
};

}  // namespace uitest

namespace {

using uitest::Tappable;

class WorldTapTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GameObject* cam = scene->CreateGameObject("Camera");
    cam->transform()->SetPosition({0, 1, 0});
    cam->AddComponent<Camera>();
    // The handler sits on the parent; the collider on a child part.
    GameObject* crate = scene->CreateGameObject("Crate");
    crate->transform()->SetPosition({0, 1, 5});
    target = crate->AddComponent<Tappable>();
    scene->CreateGameObject("Lid", crate->transform())->AddComponent<BoxCollider>();
    ui->SetWorldPicking(CameraPhysicsPicking());
    Frames(1);
  }
  Tappable* target = nullptr;
};

TEST_F(WorldTapTest, PressReachesTheColliderUnlessUiCovers) {
  const glm::vec2 centre(960, 540);
  UiHit hit = ui->Press(centre);
  EXPECT_EQ(uitest::NameOf(hit.object), "Lid");
  EXPECT_FALSE(hit.ui);
  EXPECT_NEAR(hit.distance, 4.5f - Camera::main()->nearClipPlane, 1e-3);  // rays start on the near plane
  EXPECT_EQ(target->log, "down up click ");
  EXPECT_NEAR(target->downPoint.z, 4.5f, 1e-3);

  // Pressing the sky reaches nothing.
  target->log.clear();
  EXPECT_EQ(ui->Press({960, 20}).object, nullptr);
  EXPECT_EQ(target->log, "");

  // A world canvas in front of the crate takes presses where it stands, and reports its spot.
  GameObject* sign = engine::CreateUiObject("Sign");
  auto* canvas = sign->AddComponent<Canvas>();
  canvas->renderMode = CanvasRenderMode::WorldSpace;
  canvas->worldCanvasSize = {200, 100};
  canvas->worldSize = {0.4f, 0.2f};
  sign->transform()->SetPosition({0.3f, 1, 3});
  Button* tag = MakeButton("Tag", sign, {0, 0}, {200, 100});
  const auto spot = ui->ScreenPointOf(tag->gameObject());
  ASSERT_TRUE(spot.has_value());
  EXPECT_GT(spot->x, centre.x);
  hit = ui->Press(*spot);
  EXPECT_EQ(clicks, std::vector<std::string>{"Tag"});
  EXPECT_TRUE(hit.ui);
  EXPECT_EQ(target->log, "");
  ui->Press(centre);  // the sign does not reach the centre
  EXPECT_EQ(target->log, "down up click ");

  // A screen button over the crate keeps it from the world.
  target->log.clear();
  GameObject* hud = MakeCanvas("Hud");
  MakeButton("Use", hud, {900, 500}, {120, 80});
  hit = ui->Press(centre);
  EXPECT_TRUE(hit.ui);
  EXPECT_EQ(target->log, "");
  EXPECT_EQ(clicks, (std::vector<std::string>{"Tag", "Use"}));
}

TEST_F(WorldTapTest, DragAcrossAnObjectAlsoTurnsTheView) {
  GameObject* hud = MakeCanvas("Hud");
  GameObject* look = engine::CreateUiObject("Look", hud->transform());
  RT(look)->Stretch();
  look->AddComponent<TouchPad>();
  auto* input = scene->GetSystem<InputSystem>();
  Time::deltaTime = Time::fixedDeltaTime;  // a frame of one physics step
  Time::fixedStepsThisFrame = 1;
  Input::Feed(InputEvent::Pointer(InputEvent::Type::PointerDown, 7, {960, 540}));
  Input::Feed(InputEvent::Pointer(InputEvent::Type::PointerMove, 7, {963, 540}));
  input->BeginFrame();
  EXPECT_EQ(target->log, "down drag ");  // from the first pixel: the object judges distances itself
  Input::Feed(InputEvent::Pointer(InputEvent::Type::PointerMove, 7, {1000, 540}));
  input->BeginFrame();
  EXPECT_GT(Input::GetAxis("RotationX"), 0.f);
  Input::Feed(InputEvent::Pointer(InputEvent::Type::PointerUp, 7, {1000, 540}));
  input->BeginFrame();
  // Still over the crate, and the crate itself took the drag: the tap counts.
  EXPECT_EQ(target->log, "down drag up click ");
}

}  // namespace

// The player's walking, looking, camera flight and tutorial hooks, on a bare floor with real
// physics and the input axes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GameTestUtil.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/core/BooleanManager.h"
#include "game/core/ToviBackend.h"
#include "game/core/ToviRef.h"
#include "game/customers/CashRegister.h"
#include "game/player/ToviCharacter.h"
#include "game/progress/TutorialManager.h"

using engine::Input;
using gametest::GameTest;

namespace {

// Each test gets a fresh stage: a floor, a register whose CameraReference stands at (3, 1.5, 4),
// and a root, body and camera in a chain, so that moving the body carries the camera. Tests set
// axes with Hold, run time with Seconds or Frames, and compare poses before and after. The
// pointers are plain handles to scene objects and are not freed here.
class PlayerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Store().SetString("ToviLauncher", "done");
    engine::GameObject* floor = scene->CreateGameObject("floor");
    // The box is 1 thick and centred at -0.5, which puts its top face at y = 0.
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->size = {200, 1, 200};
    tutorial = scene->CreateGameObject("TutorialManager")->AddComponent<TutorialManager>();
    registerObject = scene->CreateGameObject("Register");
    cash = registerObject->AddComponent<CashRegister>();
    engine::GameObject* view = scene->CreateGameObject("CameraReference");
    view->transform()->SetPosition({3, 1.5f, 4});
    view->transform()->SetEulerAngles({20, 90, 0});
    cash->CameraReference = view->transform();

    engine::GameObject* root = scene->CreateGameObject("PlayerRoot");
    body = scene->CreateGameObject("Player", root->transform());
    body->transform()->SetLocalPosition({0, 1.02f, 0});
    controller = body->AddComponent<engine::CharacterController>();
    controller->radius = 0.35f;
    camera = scene->CreateGameObject("Main Camera", body->transform())->transform();
    camera->SetLocalPosition({0, 0.65f, 0});
    player = body->AddComponent<ToviCharacter>();
    player->_Controller = controller;
    player->CameraTransform = camera;
    // BOOL is not assigned by this fixture, so the player has to find it during this frame. Using
    // it on the next line without the frame would be too early.
    Frames(1);
    player->BOOL->IsStoreStart = true;
    Frames(10);  // settle on the floor
  }
  // Writes four axes on every call, so an omitted rotation goes back to 0 and Hold(0, 0) releases
  // everything it controls. The values stay until the next call. The Depth axis is not among them.
  void Hold(float horizontal, float vertical, float rotX = 0, float rotY = 0) {
    Input::SetVirtualAxis("Horizontal", horizontal);
    Input::SetVirtualAxis("Vertical", vertical);
    Input::SetVirtualAxis("RotationX", rotX);
    Input::SetVirtualAxis("RotationY", rotY);
  }
  // Drops the height so that settling or falling does not count as walking distance.
  glm::vec3 Flat(glm::vec3 v) { return {v.x, 0, v.z}; }
  glm::vec3 Pos() { return body->transform()->position(); }

  TutorialManager* tutorial = nullptr;
  engine::GameObject* registerObject = nullptr;
  CashRegister* cash = nullptr;
  engine::GameObject* body = nullptr;
  engine::CharacterController* controller = nullptr;
  engine::Transform* camera = nullptr;
  ToviCharacter* player = nullptr;
};

// Walking is gated by the saved ScreenLookAround flag while looking is not, so the first half
// turns the camera without moving the body and the second half walks along the turned view.
TEST_F(PlayerTest, WalkingWaitsForTheLookTutorialThenAnyDeflectionIsFullSpeed) {
  Store().SetFloat(ToviRef::ValueLookX, 0.5f);
  const glm::vec3 start = Pos();
  Hold(0, 0.1f, 1.f);  // a slight push and a turn
  Seconds(1);
  EXPECT_LT(glm::length(Flat(Pos() - start)), 1e-4f);
  EXPECT_GT(std::abs(camera->eulerAngles().y), 1.f);  // looking works already

  Store().SetInt("ScreenLookAround", 1);
  Hold(0, 0.1f);
  const glm::vec3 from = Pos();
  // Taken after the turn of the first half, since the walk must follow where the camera points now
  // and not the world's forward axis.
  const glm::vec3 heading = glm::normalize(Flat(camera->forward()));
  Seconds(1);  // 50 physics steps
  const glm::vec3 moved = Flat(Pos() - from);
  // 50 steps of 0.02 s at 7 units a second give 7. A push of 0.1 that scaled the speed would give
  // only 0.7.
  EXPECT_NEAR(glm::length(moved), 7.f, 0.15f);
  EXPECT_GT(glm::dot(glm::normalize(moved), heading), 0.999f);
  EXPECT_NEAR(Pos().y, from.y, 1e-3f);  // walking, not climbing or sinking
}

TEST_F(PlayerTest, ThePitchedViewStillWalksFlatAndDepthDoesNotMove) {
  Store().SetInt("ScreenLookAround", 1);
  camera->SetLocalEulerAngles({40, 0, 0});  // looking down
  const glm::vec3 from = Pos();
  Hold(1.f, 0.f);
  // Held at full to show that this axis adds neither distance nor height: the sideways push alone
  // gives 0.5 s * 7 = 3.5.
  Input::SetVirtualAxis("Depth", 1.f);
  Seconds(0.5);
  EXPECT_NEAR(glm::length(Flat(Pos() - from)), 3.5f, 0.1f);
  EXPECT_NEAR(Pos().x - from.x, 3.5f, 0.1f);  // to the right
  EXPECT_NEAR(Pos().y, from.y, 1e-3f);
}

TEST_F(PlayerTest, OffTheGroundItFallsAtAConstantSpeedWhetherWalkingOrNot) {
  Store().SetInt("ScreenLookAround", 1);
  for (float push : {0.f, 1.f}) {
    body->transform()->SetPosition({0, 20, 0});
    Hold(0, push);
    Frames(1);
    // Sampled one frame after the lift, so the jump to y = 20 is not part of the measured fall.
    const glm::vec3 from = Pos();
    Seconds(0.4);  // 20 steps
    // A constant 9.81 units a second for 0.4 s drops 3.924. A fall that gathered speed from rest
    // would cover only about 0.78 in that time.
    EXPECT_NEAR(from.y - Pos().y, 9.81f * 0.4f, 0.05f) << push;
    EXPECT_NEAR(glm::length(Flat(Pos() - from)), 7.f * 0.4f * push, 0.05f) << push;
  }
}

// The stored value is multiplied by 8: 0.5 gives 4, 0.25 gives 2 and 0.75 gives 6. While IsLocked
// is set, both axes take the cashier value instead of their own.
TEST_F(PlayerTest, SensitivityFollowsTheSettingsEveryFrame) {
  Frames(1);
  EXPECT_EQ(player->SenstiveCamX, 0.f);  // nothing stored yet
  Store().SetFloat(ToviRef::ValueLookX, 0.5f);
  Store().SetFloat(ToviRef::ValueLookY, 0.25f);
  Store().SetFloat(ToviRef::ValueCashier, 0.75f);
  Frames(1);
  EXPECT_EQ(player->SenstiveCamX, 4.f);
  EXPECT_EQ(player->SenstiveCamY, 2.f);
  player->BOOL->IsLocked = true;
  Frames(1);
  EXPECT_EQ(player->SenstiveCamX, 6.f);
  EXPECT_EQ(player->SenstiveCamY, 6.f);
}

TEST_F(PlayerTest, LookingUpHasNoStopAndTheViewTurnsOver) {
  Store().SetFloat(ToviRef::ValueLookY, 0.5f);
  Hold(0, 0, 0, 1.f);  // 4 degrees up per physics step
  Seconds(0.6);        // 30 steps: 120 degrees
  Hold(0, 0);
  Frames(1);
  EXPECT_LT(camera->up().y, 0.f);       // upside down
  EXPECT_LT(camera->forward().z, 0.f);  // looking back over the head
  // A pitch of 120 degrees leaves the view 30 degrees past straight up, so the angle to the
  // vertical is 30. The tolerance of 5 leaves room for one 4-degree step more or less.
  EXPECT_NEAR(glm::degrees(std::acos(glm::clamp(camera->forward().y, -1.f, 1.f))), 30.f, 5.f);
}

TEST_F(PlayerTest, LookingWithASeparateTargetEasesOnlyThePosition) {
  engine::Transform* target = scene->CreateGameObject("Target")->transform();
  target->SetPosition({10, 2, 0});
  target->SetEulerAngles({0, 90, 0});
  // Starting from no rotation lets the result be compared with a plain 10-degree yaw: a full axis
  // times the sensitivity of 10.
  camera->SetRotation(glm::quat(1, 0, 0, 0));
  const glm::vec3 from = camera->position();
  Hold(0, 0, 1.f);
  // The camera function is called directly and not from a frame, so the time step has to be set by
  // hand.
  engine::Time::deltaTime = 0.5f;  // eases by 0.5 * 0.1
  Tovimont::ToviBackend::CameraLooking(target, camera, 0.1f, 10.f, 10.f, {0, 1, 0}, Tovimont::CameraMods::fps);
  Hold(0, 0);
  // The turn stands as made, not pulled toward the target's own rotation.
  const glm::quat turned = glm::angleAxis(glm::radians(10.f), glm::vec3(0, 1, 0));
  // The absolute value is needed because a quaternion and its negative are the same rotation.
  EXPECT_GT(std::abs(glm::dot(camera->rotation(), turned)), 0.99999f);
  // The goal is the target's (10, 2, 0) plus the offset (0, 1, 0), and one call covers 5 percent
  // of the way there.
  const glm::vec3 expected = glm::mix(from, glm::vec3(10, 3, 0), 0.05f);
  EXPECT_LT(glm::distance(camera->position(), expected), 1e-4f);
}

TEST_F(PlayerTest, BlockedOrNotStartedMeansNeitherWalkingNorLooking) {
  Store().SetInt("ScreenLookAround", 1);
  Store().SetFloat(ToviRef::ValueLookX, 0.5f);
  // Pushes and turns on every Hold axis at once and expects the pose to stand. Each caller undoes
  // the previous block first, so just one condition holds the player still at a time, and the text
  // names it on failure.
  auto still = [&](const char* why) {
    const glm::vec3 from = Pos();
    const glm::quat view = camera->rotation();
    Hold(0, 1, 1, 1);
    Seconds(0.3);
    Hold(0, 0);
    EXPECT_LT(glm::length(Flat(Pos() - from)), 1e-4f) << why;
    EXPECT_EQ(camera->rotation(), view) << why;
  };
  player->BOOL->IsMoveCameraForPay = true;
  still("flying to the payment view");
  player->BOOL->IsMoveCameraForPay = false;
  player->BOOL->IsCharacterBlocked = true;
  still("blocked");
  player->BOOL->IsCharacterBlocked = false;
  player->BOOL->IsStoreStart = false;
  still("not started");
  // At the counter the player looks but does not walk.
  player->BOOL->IsStoreStart = true;
  player->BOOL->IsLocked = true;
  // The locked view takes its sensitivity from this value and not from ValueLookX, so the turn
  // checked below depends on it.
  Store().SetFloat(ToviRef::ValueCashier, 0.5f);
  const glm::vec3 from = Pos();
  const float yaw = camera->eulerAngles().y;
  Hold(0, 1, 1);
  Seconds(0.3);
  EXPECT_LT(glm::length(Flat(Pos() - from)), 1e-4f);
  EXPECT_NE(camera->eulerAngles().y, yaw);
}

TEST_F(PlayerTest, ADragAcrossATappableObjectDoublesTheTurn) {
  Store().SetFloat(ToviRef::ValueLookX, 0.5f);
  ToviController* hub = scene->CreateGameObject("GameController")->AddComponent<ToviController>();
  player->_ToviController = hub;
  Frames(1);
  auto turnOf = [&] {
    // Both runs start from zero yaw, so the second angle does not include the first run's turn.
    camera->SetLocalRotation(glm::quat(1, 0, 0, 0));
    Hold(0, 0, 1.f);
    // Calling the step directly fixes the count at five, whatever the frame rate: 5 * 4 = 20
    // degrees, and 40 while dragging.
    for (int i = 0; i < 5; ++i) player->MovementStep();  // 4 degrees a step
    Hold(0, 0);
    return camera->eulerAngles().y;
  };
  EXPECT_NEAR(turnOf(), 20.f, 1e-2f);
  hub->isDragging = true;
  EXPECT_NEAR(turnOf(), 40.f, 1e-2f);
}

TEST_F(PlayerTest, FirstLookAndFirstStepCompleteTheirTutorialStepsAfterTwoSeconds) {
  Store().SetFloat(ToviRef::ValueLookY, 0.5f);
  Frames(1);  // the sensitivity is read once a frame
  Hold(0, 0, 0, 0.25f);
  Frames(2);
  Hold(0, 0);
  EXPECT_TRUE(player->tutorialBoolLook);
  Seconds(1.9);
  // The delay is checked from both sides: not yet done after about 1.9 s, done 0.2 s later.
  EXPECT_EQ(Store().GetInt("ScreenLookAround"), 0);
  Seconds(0.2);
  EXPECT_EQ(Store().GetInt("ScreenLookAround"), 1);
  EXPECT_EQ(tutorial->requestedStates, std::vector<int>{1});  // MoveAround

  // Straight ahead: the body's sideways offset stays what it was.
  Hold(0, 1);
  // This push moves the player only because the look step has just been saved. The two halves
  // cannot change places.
  Frames(2);
  Hold(0, 0);
  EXPECT_TRUE(player->tutorialBoolMove);
  Seconds(2.1);
  EXPECT_EQ(Store().GetInt("ScreenMoveAround"), 1);
  EXPECT_EQ(tutorial->requestedStates, (std::vector<int>{1, 2}));  // then PickedDeliveryItems

  // The latches hold: more looking and walking ask for nothing new.
  Hold(1, 0, 0, 0.25f);
  Seconds(3);
  EXPECT_EQ(tutorial->requestedStates.size(), 2u);
}

TEST_F(PlayerTest, CameraFlightToThePaymentViewAndBack) {
  const glm::vec3 home = camera->localPosition();
  // The return flight ends at this saved local pose, so it has to be filled in before
  // ResetCameraPosition(false) runs.
  player->PositionCamera = home;
  player->RotationCamera = camera->localEulerAngles();
  player->BOOL->IsMoveCameraForPay = true;
  player->StartCoroutine(player->ResetCameraPosition(true));
  Frames(6);
  // The flight starts about 5 units from the view (3 across and 4 deep), so a camera that jumped
  // there at once would fail here.
  EXPECT_GT(glm::distance(camera->position(), cash->CameraReference->position()), 1.f);  // on the way
  Seconds(2);
  EXPECT_LT(glm::distance(camera->position(), cash->CameraReference->position()), 1e-5f);
  EXPECT_GT(std::abs(glm::dot(camera->rotation(), cash->CameraReference->rotation())), 0.99999f);
  EXPECT_TRUE(player->BOOL->IsMoveCameraForPay);

  // Back home: the payment flags are cleared when the flight ends, at the saved pose exactly.
  player->BOOL->IsCheckingMethode = true;
  player->StartCoroutine(player->ResetCameraPosition(false));
  Frames(1);
  EXPECT_TRUE(player->BOOL->IsMoveCameraForPay);
  Seconds(2.1);
  EXPECT_FALSE(player->BOOL->IsMoveCameraForPay);
  EXPECT_FALSE(player->BOOL->IsCheckingMethode);
  EXPECT_EQ(camera->localPosition(), home);

  // Starting next to home, the return ends at the next frame instead of easing in.
  camera->SetLocalPosition(home + glm::vec3(0.002f, 0, 0));
  player->BOOL->IsMoveCameraForPay = true;
  player->StartCoroutine(player->ResetCameraPosition(false));
  EXPECT_TRUE(player->BOOL->IsMoveCameraForPay);
  Frames(1);
  EXPECT_FALSE(player->BOOL->IsMoveCameraForPay);
  EXPECT_EQ(camera->localPosition(), home);
}

}  // namespace

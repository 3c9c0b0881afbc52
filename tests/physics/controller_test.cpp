#include <cmath>

#include "PhysicsFixture.h"

using namespace engine;
using phystest::PhysicsTest;

namespace {

// A walker that moves like the player: a walking step each physics step, and a constant fall
// while not on the ground.
class Walker : public Behaviour {
  TOVI_COMPONENT(Walker)
 public:
  glm::vec3 direction{0.f};
  float speed = 7.f;
  void FixedUpdate() override {
    auto* cc = GetComponent<CharacterController>();
    cc->Move(direction * speed * Time::deltaTime);
    if (!cc->isGrounded()) cc->Move(Physics::gravity * Time::deltaTime);
  }
};

class ControllerTest : public PhysicsTest {
 protected:
  Walker* MakeWalker(glm::vec3 pos) {
    GameObject* g = scene->CreateGameObject("player");
    g->transform()->SetPosition(pos);
    cc = g->AddComponent<CharacterController>();  // radius 0.5, height 2: feet 1 below the origin
    GameObject* hold = scene->CreateGameObject("hold", g->transform());
    hold->transform()->SetLocalPosition({0, 0, 0.7f});
    Box("carried", {}, glm::vec3(0.4f))->transform()->SetParent(hold->transform(), false);
    return g->AddComponent<Walker>();
  }
  glm::vec3 Pos() const { return cc->transform()->position(); }
  CharacterController* cc = nullptr;
};

TEST_F(ControllerTest, FallsOntoTheFloorAndStandsThere) {
  Floor();
  MakeWalker({0, 3, 0});
  Seconds(0.1);
  EXPECT_FALSE(cc->isGrounded());
  Seconds(1);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_GT(Pos().y, 1.f);
  EXPECT_LT(Pos().y, 1.f + 2 * cc->skinWidth + 1e-3f);
  const glm::vec3 standing = Pos();
  Seconds(1);
  EXPECT_EQ(Pos(), standing);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NE(cc->collisionFlags() & CollisionFlags::Below, 0);
}

TEST_F(ControllerTest, SlidesAlongAWallAndNeverTunnels) {
  Floor();
  Box("wall", {0, 1.5f, 3}, {20, 3, 0.05f});  // thin: 0.05 units, less than one step at 7 u/s
  Walker* w = MakeWalker({0, 1.02f, 0});
  Seconds(0.2);
  w->direction = glm::normalize(glm::vec3(1, 0, 1));
  const float wallFace = 3.f - 0.025f;
  float maxZ = -1e9f;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    maxZ = std::max(maxZ, Pos().z);
  }
  EXPECT_LT(maxZ, wallFace - cc->radius + 1e-3f);
  EXPECT_GT(maxZ, wallFace - cc->radius - 2 * cc->skinWidth - 0.01f);  // pressed against it
  // After reaching the wall it keeps the along-wall part of its motion.
  EXPECT_GT(Pos().x, 7.f * 2.f * std::sqrt(0.5f) - 0.3f);
  EXPECT_NE(cc->collisionFlags() & CollisionFlags::Sides, 0);
  EXPECT_TRUE(cc->isGrounded());

  // Straight at the wall: stops in front of it, never on the other side.
  w->direction = {0, 0, 1};
  Seconds(1);
  EXPECT_LT(Pos().z, wallFace - cc->radius + 1e-3f);
}

TEST_F(ControllerTest, SwitchedOffItPassesThroughEverything) {
  Floor();
  Box("counter", {0, 1, 2}, {4, 2, 1});
  Walker* w = MakeWalker({0, 1.02f, 0});
  Seconds(0.2);
  w->SetEnabled(false);
  cc->SetEnabled(false);
  for (int i = 0; i < 25; ++i) {
    EXPECT_EQ(cc->Move({0, 0, 0.14f}), CollisionFlags::None);
    Frames(1, 0.02);
  }
  EXPECT_NEAR(Pos().z, 3.5f, 1e-4f);  // straight through the counter
  EXPECT_FALSE(cc->isGrounded());
  auto hitsPlayer = [&] {
    for (const RaycastHit& h : Physics::RaycastAll({0, 1, 6}, {0, 0, -1}, 5.f))
      if (h.collider == cc) return true;
    return false;
  };
  EXPECT_FALSE(hitsPlayer());
  // Back on, it stands on the floor again and blocks rays.
  cc->SetEnabled(true);
  w->SetEnabled(true);
  Seconds(0.5);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_TRUE(hitsPlayer());
}

TEST_F(ControllerTest, StepsOutOfABoxDroppedIntoIt) {
  Floor();
  MakeWalker({0, 1.02f, 0});
  Seconds(0.2);
  Box("crate", {0.6f, 1, 0}, {0.6f, 2, 2});  // overlaps the capsule by 0.2
  Seconds(0.2);
  EXPECT_LT(Pos().x, 0.3f - cc->radius + 1e-3f);
  EXPECT_TRUE(cc->isGrounded());
}

}  // namespace

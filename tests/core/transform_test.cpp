#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "CoreFixture.h"
#include "engine/core/Random.h"

using namespace engine;
using coretest::SceneTest;

namespace {

// Compares axis by axis, so a failure names the component that is off.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformMath, AxesFollowTheLeftHandedConvention) {
  struct Case {
    glm::vec3 euler, forward, right;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}},
      {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},  // yaw right turns forward to +X
      {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}},  // positive pitch looks down
      {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}},
  };
  for (auto& c : cases) {
    Scene s;
    auto* g = s.CreateGameObject("g");
    g->transform()->SetEulerAngles(c.euler);
    ExpectNear(g->transform()->forward(), c.forward);
    ExpectNear(g->transform()->right(), c.right);
  }
}

TEST(TransformMath, EulerAnglesReadBackInTheSameOrderAndRange) {
  const glm::vec3 cases[] = {{10, 20, 30}, {350, 0, 0}, {0, 270, 0}, {45, 135, 10}, {0, 0, 0}, {80, 10, 359}};
  for (auto& e : cases) {
    const glm::vec3 back = EulerFromQuat(QuatFromEuler(e));
    ExpectNear(back, e, 2e-2f);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.f);
      EXPECT_LT(back[i], 360.f);
    }
  }
  // Any rotation survives a round trip through Euler angles.
  Random::InitState(7);
  for (int i = 0; i < 200; ++i) {
    glm::quat q = glm::normalize(glm::quat(Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f),
                                           Random::Range(-1.f, 1.f)));
    glm::quat r = QuatFromEuler(EulerFromQuat(q));
    EXPECT_GT(std::abs(glm::dot(q, r)), 0.9999f);
  }
}

TEST_F(SceneTest, ReparentingKeepsOrResetsTheWorldPose) {
  auto* shelf = scene->CreateGameObject("shelf");
  shelf->transform()->SetPosition({5, 0, 2});
  shelf->transform()->SetEulerAngles({0, 90, 0});
  auto* box = scene->CreateGameObject("box");
  box->transform()->SetPosition({6, 1, 2});
  box->transform()->SetParent(shelf->transform(), true);
  ExpectNear(box->transform()->position(), {6, 1, 2});
  // The box is 1 along world X and 1 up from the shelf. With the shelf yawed 90 degrees its local
  // Z points along world X, which gives (0, 1, 1).
  ExpectNear(box->transform()->localPosition(), {0, 1, 1});
  shelf->transform()->SetPosition({0, 0, 0});
  ExpectNear(box->transform()->position(), {1, 1, 0});
  // With false the local values are kept, so (0, 1, 1) now counts as the world position and the
  // box jumps there.
  box->transform()->SetParent(nullptr, false);
  ExpectNear(box->transform()->position(), {0, 1, 1});
  EXPECT_EQ(box->transform()->parent(), nullptr);
  // A cycle is refused.
  box->transform()->SetParent(shelf->transform());
  // The box already hangs under the shelf, so this would close a loop; the shelf must stay a root.
  shelf->transform()->SetParent(box->transform());
  EXPECT_EQ(shelf->transform()->parent(), nullptr);
  // LookAt points forward at the target.
  auto* eye = scene->CreateGameObject("eye");
  eye->transform()->SetPosition({0, 0, 0});
  eye->transform()->LookAt(glm::vec3(3, 0, 3));
  ExpectNear(eye->transform()->forward(), glm::normalize(glm::vec3(1, 0, 1)));
  ExpectNear(eye->transform()->eulerAngles(), {0, 45, 0});
}

// Physics and navigation resync a volume when its change count moves; the matrices below a move
// must be stale whether or not they were read in between.
TEST_F(SceneTest, AMoveAnywhereAboveIsSeenBelow) {
  auto* root = scene->CreateGameObject("root");
  auto* arm = scene->CreateGameObject("arm", root->transform());
  auto* hand = scene->CreateGameObject("hand", arm->transform());
  auto* card = scene->CreateGameObject("card", hand->transform());
  auto* other = scene->CreateGameObject("other");
  arm->transform()->SetLocalPosition({0, 1, 0});
  hand->transform()->SetLocalPosition({0, 0, 1});
  Transform* t = card->transform();
  for (bool readBetween : {false, true}) {
    root->transform()->SetPosition({0, 0, 0});
    uint32_t seen = t->changeCount();
    ExpectNear(t->position(), {0, 1, 1});
    auto moved = [&] {
      const bool m = t->changeCount() != seen;
      seen = t->changeCount();
      return m;
    };
    EXPECT_FALSE(moved());
    root->transform()->SetPosition({2, 0, 0});
    if (readBetween) ExpectNear(t->position(), {2, 1, 1});
    arm->transform()->SetLocalRotation(QuatFromEuler({0, 0, 0}));
    EXPECT_TRUE(moved());
    ExpectNear(t->position(), {2, 1, 1});
    // A move of an ancestor made while the chain below is already stale still counts.
    hand->transform()->SetLocalPosition({0, 0, 2});
    EXPECT_TRUE(moved());
    root->transform()->SetPosition({3, 0, 0});
    EXPECT_TRUE(moved());
    ExpectNear(t->position(), {3, 1, 2});
    other->transform()->SetPosition({9, 9, 9});
    EXPECT_FALSE(moved());
    // A new parent is a move, even where the counts of the old and new chains would meet.
    hand->transform()->SetLocalPosition({0, 0, 1});
    seen = t->changeCount();
    hand->transform()->SetParent(other->transform(), false);
    EXPECT_TRUE(moved());
    ExpectNear(t->position(), {9, 9, 10});
    hand->transform()->SetParent(arm->transform(), false);
    EXPECT_TRUE(moved());
    ExpectNear(t->position(), {3, 1, 1});
  }
}

}  // namespace

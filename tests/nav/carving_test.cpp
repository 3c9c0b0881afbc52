#include <cmath>
#include <functional>

#include "NavFixture.h"

using namespace engine;
using navtest::NavTest;

namespace {

class CarvingTest : public NavTest {
 protected:
  // A 24 x 12 floor split along z = 0: a short way through gap A (|x| < 1.25) and a long one
  // through gap B (8 < x < 10.5).
  void Corridors() {
    Floor(24, 12);
    Wall({-6.625f, 0, 0}, {10.75f, 2, 0.4f});
    Wall({4.625f, 0, 0}, {6.75f, 2, 0.4f});
    Wall({11.25f, 0, 0}, {1.5f, 2, 0.4f});
    ASSERT_TRUE(nav()->Bake());
  }
  struct Trip {
    bool arrived = false;
    float crossX = NAN;  // where it went through the divider
  };
  Trip Walk(NavMeshAgent* a, glm::vec3 goal, float maxSeconds, const std::function<void(int)>& each = {}) {
    Trip t;
    float lastZ = Pos(a).z;
    for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
      if (each) each(i);
      Frames(1);
      const float z = Pos(a).z;
      if ((lastZ < 0) != (z < 0) && std::isnan(t.crossX)) t.crossX = Pos(a).x;
      lastZ = z;
      if (Flat(Pos(a), goal) < 0.05f) {
        t.arrived = true;
        break;
      }
    }
    return t;
  }
  bool OnMesh(glm::vec3 p) { return nav()->SamplePosition(p, 0.05f, nullptr); }
};

TEST_F(CarvingTest, DroppedBoxInTheShortWaySendsAgentsTheLongWayUntilItGoes) {
  Corridors();
  NavMeshAgent* a = Agent("a", {0, 0, -4});
  ASSERT_TRUE(a->SetDestination({0, 0, 4}));
  Trip t = Walk(a, {0, 0, 4}, 15);
  EXPECT_TRUE(t.arrived);
  EXPECT_LT(std::abs(t.crossX), 1.25f);
  Destroy(a->gameObject());  // out of the way of the next walker's goal

  // Dropped from 1 unit into gap A like a delivery box: carved once it has come to rest.
  GameObject* box = scene->CreateGameObject("box");
  box->transform()->SetPosition({0, 1.4f, 0});
  box->AddComponent<BoxCollider>()->size = {2.4f, 0.8f, 0.8f};
  box->AddComponent<Rigidbody>();
  auto* obstacle = box->AddComponent<NavMeshObstacle>();
  obstacle->size = {2.4f, 0.8f, 0.8f};
  obstacle->carving = true;
  Frames(90);
  EXPECT_NEAR(box->transform()->position().y, 0.4f, 0.02f);
  EXPECT_TRUE(obstacle->carved());
  EXPECT_FALSE(OnMesh({0, 0, 0.7f}));

  NavMeshAgent* b = Agent("b", {0, 0, 4});
  ASSERT_TRUE(b->SetDestination({0, 0, -4}));
  t = Walk(b, {0, 0, -4}, 20);
  EXPECT_TRUE(t.arrived);
  EXPECT_GT(t.crossX, 8.f);

  Destroy(box);
  Frames(5);
  EXPECT_TRUE(OnMesh({0, 0, 0.7f}));
  ASSERT_TRUE(b->SetDestination({0, 0, 4}));
  t = Walk(b, {0, 0, 4}, 15);
  EXPECT_TRUE(t.arrived);
  EXPECT_LT(std::abs(t.crossX), 1.25f);
}

TEST_F(CarvingTest, WayCutOnTheGoIsReplannedAndAWayShutForGoodIsWaitedOut) {
  Corridors();
  NavMeshAgent* a = Agent("a", {0, 0, -4});
  ASSERT_TRUE(a->SetDestination({0, 0, 4}));
  Trip t = Walk(a, {0, 0, 4}, 20, [&](int frame) {
    if (frame == 30) Crate({0, 0, 0}, {2.4f, 1, 0.8f});  // half way to the gap
  });
  EXPECT_TRUE(t.arrived);
  EXPECT_GT(t.crossX, 8.f);
  Destroy(a->gameObject());

  // Both ways shut: it waits as near as it can get, and goes on once one opens.
  GameObject* second = Crate({9.25f, 0, 0}, {2.4f, 1, 0.8f});
  NavMeshAgent* b = Agent("b", {0, 0, -4});
  ASSERT_TRUE(b->SetDestination({0, 0, 4}));
  Frames(5 * 60);
  EXPECT_LT(Pos(b).z, -0.5f);
  EXPECT_TRUE(b->isPathPartial());
  EXPECT_LT(glm::length(b->velocity()), 0.05f);
  Destroy(second);
  t = Walk(b, {0, 0, 4}, 20);
  EXPECT_TRUE(t.arrived);
  EXPECT_GT(t.crossX, 8.f);
  EXPECT_FALSE(b->isPathPartial());
}

TEST_F(CarvingTest, HoleFollowsItsObjectItsTurnAndItsSwitch) {
  Floor(20, 20);
  ASSERT_TRUE(nav()->Bake());
  // A long thin bar turned 30 degrees: its hole lies along its own length, not the mirrored one.
  GameObject* bar = Crate({0, 0, 0}, {0.2f, 1, 6}, 30);
  nav()->FlushCarving();
  const glm::vec3 along = glm::angleAxis(glm::radians(30.f), glm::vec3(0, 1, 0)) * glm::vec3(0, 0, 2);
  const glm::vec3 mirrored = glm::angleAxis(glm::radians(-30.f), glm::vec3(0, 1, 0)) * glm::vec3(0, 0, 2);
  EXPECT_FALSE(OnMesh(along));
  EXPECT_TRUE(OnMesh(mirrored));

  // Moving: the old hole closes at once, the new one opens once it has been still for a moment.
  for (int i = 1; i <= 30; ++i) {
    bar->transform()->SetPosition({i * 0.2f, 0.5f, 0});
    Frames(1);
  }
  const glm::vec3 shift(6, 0, 0);
  EXPECT_TRUE(OnMesh(along));
  EXPECT_TRUE(OnMesh(along + shift));
  Frames(40);
  EXPECT_FALSE(OnMesh(along + shift));

  auto* obstacle = bar->GetComponent<NavMeshObstacle>();
  obstacle->SetEnabled(false);
  Frames(3);
  EXPECT_TRUE(OnMesh(along + shift));
  obstacle->SetEnabled(true);
  Frames(3);
  EXPECT_FALSE(OnMesh(along + shift));

  // A copy carves on its own; the original's hole goes with the original.
  GameObject* copy = Instantiate(bar, {-6, 0.5f, -4}, bar->transform()->rotation());
  Frames(3);
  const glm::vec3 copyAt(-6, 0, -4);
  EXPECT_FALSE(OnMesh(copyAt + along));
  Destroy(bar);
  Frames(3);
  EXPECT_TRUE(OnMesh(along + shift));
  EXPECT_FALSE(OnMesh(copyAt + along));
  copy->GetComponent<NavMeshObstacle>()->carving = false;
  Frames(3);
  EXPECT_TRUE(OnMesh(copyAt + along));
}

}  // namespace

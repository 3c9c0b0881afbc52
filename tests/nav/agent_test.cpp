/*
 * Drives agents over a small baked floor and checks where they end up, how they behave when
 * switched off, stopped or moved, and what the mesh's path and point queries answer. Most tests
 * call Room first, which builds and bakes the floor, then set a destination and step frames until
 * the agent arrives or settles. The last test instead lets a scene load do the baking.
 */
#include <cmath>

#include "NavFixture.h"

using namespace engine;
using navtest::NavTest;

namespace {

class AgentTest : public NavTest {
 protected:
  // A 20 x 20 floor split by a wall from x = -6 to 6 along z = 0.
  void Room() {
    Floor(20, 20);
    // The floor reaches x = -10 to 10, so a passage 4 wide stays open at each end of the wall.
    Wall({0, 0, 0}, {12, 2, 0.4f});
    ASSERT_TRUE(nav()->Bake());
  }
  // Frames until the agent stands still (or the time is up); returns the seconds taken.
  float Settle(NavMeshAgent* a, float maxSeconds) {
    // Counts standing frames in a row; a moving frame or a pending path sets it back to 0. More
    // than 30 are needed, so a short halt or the wait for a path is not taken for arrival. The
    // time returned includes that half second, and maxSeconds means it never settled.
    int still = 0;
    for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
      Frames(1);
      still = glm::length(a->velocity()) < 0.02f && !a->pathPending() ? still + 1 : 0;
      if (still > 30) return i / 60.f;
    }
    return maxSeconds;
  }
};

TEST_F(AgentTest, WalksAroundAWallToItsGoalFacingItsWay) {
  Room();
  NavMeshAgent* a = Agent("walker", {0, 0, -5});
  const glm::vec3 goal(0, 0, 5);
  ASSERT_TRUE(a->SetDestination(goal));
  bool faced = false;
  std::vector<float> remaining;  // once a second: the way left shrinks at walking pace
  for (int i = 0; i < 60 * 20 && Flat(Pos(a), goal) > 0.02f; ++i) {
    Frames(1);
    const glm::vec3 p = Pos(a);
    // Checked only while crossing the wall's line. The wall ends at |x| = 6, so 6.3 also asks for
    // some clearance from its corner.
    if (std::abs(p.z) < 0.5f) {
      ASSERT_GT(std::abs(p.x), 6.3f) << "through the wall at frame " << i;
    }
    const glm::vec3 v(a->velocity().x, 0, a->velocity().z);
    // Facing is judged only above 2 units a second, where the direction is clear; a dot product of
    // 0.95 allows about 18 degrees.
    if (glm::length(v) > 2.f) faced = faced || glm::dot(a->transform()->forward(), glm::normalize(v)) > 0.95f;
    if (i % 60 == 59 && !a->pathPending()) remaining.push_back(a->remainingDistance());
  }
  ASSERT_GE(remaining.size(), 4u);
  // The last sample is left out, since the agent may already be slowing down or have arrived by
  // then.
  for (std::size_t k = 1; k + 1 < remaining.size(); ++k) EXPECT_LT(remaining[k], remaining[k - 1] - 2.f) << k;
  EXPECT_LT(Flat(Pos(a), goal), 0.05f);
  EXPECT_NEAR(Pos(a).y, 0.f, 0.05f);
  EXPECT_TRUE(faced);
  EXPECT_LT(a->remainingDistance(), 0.05f);
  EXPECT_FALSE(a->isPathPartial());
}

TEST_F(AgentTest, DestinationOffTheMeshLeadsToTheNearestReachablePoint) {
  Room();
  // A closed pen: its inside is mesh, but no way leads there.
  Wall({7, 0, 4}, {4.2f, 2, 0.2f});
  Wall({7, 0, 8}, {4.2f, 2, 0.2f});
  Wall({5, 0, 6}, {0.2f, 2, 4.2f});
  Wall({9, 0, 6}, {0.2f, 2, 4.2f});
  // Room has baked once already; the pen's walls enter the mesh only with this second bake.
  ASSERT_TRUE(nav()->Bake());
  struct Case {
    const char* what;
    glm::vec3 target;
    float minDistance, maxDistance;  // from the target, where the agent ends
    bool partial;
  };
  // Distances follow from the mesh ending about 0.4 short of a wall or edge. Inside the wall: 0.2
  // half thickness + 0.4 = 0.6. Past the edge: from z = -30 to -9.6 is 20.4. The pen's outside
  // lies 2 + 0.1 + 0.4 = 2.5 from its middle, or about 3.54 at a corner. Only the pen gives a
  // partial path, because elsewhere the nearest mesh point can be reached.
  const Case cases[] = {
      {"inside the wall", {3, 0, 0}, 0.5f, 0.7f, false},
      {"past the edge of the floor", {0, 0, -30}, 20.3f, 20.5f, false},
      {"high above the floor", {-8, 6, -8}, 5.9f, 6.1f, false},
      {"inside the closed pen", {7, 0, 6}, 2.3f, 3.6f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavMeshAgent* a = Agent("walker", {-5, 0, -5});
    ASSERT_TRUE(a->SetDestination(c.target));
    EXPECT_LT(Settle(a, 20.f), 20.f);
    const float d = glm::distance(Pos(a), c.target);
    EXPECT_GE(d, c.minDistance);
    EXPECT_LE(d, c.maxDistance);
    EXPECT_EQ(a->isPathPartial(), c.partial);
    EXPECT_LT(a->remainingDistance(), 0.15f);
    // Removed before the next case, whose walker starts on the same spot.
    Destroy(a->gameObject());
    Frames(1);
  }
  NavMeshAgent* a = Agent("walker", {-5, 0, -5});
  // A target 20 units past the floor was still accepted above; one 490 past it is refused, as is a
  // NaN.
  EXPECT_FALSE(a->SetDestination({500, 0, 0}));
  EXPECT_FALSE(a->SetDestination({NAN, 0, 0}));
}

TEST_F(AgentTest, SwitchedOffItStaysAndComesBackWhereItStands) {
  Room();
  NavMeshAgent* a = Agent("walker", {-5, 0, -5});
  ASSERT_TRUE(a->SetDestination({5, 0, -5}));
  Frames(60);
  EXPECT_GT(Pos(a).x, -3.5f);

  a->SetEnabled(false);
  EXPECT_FALSE(a->isOnNavMesh());
  EXPECT_FALSE(a->SetDestination({0, 0, -8}));
  const glm::vec3 left = Pos(a);
  Frames(30);
  EXPECT_EQ(Pos(a), left);

  // Moved while off (a checkout pulls the customer to its counter), then back on.
  a->transform()->SetPosition({0, 0.7f, -8});
  a->SetEnabled(true);
  // Back on the mesh at once, before a frame has run. The old destination is dropped, so it needs
  // a new one.
  ASSERT_TRUE(a->isOnNavMesh());
  Frames(2);
  EXPECT_LT(glm::distance(Pos(a), glm::vec3(0, 0, -8)), 0.05f);
  EXPECT_FALSE(a->hasPath());
  ASSERT_TRUE(a->SetDestination({0, 0, -2}));
  EXPECT_TRUE(a->SetDestination({0, 0, -2}));  // again: free, keeps going
  Frames(30);
  EXPECT_GT(Pos(a).z, -7.5f);

  // Stopping keeps the path. The first 60 frames let it come to rest, and only the next 30 are
  // compared.
  a->isStopped = true;
  Frames(60);
  const glm::vec3 stopped = Pos(a);
  Frames(30);
  EXPECT_LT(glm::distance(Pos(a), stopped), 1e-3f);
  EXPECT_TRUE(a->hasPath());
  a->isStopped = false;

  // Moved by code while on: it carries on from there.
  a->transform()->SetPosition({-8, 0, -8});
  Frames(1);
  EXPECT_LT(Flat(Pos(a), {-8, 0, -8}), 0.1f);
  // No new SetDestination: the goal set before the move still holds.
  Settle(a, 10.f);
  EXPECT_LT(Flat(Pos(a), {0, 0, -2}), 0.05f);

  // Warp puts it on the mesh below the given point, from y = 1.5 to y = 0; with its object
  // inactive it refuses.
  EXPECT_TRUE(a->Warp({8, 1.5f, 8}));
  EXPECT_LT(glm::distance(Pos(a), glm::vec3(8, 0, 8)), 0.05f);
  a->gameObject()->SetActive(false);
  EXPECT_FALSE(a->Warp({0, 0, 0}));
}

TEST_F(AgentTest, PathQueryGoesAroundTheWallAndStopsShortOfAnUnreachableGoal) {
  std::vector<glm::vec3> corners;
  EXPECT_FALSE(nav()->FindPath({0, 0, -5}, {0, 0, 5}, glm::vec3(1.f), &corners)) << "nothing baked yet";
  Room();
  ASSERT_TRUE(nav()->FindPath({0, 0, -5}, {0, 0, 5}, glm::vec3(1.f), &corners));
  ASSERT_GE(corners.size(), 3u) << "a turn at the wall's end";
  EXPECT_LT(Flat(corners.front(), {0, 0, -5}), 0.05f);
  EXPECT_LT(Flat(corners.back(), {0, 0, 5}), 0.05f);
  // Start and goal are skipped; each turn between them must lie beyond the wall's end at |x| = 6.
  for (std::size_t i = 1; i + 1 < corners.size(); ++i) EXPECT_GT(std::abs(corners[i].x), 6.f) << i;
  // A goal inside the wall: the way ends at the mesh point nearest it.
  ASSERT_TRUE(nav()->FindPath({0, 0, -5}, {0, 0, -0.1f}, glm::vec3(1.f), &corners));
  EXPECT_LT(Flat(corners.back(), {0, 0, -0.6f}), 0.1f);
  EXPECT_FALSE(nav()->FindPath({0, 0, -5}, {40, 0, 0}, glm::vec3(1.f), &corners)) << "off the mesh";
  // A failed query also empties the list, so the corners of the query before it don't linger.
  EXPECT_TRUE(corners.empty());
  EXPECT_FALSE(nav()->FindPath({NAN, 0, 0}, {0, 0, 5}, glm::vec3(1.f), &corners));
}

TEST_F(AgentTest, SamplePositionFindsTheNearestPointOnTheMesh) {
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 5.f));  // nothing baked yet
  Room();
  struct Case {
    glm::vec3 from;
    float maxDistance;
    bool found;
    glm::vec3 at;
  };
  // The second point is 5 above the floor with a limit of 2, so height counts towards the
  // distance.
  const Case cases[] = {
      {{2, 1, 3}, 2.f, true, {2, 0, 3}},
      {{2, 5, 3}, 2.f, false, {}},
      {{0, 0, 0.1f}, 1.f, true, {0, 0, 0.6f}},  // beside the wall, on its own side
      {{30, 0, 0}, 1.f, false, {}},
      {{NAN, 0, 0}, 1.f, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from.x);
    ASSERT_EQ(NavMesh::SamplePosition(c.from, hit, c.maxDistance), c.found);
    EXPECT_EQ(hit.hit, c.found);
    if (!c.found) continue;
    EXPECT_LT(glm::distance(hit.position, c.at), 0.06f);
    // Measured from the point asked for, height included: (2, 1, 3) over the floor gives about 1.
    EXPECT_NEAR(hit.distance, glm::distance(c.from, hit.position), 1e-5f);
  }
}

}  // namespace

namespace {

TEST_F(AgentTest, BakesWhenASceneLoadsAndStartsOverWithTheNext) {
  // The builder runs on each load of scene 3 and never calls Bake itself; the load has to do it
  // once the objects exist.
  scene->RegisterScene(3, "play", [&](Scene&) {
    Floor(20, 20);
    Wall({0, 0, 0}, {12, 2, 0.4f});
    Agent("walker", {0, 0, -5});
  });
  scene->RegisterScene(2, "menu", [](Scene&) {});
  // The second round shows that a mesh and agent can be set up again after the empty menu scene
  // has cleared both.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    scene->LoadSceneNow(3);
    ASSERT_TRUE(nav()->hasMesh());
    NavMeshAgent* a = scene->FindObjectOfType<NavMeshAgent>();
    ASSERT_TRUE(a && a->isOnNavMesh());
    ASSERT_TRUE(a->SetDestination({0, 0, 5}));
    Frames(60);
    EXPECT_GT(glm::length(a->velocity()), 1.f);
    scene->LoadSceneNow(2);
    EXPECT_FALSE(nav()->hasMesh());
    EXPECT_EQ(nav()->agentCount(), 0u);
  }
}

}  // namespace

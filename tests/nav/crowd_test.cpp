/*
 * Builds a shop floor with shelves and carving obstacles, then sends a crowd of agents between
 * random walkable spots, handing each a new destination once it arrives. The helpers build on one
 * another in order: the mesh is baked before spots can be sampled from it, and spots place both
 * boxes and agents. One test measures over two simulated minutes how often agents arrive and how
 * long they go without arriving; the other repeats a run from the same seed and compares final
 * positions.
 */
#include <algorithm>
#include <cmath>

#include "NavFixture.h"

using namespace engine;
using navtest::NavTest;

namespace {

class CrowdTest : public NavTest {
 protected:
  // A shop-sized floor with rows of fixed shelves and a few delivery boxes dropped among them.
  void Shop() {
    Floor(24, 24);
    for (float z : {-6.f, 0.f, 6.f})
      for (float x : {-6.f, 6.f}) Wall({x, 0, z}, {6, 2, 1});
    ASSERT_TRUE(nav()->Bake());
    for (int i = 0; i < 4; ++i) {
      GameObject* box = scene->CreateGameObject("box");
      // The x and z come from two separate spots. Braces evaluate them left to right, which keeps
      // the random draws in a fixed order.
      box->transform()->SetPosition({RandomSpot().x, 1.3f, RandomSpot().z});
      box->AddComponent<BoxCollider>()->size = glm::vec3(0.6f);
      box->AddComponent<Rigidbody>();
      auto* o = box->AddComponent<NavMeshObstacle>();
      o->size = glm::vec3(0.6f);
      o->carving = true;
    }
  }
  glm::vec3 RandomSpot() {
    for (;;) {
      NavMeshHit hit;
      const glm::vec3 p(Random::Range(-11.f, 11.f), 0.f, Random::Range(-11.f, 11.f));
      if (NavMesh::SamplePosition(p, hit, 1.f)) return hit.position;
    }
  }
  std::vector<NavMeshAgent*> Crowd(int n) {
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < n; ++i) {
      NavMeshAgent* a = Agent("customer" + std::to_string(i), RandomSpot());
      a->speed = Random::Range(2.f, 3.5f);
      a->SetDestination(RandomSpot());
      agents.push_back(a);
    }
    return agents;
  }
  static bool Arrived(const NavMeshAgent* a) { return !a->pathPending() && a->remainingDistance() <= 0.3f; }
};

TEST_F(CrowdTest, FiftyAgentsWithRandomDestinationsAllKeepArriving) {
  Shop();
  std::vector<NavMeshAgent*> agents = Crowd(50);
  std::vector<int> arrivals(agents.size(), 0);
  std::vector<float> since(agents.size(), 0.f), longest(agents.size(), 0.f);
  for (int frame = 0; frame < 120 * 60; ++frame) {
    Frames(1);
    for (std::size_t i = 0; i < agents.size(); ++i) {
      since[i] += 1.f / 60;
      // Updated before the arrival check, so a wait still open when the run ends counts too.
      longest[i] = std::max(longest[i], since[i]);
      if (!Arrived(agents[i])) continue;
      ++arrivals[i];
      since[i] = 0.f;
      ASSERT_TRUE(agents[i]->SetDestination(RandomSpot()));
    }
  }
  // A trip across the shop takes a few seconds; nobody may hang about for long.
  for (std::size_t i = 0; i < agents.size(); ++i) {
    EXPECT_GE(arrivals[i], 5) << agents[i]->name();
    EXPECT_LT(longest[i], 30.f) << agents[i]->name();
  }
}

TEST_F(CrowdTest, SameSeedSameRun) {
  auto run = [&](uint64_t seed) {
    // The old scene goes first, and the seed is set before Shop, which already draws random
    // numbers.
    scene.reset();
    Time::Reset();
    Random::InitState(seed);
    scene = std::make_unique<Scene>();
    Shop();
    std::vector<NavMeshAgent*> agents = Crowd(30);
    std::vector<glm::vec3> trace;
    for (int frame = 0; frame < 20 * 60; ++frame) {
      Frames(1);
      for (NavMeshAgent* a : agents)
        if (Arrived(a)) a->SetDestination(RandomSpot());
    }
    scene->ForEachObject([&](GameObject* g) { trace.push_back(g->transform()->position()); });
    return trace;
  };
  const std::vector<glm::vec3> first = run(7);
  const std::vector<glm::vec3> second = run(7);
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;  // bit for bit
  // A trace that ignored the seed would pass the comparison above but fail here.
  EXPECT_NE(run(8), first);
}

}  // namespace

// Per-frame cost of the crowd: NavMeshWorld::Update against dtCrowd::update on the same mesh. Both
// step the crowd at 30 Hz (every other 60 Hz frame), as the engine does.
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/BoxCollider.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.f / 60;
// Two frames long: the raw crowd is stepped on every second frame only, and so covers the same
// time as the engine's.
constexpr float kTick = 1.f / 30;

// A 30 m square floor with twelve blocks on it, baked into the mesh that both crowds walk on. It
// owns the scene, so it must outlive both.
struct Floorplan {
  Scene scene;
  NavMeshWorld* nav = nullptr;
  std::vector<glm::vec3> spots;  // walkable points, drawn once

  Floorplan() {
    Time::Reset();
    Random::InitState(3);
    // The top face lies at y = -0.25 + 0.25 = 0, the height at which points are sampled below.
    // Only the floor is marked walkable.
    Solid({0, -0.25f, 0}, {30, 0.5f, 30})->walkable = true;
    for (float z : {-9.f, -3.f, 3.f, 9.f})
      for (float x : {-8.f, 0.f, 8.f}) Solid({x, 1, z}, {5, 2, 1});
    nav = scene.GetSystem<NavMeshWorld>();
    // Baking needs all the solids in place, and both the sampling and the agents need the baked
    // mesh.
    nav->Bake();
    // Draws until 4,096 points have landed on the mesh. A point may be shifted by up to 1 m to
    // reach it; one with no mesh that near is dropped and drawn again.
    while (spots.size() < 4096) {
      NavMeshHit hit;
      if (NavMesh::SamplePosition({Random::Range(-14.f, 14.f), 0.f, Random::Range(-14.f, 14.f)}, hit, 1.f))
        spots.push_back(hit.position);
    }
  }
  NavMeshSource* Solid(glm::vec3 pos, glm::vec3 size) {
    GameObject* g = scene.CreateGameObject("solid");
    g->transform()->SetPosition(pos);
    g->AddComponent<BoxCollider>()->size = size;
    return g->AddComponent<NavMeshSource>();
  }
  // The k-th destination of agent i; the same sequence for both crowds.
  glm::vec3 Goal(int i, int k) const { return spots[static_cast<std::size_t>(i * 7919 + k * 104729 + 17) % spots.size()]; }
};

// The same settings the engine gives an agent of default quality.
dtCrowdAgentParams RawParams(float speed) {
  // Zeroed first, so the fields not set below hold no stray values.
  dtCrowdAgentParams p{};
  p.radius = 0.4f;
  p.height = 1.8f;
  p.maxAcceleration = 8.f;
  p.maxSpeed = speed;
  // Both ranges grow with the radius: 0.4 * 6 = 2.4 m here and 0.4 * 30 = 12 m for the next.
  p.collisionQueryRange = p.radius * 6.f;
  p.pathOptimizationRange = p.radius * 30.f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION |
                  DT_CROWD_OBSTACLE_AVOIDANCE;
  p.obstacleAvoidanceType = 0;
  p.separationWeight = 2.f;
  return p;
}

void BM_Crowd(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Floorplan plan;
  std::vector<NavMeshAgent*> agents;
  // Number of the goal each agent is heading for. Goal 0 is its start and goal 1 its first
  // destination, so counting begins at 1.
  std::vector<int> legs(static_cast<std::size_t>(n), 1), rawLegs(static_cast<std::size_t>(n), 1);
  for (int i = 0; i < n; ++i) {
    GameObject* g = plan.scene.CreateGameObject("agent");
    // Agent 1, for instance, starts at spots[(7919 + 17) % 4096] = spots[3840].
    g->transform()->SetPosition(plan.Goal(i, 0));
    auto* a = g->AddComponent<NavMeshAgent>();
    // Seven speeds from 2 to 3.5 m/s; i = 3 gives 2 + 1.5 * 3 / 6 = 2.75.
    a->speed = 2.f + 1.5f * static_cast<float>(i % 7) / 6.f;
    a->SetDestination(plan.Goal(i, 1));
    agents.push_back(a);
  }

  dtCrowd* raw = dtAllocCrowd();
  raw->init(n * 2, 0.5f, plan.nav->navMesh());
  // Changes a copy of preset 0 and writes it back; obstacleAvoidanceType 0 in RawParams selects
  // this preset.
  dtObstacleAvoidanceParams oa = *raw->getObstacleAvoidanceParams(0);
  oa.velBias = 0.5f;
  oa.adaptiveDivs = 5;
  oa.adaptiveRings = 2;
  oa.adaptiveDepth = 1;
  raw->setObstacleAvoidanceParams(0, &oa);
  const dtNavMeshQuery* q = raw->getNavMeshQuery();
  const float ext[3] = {2, 4, 2};
  std::vector<int> ids;
  std::vector<glm::vec3> rawTargets(static_cast<std::size_t>(n));
  // Detour wants a polygon with the target, so the goal is first snapped to the mesh. The snapped
  // point is kept because arrival is measured against it.
  auto request = [&](int i, glm::vec3 goal) {
    dtPolyRef ref = 0;
    float p[3];
    const float c[3] = {goal.x, goal.y, goal.z};
    q->findNearestPoly(c, ext, raw->getFilter(0), &ref, p);
    raw->requestMoveTarget(ids[static_cast<std::size_t>(i)], ref, p);
    rawTargets[static_cast<std::size_t>(i)] = glm::vec3(p[0], p[1], p[2]);
  };
  for (int i = 0; i < n; ++i) {
    const glm::vec3 s = plan.Goal(i, 0);
    const float pos[3] = {s.x, s.y, s.z};
    const dtCrowdAgentParams params = RawParams(agents[static_cast<std::size_t>(i)]->speed);
    // The id must be stored before request, which looks it up.
    ids.push_back(raw->addAgent(pos, &params));
    request(i, plan.Goal(i, 1));
  }
  std::vector<float> positions(static_cast<std::size_t>(n) * 3);

  // Sends every agent within 0.3 m of its target on to the next goal. The crowds keep separate
  // counts, since the same agent may arrive at different times in each. Agents whose path or
  // target is not ready yet are left alone.
  auto retarget = [&] {
    for (int i = 0; i < n; ++i) {
      NavMeshAgent* a = agents[static_cast<std::size_t>(i)];
      if (!a->pathPending() && a->remainingDistance() <= 0.3f) a->SetDestination(plan.Goal(i, ++legs[static_cast<std::size_t>(i)]));
      const dtCrowdAgent* ag = raw->getAgent(ids[static_cast<std::size_t>(i)]);
      const glm::vec3 p(ag->npos[0], ag->npos[1], ag->npos[2]);
      if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && glm::distance(p, rawTargets[static_cast<std::size_t>(i)]) <= 0.3f)
        request(i, plan.Goal(i, ++rawLegs[static_cast<std::size_t>(i)]));
    }
  };
  // Past the first burst of path searches.
  int frame = 0;
  // 120 frames are 2 s, and the raw crowd's 60 ticks of 1/30 s add up to the same.
  for (; frame < 120; ++frame) {
    plan.nav->Update(kFrame);
    if (frame % 2 == 1) raw->update(kTick, nullptr);
    retarget();
  }

  PairTimer timer;
  for (auto _ : state) {
    timer.Engine([&] { plan.nav->Update(kFrame); });
    timer.Library([&] {
      // `frame` comes in as 120 and is raised before the test, so the first timed iteration (121)
      // steps the raw crowd and the next does not.
      if (++frame % 2 == 1) raw->update(kTick, nullptr);
      // The raw side's share of "moving the transforms": reading every position out.
      for (int i = 0; i < n; ++i) {
        const float* p = raw->getAgent(ids[static_cast<std::size_t>(i)])->npos;
        std::copy(p, p + 3, positions.begin() + i * 3);
      }
      benchmark::DoNotOptimize(positions.data());
    });
    state.SetIterationTime(timer.lastEngineSeconds());
    // Outside both timers: issuing new goals is charged to neither side.
    retarget();
  }
  timer.Report(state);
  // The raw crowd refers to the mesh in `plan`, so it is freed while `plan` is still alive.
  dtFreeCrowd(raw);
}

}  // namespace

BENCHMARK(BM_Crowd)->Arg(25)->Arg(100)->Arg(400)->UseManualTime()->Unit(benchmark::kMicrosecond);

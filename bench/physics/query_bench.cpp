// 10,000 ray casts through a shop: Physics::Raycast against btCollisionWorld::rayTest on the same world.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "BenchSupport.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace engine;

constexpr int kRays = 10000;
constexpr float kReach = 8.f;

// Adds one box collider centred on pos, with size as its full edge lengths.
void Box(Scene& scene, glm::vec3 pos, glm::vec3 size, int layer, bool trigger = false) {
  GameObject* g = scene.CreateGameObject("box");
  g->layer = layer;
  g->transform()->SetPosition(pos);
  auto* c = g->AddComponent<BoxCollider>();
  c->size = size;
  c->isTrigger = trigger;
}

void BM_Raycasts(benchmark::State& state) {
  Time::Reset();
  Random::InitState(5);
  Scene scene;
  Box(scene, {0, -0.25f, 0}, {30, 0.5f, 30}, 0);
  // The two signs give a pair of walls on each axis, 15 m from the centre, closing the floor in.
  for (float s : {-1.f, 1.f}) {
    Box(scene, {15 * s, 1.5f, 0}, {0.2f, 3, 30}, 0);
    Box(scene, {0, 1.5f, 15 * s}, {30, 3, 0.2f}, 0);
  }
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col) {
      const glm::vec3 at(-8.f + col * 8.f, 1, -9.f + row * 6.f);
      Box(scene, at, {5, 2, 1}, 11);
      // Three trigger strips at heights 0.4, 1.0 and 1.6 m. Each spans 0.45 to 0.65 m from the
      // block's centre, so it stands 0.15 m out of the face at 0.5 m.
      for (int k = 0; k < 3; ++k) Box(scene, at + glm::vec3(0, -0.6f + k * 0.6f, 0.55f), {4.8f, 0.3f, 0.2f}, 0, true);
    }
  for (int i = 0; i < 60; ++i)
    Box(scene, {Random::Range(-13.f, 13.f), 0.3f, Random::Range(-13.f, 13.f)}, glm::vec3(0.6f), 6);
  for (int i = 0; i < 4; ++i) Box(scene, {-12.f + i * 8, 1, 13}, {2, 2, 1}, 15, true);
  PhysicsWorld* world = scene.GetSystem<PhysicsWorld>();
  // One step with all the colliders in place, before any ray is cast.
  scene.Frame(0.02);

  std::vector<glm::vec3> from(kRays), dir(kRays);
  // All rays are drawn before timing, so both sides cast the same ones and the random draws cost
  // neither anything. Unit directions make kReach a length in metres.
  for (int i = 0; i < kRays; ++i) {
    from[static_cast<std::size_t>(i)] = {Random::Range(-13.f, 13.f), 1.6f, Random::Range(-13.f, 13.f)};
    dir[static_cast<std::size_t>(i)] =
        glm::normalize(glm::vec3(Random::Range(-1.f, 1.f), Random::Range(-0.6f, 0.1f), Random::Range(-1.f, 1.f)));
  }
  // The boxes are on layers 0, 6, 11 and 15, so this mask hides none of them.
  const int mask = ~Physics::LayerBit(2);  // a layer the scene skips, as the held-box ray does
  btCollisionWorld* bullet = world->bullet();

  PairTimer timer;
  for (auto _ : state) {
    float sum = 0;
    timer.Engine([&] {
      RaycastHit hit;
      for (int i = 0; i < kRays; ++i)
        if (Physics::Raycast(from[static_cast<std::size_t>(i)], dir[static_cast<std::size_t>(i)], hit, kReach, mask))
          sum += hit.distance;
    });
    timer.Library([&] {
      for (int i = 0; i < kRays; ++i) {
        // Bullet takes two end points instead of a direction and a length, and reports a hit as a
        // fraction of the way: 0.25 means 0.25 * 8 = 2 m.
        const glm::vec3 a = from[static_cast<std::size_t>(i)], b = a + dir[static_cast<std::size_t>(i)] * kReach;
        const btVector3 f(a.x, a.y, a.z), t(b.x, b.y, b.z);
        btCollisionWorld::ClosestRayResultCallback cb(f, t);
        bullet->rayTest(f, t, cb);
        if (cb.hasHit()) sum += cb.m_closestHitFraction * kReach;
      }
    });
    // Both sides add their hit distances to sum; using it here keeps the compiler from dropping
    // the casts.
    benchmark::DoNotOptimize(sum);
    state.SetIterationTime(timer.lastEngineSeconds());
  }
  timer.Report(state);
}

}  // namespace

// A reported time covers the whole batch: 5,000 us would be 0.5 us a ray.
BENCHMARK(BM_Raycasts)->UseManualTime()->Unit(benchmark::kMicrosecond);

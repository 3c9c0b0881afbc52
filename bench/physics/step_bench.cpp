// One physics step with 200 boxes resting on the floor: PhysicsWorld::FixedStep against a Bullet
// world of the same bodies stepped directly (with the same pose read-back).
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;

constexpr float kStep = 0.02f;
constexpr float kSize = 0.5f;

// Two layers of 10 x 10 boxes.
glm::vec3 Slot(int i) { return {-5.f + (i % 10) * 1.1f, kSize * 0.5f + (i / 100) * kSize, -5.f + (i / 10 % 10) * 1.1f}; }

// Members are built in this order and destroyed in reverse. The dispatcher takes config's address
// and the world takes the four objects above it, so keep those declared before their users.
struct RawWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  // Bullet boxes take half extents, so this is the same 40 x 0.5 x 40 floor that the engine scene
  // gets.
  btBoxShape floorShape{btVector3(20, 0.25f, 20)};
  btBoxShape boxShape{btVector3(kSize, kSize, kSize) * 0.5f};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btTransform> poses;

  RawWorld() {
    world.setForceUpdateAllAabbs(false);
    // Set before any body is added, because addRigidBody gives each dynamic body the world's
    // gravity.
    world.setGravity(btVector3(0, -9.81f, 0));
    Add(&floorShape, 0, btVector3(0, -0.25f, 0));
    for (int i = 0; i < 200; ++i) {
      const glm::vec3 p = Slot(i);
      Add(&boxShape, 1, btVector3(p.x, p.y, p.z));
    }
    poses.resize(bodies.size());
  }
  void Add(btCollisionShape* shape, float mass, const btVector3& at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    // With no motion state, Bullet takes the starting pose from m_startWorldTransform, filled in
    // below.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_friction = 0.6f;
    info.m_linearSleepingThreshold = 0.15f;
    info.m_angularSleepingThreshold = 0.2f;
    info.m_startWorldTransform.setOrigin(at);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
  }
  void Step() {
    // Zero substeps makes Bullet advance by exactly one step of the given length, without
    // accumulating time, to match one FixedStep call.
    world.stepSimulation(kStep, 0, kStep);
    for (std::size_t i = 0; i < bodies.size(); ++i)
      if (bodies[i]->isActive() && !bodies[i]->isStaticObject()) poses[i] = bodies[i]->getWorldTransform();
  }
  // bodies is declared after world and so is freed first; removing each body here keeps the world
  // from being destroyed with dangling pointers.
  ~RawWorld() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
};

template <bool kAwake>
void BM_RestingBoxes(benchmark::State& state) {
  Time::Reset();
  Scene scene;
  GameObject* floor = scene.CreateGameObject("floor");
  floor->transform()->SetPosition({0, -0.25f, 0});
  floor->AddComponent<BoxCollider>()->size = {40, 0.5f, 40};
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 200; ++i) {
    GameObject* g = scene.CreateGameObject("box");
    // Box 137 is column 7, row 3, layer 1: x = -5 + 7.7 = 2.7, y = 0.25 + 0.5 = 0.75, z = -5 + 3.3
    // = -1.7.
    g->transform()->SetPosition(Slot(i));
    g->AddComponent<BoxCollider>()->size = glm::vec3(kSize);
    bodies.push_back(g->AddComponent<Rigidbody>());
  }
  PhysicsWorld* world = scene.GetSystem<PhysicsWorld>();
  RawWorld raw;
  // 300 steps of 0.02 s give both worlds the same 6 simulated seconds to settle before timing.
  for (int i = 0; i < 300; ++i) {
    world->FixedStep(kStep);
    raw.Step();
  }
  // Counted during the measured steps, so the figure says what was measured: a case meant to be
  // asleep that woke up shows it.
  double asleep = 0, rawAsleep = 0;

  PairTimer timer;
  for (auto _ : state) {
    // Done again every iteration, since resting bodies would fall asleep again, and outside both
    // timers so waking is not measured.
    if (kAwake) {
      for (Rigidbody* rb : bodies) rb->WakeUp();
      for (auto& b : raw.bodies) b->activate(true);
    }
    timer.Engine([&] { world->FixedStep(kStep); });
    timer.Library([&] { raw.Step(); });
    // Only the engine's step becomes the benchmark's time; this relies on UseManualTime at
    // registration.
    state.SetIterationTime(timer.lastEngineSeconds());
    for (Rigidbody* rb : bodies) asleep += rb->IsSleeping() ? 1 : 0;
    // The condition groups as (static or active) ? 0 : 1, so the floor is never counted as asleep.
    for (auto& b : raw.bodies) rawAsleep += b->isStaticObject() || b->isActive() ? 0 : 1;
  }
  timer.Report(state);
  state.counters["asleep"] = asleep / double(state.iterations());
  state.counters["raw_asleep"] = rawAsleep / double(state.iterations());
}

}  // namespace

// Resting and asleep, as boxes lie in the shop; and kept awake, the worst case right after they land.
BENCHMARK(BM_RestingBoxes<false>)->Name("BM_Step200RestingBoxes")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RestingBoxes<true>)->Name("BM_Step200AwakeBoxes")->UseManualTime()->Unit(benchmark::kMicrosecond);

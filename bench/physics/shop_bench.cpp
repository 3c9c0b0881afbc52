// A whole frame of a busy shop: 100 customers walking the mesh with their body volumes, delivery
// boxes at rest that carve the mesh, shelf-row triggers, and the player walking and casting its
// targeting ray. The target is under 0.5 ms a frame.
#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;

std::vector<glm::vec3>* g_spots = nullptr;

// Walks to one spot after another, setting its destination every physics step as customers do.
// Its route follows from its own number, so every case walks the same routes whatever ran before.
class Shopper : public Behaviour {
  TOVI_COMPONENT(Shopper)
 public:
  int index = 0;
  int leg = 0;
  void FixedUpdate() override {
    auto* agent = GetComponent<NavMeshAgent>();
    if (!agent->pathPending() && agent->remainingDistance() <= 0.3f) ++leg;
    agent->SetDestination((*g_spots)[static_cast<std::size_t>(index * 31 + leg * 977) % g_spots->size()]);
  }
};

// Walks in a circle and looks where it goes, casting the targeting ray every frame.
class Player : public Behaviour {
  TOVI_COMPONENT(Player)
 public:
  float angle = 0;
  int hits = 0;
  void FixedUpdate() override {
    auto* cc = GetComponent<CharacterController>();
    angle += 0.01f;
    cc->Move(glm::vec3(std::cos(angle), 0, std::sin(angle)) * 7.f * Time::deltaTime);
    if (!cc->isGrounded()) cc->Move(Physics::gravity * Time::deltaTime);
  }
  void Update() override {
    RaycastHit hit;
    const glm::vec3 eye = transform()->position() + glm::vec3(0, 0.6f, 0);
    if (Physics::Raycast(eye, glm::vec3(-std::sin(angle), -0.3f, std::cos(angle)), hit, 8.f)) ++hits;
  }
};

GameObject* Solid(Scene& s, glm::vec3 pos, glm::vec3 size, bool walkable = false) {
  GameObject* g = s.CreateGameObject("solid");
  g->transform()->SetPosition(pos);
  g->AddComponent<BoxCollider>()->size = size;
  g->AddComponent<NavMeshSource>()->walkable = walkable;
  return g;
}

void BM_ShopFrame(benchmark::State& state) {
  const int customers = static_cast<int>(state.range(0));
  Time::Reset();
  Random::InitState(11);
  Physics::gravity = {0.f, -9.81f, 0.f};
  Scene scene;
  Solid(scene, {0, -0.25f, 0}, {30, 0.5f, 30}, true);
  for (float s : {-1.f, 1.f}) {
    Solid(scene, {15 * s, 1.5f, 0}, {0.2f, 3, 30});
    Solid(scene, {0, 1.5f, 15 * s}, {30, 3, 0.2f});
  }
  for (float z : {-9.f, -3.f, 3.f, 9.f})
    for (float x : {-8.f, 0.f, 8.f}) {
      Solid(scene, {x, 1, z}, {5, 2, 1})->layer = 11;
      for (int k = 0; k < 3; ++k) {
        GameObject* row = scene.CreateGameObject("row");
        row->transform()->SetPosition({x, 0.4f + k * 0.6f, z + 0.6f});
        auto* c = row->AddComponent<BoxCollider>();
        c->size = {4.8f, 0.3f, 0.3f};
        c->isTrigger = true;
      }
    }
  NavMeshWorld* nav = scene.GetSystem<NavMeshWorld>();
  nav->Bake();
  std::vector<glm::vec3> spots;
  while (spots.size() < 2048) {
    NavMeshHit hit;
    if (NavMesh::SamplePosition({Random::Range(-14.f, 14.f), 0.f, Random::Range(-14.f, 14.f)}, hit, 1.f))
      spots.push_back(hit.position);
  }
  g_spots = &spots;
  for (int i = 0; i < 40; ++i) {
    GameObject* box = scene.CreateGameObject("Interactive Box");
    box->layer = 6;
    box->transform()->SetPosition(spots[static_cast<std::size_t>(i * 13)] + glm::vec3(0, 1.3f, 0));
    box->AddComponent<BoxCollider>()->size = glm::vec3(0.6f);
    box->AddComponent<Rigidbody>();
    auto* o = box->AddComponent<NavMeshObstacle>();
    o->size = glm::vec3(0.6f);
    o->carving = true;
  }
  for (int i = 0; i < customers; ++i) {
    GameObject* c = scene.CreateGameObject("customer");
    c->transform()->SetPosition(spots[static_cast<std::size_t>(i * 7 + 5)]);
    auto* body = c->AddComponent<CapsuleCollider>();
    body->radius = 0.35f;
    body->height = 1.8f;
    body->center = {0, 0.9f, 0};
    c->AddComponent<NavMeshAgent>()->speed = Random::Range(2.f, 3.5f);
    c->AddComponent<Shopper>()->index = i;
  }
  GameObject* player = scene.CreateGameObject("player");
  player->transform()->SetPosition({0, 1.1f, -12});
  player->AddComponent<CharacterController>();
  player->AddComponent<Player>();

  for (int i = 0; i < 180; ++i) scene.Frame(1.0 / 60);  // boxes land and carve, customers spread out
  std::vector<double> us;
  us.reserve(1 << 16);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    scene.Frame(1.0 / 60);
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  g_spots = nullptr;
  double sum = 0;
  for (double u : us) sum += u;
  std::sort(us.begin(), us.end());
  const double mean = sum / double(us.size());
  state.counters["mean_us"] = mean;
  state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
  if (customers > 0) state.counters["us_per_customer"] = mean / customers;
}

}  // namespace

BENCHMARK(BM_ShopFrame)->ArgName("customers")->Arg(0)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

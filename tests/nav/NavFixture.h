/*
 * Gives each navigation test a fresh scene with reset time, a fixed random seed and fixed gravity,
 * plus helpers that fill it. Floor, Wall and Solid create the geometry to be baked, so a test
 * places them before it calls nav()->Bake(); Crate adds a box that carves the mesh instead.
 * Nothing moves until Frames steps the scene.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace navtest {

class NavTest : public ::testing::Test {
 protected:
  // Time, random state and gravity are shared by the whole program, so they are set again before
  // the scene is built; otherwise one test's values would reach the next.
  void SetUp() override {
    engine::Time::Reset();
    engine::Random::InitState(1);
    engine::Physics::gravity = {0.f, -9.81f, 0.f};
    scene = std::make_unique<engine::Scene>();
  }
  void TearDown() override { scene.reset(); }

  void Frames(int n) {
    // A fixed step: Frames(60) is one simulated second, however fast the machine runs.
    for (int i = 0; i < n; ++i) scene->Frame(1.0 / 60);
  }
  engine::NavMeshWorld* nav() { return scene->GetSystem<engine::NavMeshWorld>(); }

  // Baked geometry: a walkable floor (top at y = 0) and blocking walls standing on it.
  engine::GameObject* Floor(float sizeX, float sizeZ) {
    // Half the thickness of 0.5 below zero puts the top at y = 0.
    engine::GameObject* g = Solid("floor", {0, -0.25f, 0}, {sizeX, 0.5f, sizeZ});
    g->GetComponent<engine::NavMeshSource>()->walkable = true;
    return g;
  }
  engine::GameObject* Wall(glm::vec3 center, glm::vec3 size) {
    // center.y is ignored: a wall 2 high gets its middle at y = 1 and so stands on the floor.
    return Solid("wall", {center.x, size.y * 0.5f, center.z}, size);
  }
  engine::GameObject* Solid(const std::string& name, glm::vec3 pos, glm::vec3 size) {
    engine::GameObject* g = scene->CreateGameObject(name);
    g->transform()->SetPosition(pos);
    g->AddComponent<engine::BoxCollider>()->size = size;
    g->AddComponent<engine::NavMeshSource>();
    return g;
  }
  engine::NavMeshAgent* Agent(const std::string& name, glm::vec3 pos) {
    engine::GameObject* g = scene->CreateGameObject(name);
    g->transform()->SetPosition(pos);
    return g->AddComponent<engine::NavMeshAgent>();
  }
  // A box that carves the mesh, standing on the floor.
  engine::GameObject* Crate(glm::vec3 pos, glm::vec3 size, float yawDeg = 0.f) {
    engine::GameObject* g = scene->CreateGameObject("crate");
    g->transform()->SetPositionAndRotation({pos.x, size.y * 0.5f, pos.z},
                                           glm::angleAxis(glm::radians(yawDeg), glm::vec3(0, 1, 0)));
    g->AddComponent<engine::BoxCollider>()->size = size;
    auto* o = g->AddComponent<engine::NavMeshObstacle>();
    // The obstacle has a size of its own, kept equal to the collider's so that the hole fits the
    // solid box.
    o->size = size;
    o->carving = true;
    return g;
  }
  static glm::vec3 Pos(engine::Component* c) { return c->transform()->position(); }
  // Height is left out, so a goal counts as reached even if the agent's y is slightly off.
  static float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

  std::unique_ptr<engine::Scene> scene;
};

}  // namespace navtest

/*
 * Gives each physics test a fresh scene under the same starting conditions: time reset, random
 * seed 1 and default gravity, all set before the scene is created because they live outside it.
 * Tests then place volumes with Box and advance the simulation through Frames or Seconds.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace phystest {

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    engine::Random::InitState(1);
    engine::Physics::gravity = {0.f, -9.81f, 0.f};
    scene = std::make_unique<engine::Scene>();
  }
  void TearDown() override { scene.reset(); }

  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) scene->Frame(dt);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

  engine::GameObject* Box(const std::string& name, glm::vec3 pos, glm::vec3 size, int layer = 0,
                          bool trigger = false) {
    engine::GameObject* g = scene->CreateGameObject(name);
    g->layer = layer;
    g->transform()->SetPosition(pos);
    auto* c = g->AddComponent<engine::BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return g;
  }
  // The centre lies half the thickness below zero, so the top surface is at y = 0.
  engine::GameObject* Floor() { return Box("floor", {0, -0.5f, 0}, {40, 1, 40}); }

  std::unique_ptr<engine::Scene> scene;
};

}  // namespace phystest

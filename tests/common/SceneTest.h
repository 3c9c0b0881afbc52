#pragma once
// A fresh scene, clock and random source for every test, driven in fixed frames.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace tovitest {

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    engine::Random::InitState(1);
    scene = std::make_unique<engine::Scene>();
  }
  void TearDown() override { scene.reset(); }
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) scene->Frame(dt);
  }
  void Seconds(double s, double dt = 1.0 / 60) { Frames(static_cast<int>(s / dt + 0.5), dt); }
  engine::Transform* Make(const char* name, engine::Transform* parent = nullptr) {
    return scene->CreateGameObject(name, parent)->transform();
  }
  std::unique_ptr<engine::Scene> scene;
};

}  // namespace tovitest

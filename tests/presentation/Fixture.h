#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace presentation {

// A fresh scene and clock for every test; frames of a fixed step.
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

inline void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace presentation

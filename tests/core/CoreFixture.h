#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace coretest {

// A fresh scene and clock for every test.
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
  std::unique_ptr<engine::Scene> scene;
};

}  // namespace coretest

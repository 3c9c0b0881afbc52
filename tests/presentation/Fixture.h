#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/settings/GameSounds.h"
#include "tests/common/SceneTest.h"

// The clips these tests play are the game's own, defined in its clip bank before any test runs.
using game::kClipNames;
inline const bool kGameSoundsDefined = (game::DefineGameSounds(), true);

namespace presentation {

using SceneTest = tovitest::SceneTest;

inline void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace presentation

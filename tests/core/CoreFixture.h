#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "tests/common/SceneTest.h"

namespace coretest {

using SceneTest = tovitest::SceneTest;

}  // namespace coretest

#pragma once
// What the automation server's verbs share: reading a request's arguments, the figures replies
// carry, and the reference canvas scripts aim in.
#include <cstddef>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "app/Automation.h"

namespace app::automation {

constexpr std::size_t kMaxLine = 1 << 20;

// Between window pixels and pixels of the reference canvas scripts aim in.
glm::vec2 ToWindow(glm::vec2 canvas);
glm::vec2 ToCanvas(glm::vec2 window);
// Hundredths of a pixel are plenty to aim with, and keep the figures readable.
Json Point(glm::vec2 p);
Json Vec(const glm::vec3& v);

// An [x, y] of finite numbers.
bool ReadVec2(const Json& j, glm::vec2* out);
bool ReadVec3(const Json& j, glm::vec3* out);
// A whole number of a request within [lo, hi], read without wrapping (an unsigned JSON number
// past the range of long long is out of range too).
std::optional<long long> WholeArg(const Json& v, long long lo, long long hi);
// A number that stays finite as a float: anything past the float range would turn a field or a
// transform into infinity.
bool FitsFloat(const Json& v);

Json Error(const Json& id, const std::string& msg);

}  // namespace app::automation

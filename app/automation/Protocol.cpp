/*
 * Scales points between the window and a 1920 by 1080 canvas, writes vectors as JSON arrays and
 * checks JSON arguments before they become C++ numbers. The readers test an element's type before
 * fetching it, so a wrong type is reported through the return value instead of an exception.
 */
#include "app/automation/Protocol.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Screen.h"

namespace app::automation {
namespace {

constexpr glm::vec2 kCanvas{1920.f, 1080.f};  // scripts aim in pixels of the reference canvas

}  // namespace

glm::vec2 ToWindow(glm::vec2 canvas) {
  // With a window 1280 wide, canvas x 960 becomes 960 * 1280 / 1920 = 640.
  return canvas * glm::vec2(engine::Screen::width, engine::Screen::height) / kCanvas;
}
glm::vec2 ToCanvas(glm::vec2 window) {
  // The floor of 1 keeps a window of zero size from dividing by zero.
  return window * kCanvas / glm::vec2(std::max(1, engine::Screen::width), std::max(1, engine::Screen::height));
}

Json Point(glm::vec2 p) {
  // JSON has no NaN or infinity, so such a coordinate becomes null. Rounding is done in double:
  // 12.346 goes out as 12.35, without a float's trailing digits.
  auto r = [](float v) { return std::isfinite(v) ? Json(std::round(double(v) * 100.0) / 100.0) : Json(nullptr); };
  return Json::array({r(p.x), r(p.y)});
}

Json Vec(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }

bool ReadVec2(const Json& j, glm::vec2* out) {
  if (!j.is_array() || j.size() != 2) return false;
  for (int i = 0; i < 2; ++i) {
    const Json& e = j[static_cast<std::size_t>(i)];
    // x is already written when y fails, so the output counts only if the function returns true.
    if (!e.is_number() || !std::isfinite(e.get<double>()) || std::abs(e.get<double>()) > 1e6) return false;
    (*out)[i] = e.get<float>();
  }
  return true;
}

bool ReadVec3(const Json& j, glm::vec3* out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    const Json& e = j[static_cast<std::size_t>(i)];
    if (!e.is_number() || !std::isfinite(e.get<double>()) || std::abs(e.get<double>()) > 1e9) return false;
    (*out)[i] = e.get<float>();
  }
  return true;
}

std::optional<long long> WholeArg(const Json& v, long long lo, long long hi) {
  if (!v.is_number_integer()) return std::nullopt;
  // Must precede the signed read: 2^63 would wrap to a negative number there and could land inside
  // [lo, hi].
  if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
  const long long x = v.get<long long>();
  if (x < lo || x > hi) return std::nullopt;
  return x;
}

bool FitsFloat(const Json& v) {
  return v.is_number() && std::isfinite(v.get<double>()) &&
         std::fabs(v.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}

Json Error(const Json& id, const std::string& msg) { return {{"id", id}, {"error", msg}}; }

}  // namespace app::automation

/*
 * Turns numbers into display text; FormatF2 handles the fixed decimals itself, while the other two
 * pass straight through to the engine.
 */
#include "game/core/NumberFormat.h"

#include <charconv>
#include <cmath>

#include "engine/prefs/NumberText.h"

std::string FormatF2(float value) {
  if (!std::isfinite(value)) return engine::FormatFloat(value);
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
  if (ec != std::errc{}) return "0.00";
  std::string s(buf, end);
  // A small negative such as -0.004 rounds to "-0.00", so the sign is dropped.
  if (s == "-0.00") s = "0.00";
  return s;
}

std::string FormatFloatText(float value) { return engine::FormatFloat(value); }

std::string FormatIntText(int32_t value) { return engine::FormatInt(value); }

#pragma once
// How the game shows numbers: money with exactly two decimals, levels in the shortest form that
// reads back exactly ("2", not "2.0"), counters as plain integers. Always with a point, whatever
// the user's locale, like the saved numbers.
#include <cstdint>
#include <string>

std::string FormatF2(float value);
std::string FormatFloatText(float value);
std::string FormatIntText(int32_t value);

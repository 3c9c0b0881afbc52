#pragma once
// One seedable random source per run, so a headless run with the same seed repeats exactly.
#include <cstdint>

namespace engine {

class Random {
 public:
  static void InitState(uint64_t seed);
  // [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // [min, max], both inclusive.
  static float Range(float min, float max);
  // [0, 1] inclusive.
  static float value();
  static uint64_t NextU64();
};

}  // namespace engine

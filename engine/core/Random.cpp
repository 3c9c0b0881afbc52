/*
 * Produces random numbers from one shared four-word state, which every draw advances.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
// xoshiro256**: small, fast and with the same sequence on every platform.
uint64_t s[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull};

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(uint64_t seed) {
  // splitmix advances seed through its reference, so each word gets a different value.
  for (auto& v : s) v = splitmix(seed);
}

uint64_t Random::NextU64() {
  const uint64_t result = rotl(s[1] * 5, 7) * 9;
  const uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = rotl(s[3], 45);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first, since the difference of two ints can overflow int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Scales by taking the high half of the product: with span 10, a draw of 2^63 gives 5, and the
  // result stays below span.
  const uint64_t r = static_cast<uint64_t>((static_cast<unsigned __int128>(NextU64()) * span) >> 64);
  return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

// The top 24 bits fit a float exactly; dividing by 2^24 - 1 makes 1 reachable.
float Random::value() { return static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

}  // namespace engine

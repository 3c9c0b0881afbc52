#pragma once
// The sound synthesiser: sine partials, filtered noise and simple envelopes into a float buffer,
// then finished into a clip (fades at the ends, a fixed peak, 16-bit mono). A game defines its
// clips as recipes made of these (AudioClips::Define); every noise source takes a fixed seed, so
// a recipe makes the same clip on every run and never draws from the game's random source.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::synth {

inline constexpr int kRate = 22050;
inline constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

struct Noise {
  uint32_t s;
  explicit Noise(uint32_t seed) : s(seed * 2654435761u + 1u) {}
  float operator()() {  // white, -1..1
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s) / 2147483648.f - 1.f;
  }
};

// RBJ biquad.
struct Biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  static Biquad BandPass(float freq, float q) {
    Biquad f;
    const float w = kTwoPi * freq / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    f.b0 = alpha / a0;
    f.b1 = 0;
    f.b2 = -alpha / a0;
    f.a1 = -2 * std::cos(w) / a0;
    f.a2 = (1 - alpha) / a0;
    return f;
  }
  static Biquad LowPass(float freq, float q = 0.707f) {
    Biquad f;
    const float w = kTwoPi * freq / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    f.b0 = (1 - c) / 2 / a0;
    f.b1 = (1 - c) / a0;
    f.b2 = f.b0;
    f.a1 = -2 * c / a0;
    f.a2 = (1 - alpha) / a0;
    return f;
  }
  static Biquad HighPass(float freq, float q = 0.707f) {
    Biquad f;
    const float w = kTwoPi * freq / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    f.b0 = (1 + c) / 2 / a0;
    f.b1 = -(1 + c) / a0;
    f.b2 = f.b0;
    f.a1 = -2 * c / a0;
    f.a2 = (1 - alpha) / a0;
    return f;
  }
  float operator()(float x) {
    const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// Percussive envelope: linear attack, exponential decay with time constant `tau`.
float Perc(float t, float attack, float tau);
// Smooth on/off gate between t0 and t1 with `ramp` second edges.
float Gate(float t, float t0, float t1, float ramp);

using Buffer = std::vector<float>;
Buffer Make(float seconds);
// Time of sample i.
float T(std::size_t i);

// Adds a decaying sine partial starting at `at`.
void AddPartial(Buffer& b, float at, float freq, float amp, float tau, float attack = 0.002f);
// A bell-like strike: inharmonic partials, higher ones dying sooner.
void AddBell(Buffer& b, float at, float f0, float amp, float tau);
void AddNoiseBurst(Buffer& b, Noise& n, float at, float amp, float tau, Biquad filter);
// A tone whose pitch slides exponentially from f0 to f1 (odd harmonics: hollow, buzzy).
void AddSweep(Buffer& b, float at, float len, float f0, float f1, float amp, float tau, int harmonics = 1);

// A voice: a pulse train through two formant filters, with a pitch contour per syllable.
struct Syllable {
  float start, length, pitch0, pitch1, f1, f2;
};
void AddVoice(Buffer& b, float base, const std::vector<Syllable>& syl, float amp);

// Fades the ends (no click on start or stop; none for a loop), normalises to a fixed peak, converts.
AudioClip Finish(std::string name, Buffer b, float peak = 0.7f, bool loop = false);

}  // namespace engine::synth

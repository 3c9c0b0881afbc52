/*
 * Builds sounds by adding layers into a float buffer and turning the sum into a 16-bit clip. Make
 * gives a silent buffer, the Add functions mix into it from a start time in seconds up to its end
 * at most, and Finish scales the result. Because layers are summed, they may overlap and exceed 1
 * until Finish brings the peak down. Start times must not be negative, since they are converted to
 * an unsigned sample index.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <utility>

namespace engine::synth {

// Percussive envelope: linear attack, exponential decay with time constant `tau`.
float Perc(float t, float attack, float tau) {
  // Starts are cut down to a whole sample, so the first t can be slightly below 0; it must give
  // silence.
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}
// Smooth on/off gate between t0 and t1 with `ramp` second edges.
float Gate(float t, float t0, float t1, float ramp) {
  if (t < t0 || t > t1) return 0;
  // The smaller of the two ramps wins, so a gate shorter than two ramps never reaches 1. With t0
  // 0, t1 0.1 and ramp 0.02, t = 0.01 gives 0.5.
  return std::min({1.f, (t - t0) / ramp, (t1 - t) / ramp});
}

Buffer Make(float seconds) { return Buffer(static_cast<std::size_t>(seconds * kRate)); }
float T(std::size_t i) { return static_cast<float>(i) / kRate; }

// Adds a decaying sine partial starting at `at`.
void AddPartial(Buffer& b, float at, float freq, float amp, float tau, float attack) {
  for (std::size_t i = static_cast<std::size_t>(at * kRate); i < b.size(); ++i) {
    const float t = T(i) - at;
    b[i] += amp * Perc(t, attack, tau) * std::sin(kTwoPi * freq * t);
  }
}
// A bell-like strike: inharmonic partials, higher ones dying sooner.
void AddBell(Buffer& b, float at, float f0, float amp, float tau) {
  const float ratio[] = {1.f, 2.f, 2.76f, 4.07f};
  const float gain[] = {1.f, 0.45f, 0.3f, 0.15f};
  // Partials at or above 0.45 of the sample rate (9922.5 Hz) are left out, as they would come near
  // or pass the 11025 Hz limit and fold back as false tones. For f0 = 3000 the fourth, 12210 Hz,
  // is dropped.
  for (int k = 0; k < 4; ++k)
    if (f0 * ratio[k] < kRate * 0.45f) AddPartial(b, at, f0 * ratio[k], amp * gain[k], tau / (1.f + k));
}
// The filter is a copy, so its state does not carry over to the caller's next burst; the noise is
// a reference, so its sequence goes on.
void AddNoiseBurst(Buffer& b, Noise& n, float at, float amp, float tau, Biquad filter) {
  for (std::size_t i = static_cast<std::size_t>(at * kRate); i < b.size(); ++i) {
    const float e = Perc(T(i) - at, 0.001f, tau);
    // The envelope is also near 0 at the start of the attack, so the 10 ms condition keeps the
    // burst from ending before it begins.
    if (e < 1e-4f && T(i) - at > 0.01f) break;
    b[i] += amp * e * filter(n());
  }
}
// A tone whose pitch slides exponentially from f0 to f1.
void AddSweep(Buffer& b, float at, float len, float f0, float f1, float amp, float tau, int harmonics) {
  float phase = 0;
  for (std::size_t i = static_cast<std::size_t>(at * kRate); i < b.size(); ++i) {
    const float t = T(i) - at;
    if (t > len) break;
    const float f = f0 * std::pow(f1 / f0, t / len);
    // Phase is summed sample by sample because the pitch moves; sin(2 pi f t) with a changing f
    // would give the wrong pitch. From 200 to 800 Hz, the midpoint is 400.
    phase += kTwoPi * f / kRate;
    float s = 0;
    for (int k = 1; k <= harmonics; k += 2) s += std::sin(phase * k) / k;  // odd harmonics: hollow, buzzy
    b[i] += amp * Perc(t, 0.004f, tau) * Gate(t, 0, len, 0.005f) * s;
  }
}

void AddVoice(Buffer& b, float base, const std::vector<Syllable>& syl, float amp) {
  for (const Syllable& s : syl) {
    Biquad fa = Biquad::BandPass(s.f1, 6.f), fb = Biquad::BandPass(s.f2, 9.f);
    float phase = 0;
    const auto first = static_cast<std::size_t>(s.start * kRate);
    for (std::size_t i = first; i < b.size(); ++i) {
      const float t = T(i) - s.start;
      if (t > s.length + 0.05f) break;
      const float u = std::clamp(t / s.length, 0.f, 1.f);
      const float f = base * (s.pitch0 + (s.pitch1 - s.pitch0) * u) * (1.f + 0.01f * std::sin(kTwoPi * 5.5f * t));
      phase += kTwoPi * f / kRate;
      // Band-limited sawtooth.
      float src = 0;
      // Harmonics stop near 3500 Hz: a 200 Hz pitch gets 17, and a very high one still gets its
      // fundamental.
      const int n = std::max(1, static_cast<int>(3500.f / f));
      for (int k = 1; k <= n; ++k) src += std::sin(phase * k) / k;
      const float env = Gate(t, 0, s.length, 0.03f);
      b[i] += amp * env * (fa(src) * 1.0f + fb(src) * 0.6f + src * 0.03f);
    }
  }
}

// Fades the ends (no click on start or stop), normalises to a fixed peak, converts.
AudioClip Finish(std::string name, Buffer b, float peak, bool loop) {
  // 3 ms is 66 samples; the quarter limit keeps the two fades of a very short clip from
  // overlapping.
  const std::size_t fade = loop ? 0 : std::min<std::size_t>(b.size() / 4, kRate * 3 / 1000);
  for (std::size_t i = 0; i < fade; ++i) {
    const float k = static_cast<float>(i) / fade;
    b[i] *= k;
    b[b.size() - 1 - i] *= k;
  }
  float m = 0;
  for (float v : b) m = std::max(m, std::abs(v));
  // Measured after the fades, so the peak is met exactly; a silent buffer gets gain 0 instead of a
  // division by zero.
  const float g = m > 0 ? peak / m : 0.f;
  AudioClip c;
  c.name = std::move(name);
  c.sampleRate = kRate;
  c.samples.resize(b.size());
  for (std::size_t i = 0; i < b.size(); ++i)
    c.samples[i] = static_cast<int16_t>(std::lround(std::clamp(b[i] * g, -1.f, 1.f) * 32767.f));
  return c;
}

}  // namespace engine::synth

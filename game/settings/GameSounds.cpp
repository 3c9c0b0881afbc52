/*
 * Synthesises the game's effects, voice tones and background music in code and registers them by
 * name. Each recipe makes a buffer of a fixed length in seconds, mixes partials, bells, sweeps,
 * noise or voice syllables into it and hands it to Finish with its clip name. DefineGameSounds
 * ties the names to the recipes, which run when a clip is made. The noise generators are local and
 * built from fixed numbers, so recipes share no changing state and can run in any order.
 */
#include "game/settings/GameSounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

namespace game {
namespace {

using engine::AudioClip;
using namespace engine::synth;

AudioClip Click() {
  Buffer b = Make(0.04f);
  Noise n(1);
  AddNoiseBurst(b, n, 0, 0.6f, 0.002f, Biquad::HighPass(2000));
  AddPartial(b, 0, 2200, 1.f, 0.004f, 0.0005f);
  return Finish("click", b);
}
AudioClip ClickSoft() {
  Buffer b = Make(0.05f);
  Noise n(2);
  AddNoiseBurst(b, n, 0, 0.3f, 0.003f, Biquad::BandPass(1500, 1.f));
  AddPartial(b, 0, 1200, 1.f, 0.007f, 0.001f);
  return Finish("click_soft", b, 0.55f);
}
AudioClip Pop() {
  Buffer b = Make(0.12f);
  AddSweep(b, 0, 0.11f, 380, 1050, 1.f, 0.04f);
  return Finish("pop", b);
}
AudioClip Chime() {
  Buffer b = Make(0.9f);
  AddBell(b, 0, 784, 1.f, 0.35f);
  AddBell(b, 0.12f, 1047, 0.9f, 0.4f);
  return Finish("chime", b, 0.6f);
}
AudioClip ChimeUp() {
  Buffer b = Make(1.3f);
  const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
  // Notes start at 0, 0.12, 0.24 and 0.36 s; the last is louder and rings longer, so the arpeggio
  // comes to rest on it.
  for (int k = 0; k < 4; ++k) AddBell(b, 0.12f * k, notes[k], k == 3 ? 1.f : 0.8f, k == 3 ? 0.45f : 0.25f);
  return Finish("chime_up", b, 0.6f);
}
AudioClip RegisterBell() {
  Buffer b = Make(1.2f);
  Noise n(3);
  // Drawer: a rattle of short knocks, then the bell.
  for (int k = 0; k < 5; ++k) AddNoiseBurst(b, n, 0.015f * k, 0.5f, 0.006f, Biquad::BandPass(900 + 150 * k, 2.f));
  AddPartial(b, 0.0f, 160, 0.5f, 0.05f);
  // The knocks start between 0 and 60 ms, with band centres rising from 900 to 1500 Hz, so both
  // bell tones at 90 ms come in after the last one has begun.
  AddBell(b, 0.09f, 1568, 1.f, 0.5f);
  AddBell(b, 0.09f, 2093, 0.5f, 0.3f);
  return Finish("register_bell", b);
}
AudioClip PaperRustle() {
  Buffer b = Make(0.45f);
  Noise n(4), pick(5);
  Biquad hp = Biquad::HighPass(1800), bp = Biquad::BandPass(4200, 0.8f);
  // Crackle grains of random spacing and strength over a soft bed.
  std::vector<std::pair<float, float>> grains;
  // The scaling turns a draw of -1 to 1 into 0 to 1, which puts grains 8 to 28 ms apart at
  // strengths of 0.3 to 1. Strength and spacing take turns drawing from pick, so an extra draw
  // would change every later grain.
  for (float t = 0.01f; t < 0.4f; t += 0.008f + 0.02f * (pick() * 0.5f + 0.5f))
    grains.push_back({t, 0.3f + 0.7f * (pick() * 0.5f + 0.5f)});
  for (std::size_t i = 0; i < b.size(); ++i) {
    const float t = T(i);
    float e = 0.12f * Gate(t, 0, 0.42f, 0.05f);
    // Each sample walks the whole grain list, so the cost grows with grains times samples.
    for (auto& [g, a] : grains) e += a * Perc(t - g, 0.001f, 0.006f);
    b[i] = e * bp(hp(n()));
  }
  return Finish("paper_rustle", b, 0.55f);
}
AudioClip CoinClink() {
  Buffer b = Make(0.4f);
  const float hits[] = {0.f, 0.085f};
  for (int h = 0; h < 2; ++h) {
    // The second hit raises each partial by 6 percent, so 2730 Hz becomes about 2894 Hz and the
    // two hits sound like different coins.
    const float at = hits[h], k = h ? 1.06f : 1.f;
    AddPartial(b, at, 2730 * k, 1.f, 0.09f, 0.0005f);
    AddPartial(b, at, 4110 * k, 0.6f, 0.06f, 0.0005f);
    AddPartial(b, at, 5350 * k, 0.4f, 0.04f, 0.0005f);
    AddPartial(b, at, 7020 * k, 0.25f, 0.03f, 0.0005f);
  }
  return Finish("coin_clink", b, 0.6f);
}
AudioClip Beep() {
  Buffer b = Make(0.14f);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const float t = T(i);
    // 5400 Hz is the third harmonic of 1800 Hz, at a fifth of its strength. The gate ends at 0.13
    // s, inside the 0.14 s buffer.
    b[i] = Gate(t, 0, 0.13f, 0.006f) * (std::sin(kTwoPi * 1800 * t) + 0.2f * std::sin(kTwoPi * 5400 * t));
  }
  return Finish("beep", b, 0.5f);
}
AudioClip ErrorBuzz() {
  Buffer b = Make(0.42f);
  AddSweep(b, 0, 0.16f, 233, 220, 1.f, 1.f, 7);
  // Begins 40 ms after the first buzz ends and lies lower, which makes the pair fall.
  AddSweep(b, 0.2f, 0.2f, 175, 165, 1.f, 1.f, 7);
  return Finish("error", b, 0.5f);
}
AudioClip Success() {
  Buffer b = Make(0.6f);
  AddBell(b, 0, 659.25f, 0.8f, 0.18f);
  AddBell(b, 0.11f, 987.77f, 1.f, 0.3f);
  return Finish("success", b, 0.6f);
}
AudioClip Thud() {
  Buffer b = Make(0.3f);
  Noise n(6);
  AddSweep(b, 0, 0.28f, 95, 48, 1.f, 0.07f);
  AddNoiseBurst(b, n, 0, 0.7f, 0.025f, Biquad::LowPass(500));
  return Finish("thud", b);
}
AudioClip BoxOpen() {
  Buffer b = Make(0.32f);
  Noise n(7);
  AddNoiseBurst(b, n, 0, 0.8f, 0.05f, Biquad::BandPass(700, 0.9f));
  AddNoiseBurst(b, n, 0.12f, 0.5f, 0.04f, Biquad::BandPass(1100, 1.2f));
  AddPartial(b, 0, 180, 0.5f, 0.03f);
  return Finish("box_open", b, 0.6f);
}
AudioClip Whoosh() {
  Buffer b = Make(0.45f);
  Noise n(8);
  // The low-pass filter's memory; it has to outlive each pass of the loop.
  float y = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const float t = T(i), u = t / 0.45f;
    const float env = std::sin(std::numbers::pi_v<float> * u);
    const float cutoff = 300 + 2500 * env;  // opens and closes with the swing
    // One-pole coefficient for the current cutoff, worked out per sample because the cutoff moves:
    // 300 Hz at the ends, 2800 Hz in the middle where env is 1.
    const float a = 1 - std::exp(-kTwoPi * cutoff / kRate);
    y += a * (n() - y);
    b[i] = env * env * y;
  }
  return Finish("whoosh", b, 0.5f);
}
AudioClip Door() {
  Buffer b = Make(0.75f);
  Noise n(9);
  // Creak: a rough, wandering low tone; then the thump of the door meeting its stop.
  Biquad body = Biquad::BandPass(600, 3.f);
  float phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const float t = T(i);
    // The creak stops where the thump's sweep and noise burst begin, at 0.55 s.
    if (t > 0.55f) break;
    const float f = 95 + 40 * std::sin(kTwoPi * 1.7f * t) + 6 * n();
    // The frequency differs from sample to sample, so phase is summed in steps; taking it as f * t
    // would jump whenever f moved. Without the noise term, f wanders between 55 and 135 Hz.
    phase += kTwoPi * f / kRate;
    // The fraction of a turn, stretched from 0..1 to -1..1, gives the sawtooth.
    const float saw = 2 * (phase / kTwoPi - std::floor(phase / kTwoPi)) - 1;
    b[i] += 0.6f * Gate(t, 0.02f, 0.55f, 0.08f) * body(saw);
  }
  AddSweep(b, 0.55f, 0.18f, 110, 60, 1.f, 0.05f);
  AddNoiseBurst(b, n, 0.55f, 0.4f, 0.02f, Biquad::LowPass(800));
  return Finish("door", b, 0.6f);
}
AudioClip Footstep() {
  Buffer b = Make(0.13f);
  Noise n(10);
  AddNoiseBurst(b, n, 0, 0.8f, 0.02f, Biquad::LowPass(900));
  AddPartial(b, 0, 70, 0.6f, 0.03f);
  return Finish("footstep", b, 0.45f);
}

// Vowel formants (F1, F2) of a neutral voice.
constexpr float kM[2] = {280, 900}, kA[2] = {780, 1250}, kU[2] = {620, 1200}, kE[2] = {500, 1800}, kO[2] = {480, 900},
                kI[2] = {320, 2200};

// Each row holds a start and length in seconds, two pitch factors on base, and a formant pair.
// Here the second syllable rises from 1.0 to 1.35, so a base of 115 climbs to about 155. The name
// is a parameter because one recipe serves both the low and the high clip.
AudioClip VoiceYes(const char* name, float base) {
  Buffer b = Make(0.6f);
  AddVoice(b, base, {{0.0f, 0.17f, 1.0f, 0.98f, kM[0], kM[1]}, {0.22f, 0.3f, 1.0f, 1.35f, kA[0], kA[1]}}, 1.f);
  return Finish(name, b, 0.6f);
}
// Both syllables use the same vowel, and the second drops from 1.0 to 0.82, the opposite of the
// rise in VoiceYes.
AudioClip VoiceNo(const char* name, float base) {
  Buffer b = Make(0.6f);
  AddVoice(b, base, {{0.0f, 0.18f, 1.15f, 1.1f, kU[0], kU[1]}, {0.26f, 0.26f, 1.0f, 0.82f, kU[0], kU[1]}}, 1.f);
  return Finish(name, b, 0.6f);
}
AudioClip VoiceMurmur(const char* name, float base) {
  // The last syllable ends at 0.56 + 0.34 = 0.9 s; a longer phrase needs a longer buffer.
  Buffer b = Make(1.0f);
  AddVoice(b, base,
           {{0.0f, 0.14f, 1.05f, 1.1f, kE[0], kE[1]},
            {0.17f, 0.12f, 1.12f, 1.0f, kO[0], kO[1]},
            {0.33f, 0.18f, 1.0f, 1.08f, kI[0], kI[1]},
            {0.56f, 0.34f, 1.05f, 0.85f, kA[0], kA[1]}},
           1.f);
  return Finish(name, b, 0.6f);
}
// Three falling syllables, "come back later".
AudioClip VoiceLater(const char* name, float base) {
  Buffer b = Make(0.85f);
  AddVoice(b, base,
           {{0.0f, 0.16f, 1.1f, 1.05f, kU[0], kU[1]},
            {0.2f, 0.2f, 1.2f, 1.1f, kA[0], kA[1]},
            {0.46f, 0.32f, 1.0f, 0.8f, kE[0], kE[1]}},
           1.f);
  return Finish(name, b, 0.6f);
}
// A longer, sighing phrase: the shop is empty, come back later.
AudioClip VoiceEmpty(const char* name, float base) {
  Buffer b = Make(1.3f);
  AddVoice(b, base,
           {{0.0f, 0.14f, 1.0f, 1.0f, kO[0], kO[1]},
            {0.17f, 0.12f, 1.05f, 1.05f, kI[0], kI[1]},
            {0.32f, 0.2f, 1.15f, 1.0f, kE[0], kE[1]},
            {0.6f, 0.14f, 1.05f, 1.0f, kU[0], kU[1]},
            {0.78f, 0.14f, 1.1f, 1.05f, kA[0], kA[1]},
            {0.96f, 0.3f, 0.98f, 0.78f, kE[0], kE[1]}},
           1.f);
  return Finish(name, b, 0.6f);
}

AudioClip MusicLoop() {
  // Four chords of 2 s (C, Am, F, G) as a soft pad with a plucked arpeggio. Every note wraps
  // around the loop point, so the end joins the start seamlessly.
  constexpr float kLen = 8.f;
  Buffer b = Make(kLen);
  const float chords[4][3] = {
      {261.63f, 329.63f, 392.f}, {220.f, 261.63f, 329.63f}, {174.61f, 220.f, 261.63f}, {196.f, 246.94f, 293.66f}};
  // Loop length in samples; note positions are wrapped by it.
  const std::size_t n = b.size();
  auto add = [&](float start, float len, float f, float amp, float attack, float release, float tau) {
    const std::size_t s0 = static_cast<std::size_t>(start * kRate), count = static_cast<std::size_t>(len * kRate);
    // Whole cycles per loop keep the wrap-around phase continuous.
    const double cyc = std::round(f * kLen) / kLen;
    // The phase turns and the decay falls by the same step every sample: a rotation and a factor
    // a sample rather than two sines and an exponential.
    const double step = 2 * std::numbers::pi * cyc / kRate, ph0 = step * static_cast<double>(s0 % n);
    // A rotation by one step needs only this sine and cosine, computed once per note.
    const double turnC = std::cos(step), turnS = std::sin(step);
    // A tau of 0 means no decay, as the pad uses, and the test also avoids dividing by zero. With
    // tau 0.25 a note falls to about 37 percent after 0.25 s.
    const double fall = tau > 0 ? std::exp(-1.0 / (kRate * static_cast<double>(tau))) : 1.0;
    double c = std::cos(ph0), sn = std::sin(ph0), decay = 1.0;
    for (std::size_t j = 0, at = s0 % n; j < count; ++j, at = at + 1 == n ? 0 : at + 1) {
      const float t = static_cast<float>(j) / kRate;
      // Linear fade in over attack and fade out over release, reaching zero at len so that notes
      // end without a click.
      const float e = std::min(1.f, t / attack) * std::min(1.f, (len - t) / release);
      // sn * c is half the sine of twice the angle, so the second term adds the octave at a
      // quarter of the strength.
      b[at] += static_cast<float>(amp * e * decay * (sn + 0.5 * sn * c));
      // The new cosine is held back because the sine on the next line still needs the old one.
      const double next = c * turnC - sn * turnS;
      sn = sn * turnC + c * turnS;
      c = next;
      decay *= fall;
    }
  };
  for (int c = 0; c < 4; ++c) {
    // Pads start 0.3 s early and last 2.6 s, so neighbouring chords overlap by 0.6 s. Adding kLen
    // keeps the start positive for the unsigned conversion: chord 0 starts at 7.7 s, not -0.3 s,
    // and runs over the loop point to 2.3 s.
    for (float f : chords[c]) add(2.f * c - 0.3f + kLen, 2.6f, f * 0.5f, 0.22f, 0.4f, 0.5f, 0);
    for (int k = 0; k < 4; ++k)
      add(2.f * c + 0.5f * k, 0.9f, chords[c][k % 3] * (k == 3 ? 2.f : 1.f), 0.3f, 0.005f, 0.1f, 0.25f);
  }
  return Finish("music_loop", b, 0.5f, true);
}

}  // namespace

// The names here have to match kClipNames and the clip names the sound sources use. The voice
// entries are lambdas that bind a name and a base pitch, 115 for the low voice and 215 for the
// high one.
void DefineGameSounds() {
  using engine::AudioClips;
  const std::pair<const char*, engine::ClipRecipe> recipes[] = {
      {"click", Click},
      {"click_soft", ClickSoft},
      {"pop", Pop},
      {"chime", Chime},
      {"chime_up", ChimeUp},
      {"register_bell", RegisterBell},
      {"paper_rustle", PaperRustle},
      {"coin_clink", CoinClink},
      {"beep", Beep},
      {"error", ErrorBuzz},
      {"success", Success},
      {"thud", Thud},
      {"box_open", BoxOpen},
      {"whoosh", Whoosh},
      {"door", Door},
      {"footstep", Footstep},
      {"voice_yes_low", [] { return VoiceYes("voice_yes_low", 115); }},
      {"voice_yes_high", [] { return VoiceYes("voice_yes_high", 215); }},
      {"voice_no_low", [] { return VoiceNo("voice_no_low", 115); }},
      {"voice_no_high", [] { return VoiceNo("voice_no_high", 215); }},
      {"voice_murmur_low", [] { return VoiceMurmur("voice_murmur_low", 115); }},
      {"voice_murmur_high", [] { return VoiceMurmur("voice_murmur_high", 215); }},
      {"voice_later_low", [] { return VoiceLater("voice_later_low", 115); }},
      {"voice_later_high", [] { return VoiceLater("voice_later_high", 215); }},
      {"voice_empty_low", [] { return VoiceEmpty("voice_empty_low", 115); }},
      {"voice_empty_high", [] { return VoiceEmpty("voice_empty_high", 215); }},
      {"music_loop", MusicLoop}};
  for (const auto& [name, recipe] : recipes) AudioClips::Define(name, recipe);
  // Made now, at start-up, rather than when a scene first plays one; unheard, each clip is made
  // when it is first asked for.
  if (!engine::Audio::silent()) AudioClips::Load();
}

}  // namespace game

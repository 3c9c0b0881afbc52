// The clip bank: every sound of the game, made from sine partials, filtered noise and simple
// envelopes. Each clip has its own fixed noise seed, so the bank is identical on every run and
// never draws from the game's random source.
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <numbers>

#include "engine/core/AssetCache.h"

namespace engine {
namespace {

constexpr int kRate = 22050;
constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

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
float Perc(float t, float attack, float tau) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}
// Smooth on/off gate between t0 and t1 with `ramp` second edges.
float Gate(float t, float t0, float t1, float ramp) {
  if (t < t0 || t > t1) return 0;
  return std::min({1.f, (t - t0) / ramp, (t1 - t) / ramp});
}

using Buffer = std::vector<float>;
Buffer Make(float seconds) { return Buffer(static_cast<std::size_t>(seconds * kRate)); }
float T(std::size_t i) { return static_cast<float>(i) / kRate; }

// Adds a decaying sine partial starting at `at`.
void AddPartial(Buffer& b, float at, float freq, float amp, float tau, float attack = 0.002f) {
  for (std::size_t i = static_cast<std::size_t>(at * kRate); i < b.size(); ++i) {
    const float t = T(i) - at;
    b[i] += amp * Perc(t, attack, tau) * std::sin(kTwoPi * freq * t);
  }
}
// A bell-like strike: inharmonic partials, higher ones dying sooner.
void AddBell(Buffer& b, float at, float f0, float amp, float tau) {
  const float ratio[] = {1.f, 2.f, 2.76f, 4.07f};
  const float gain[] = {1.f, 0.45f, 0.3f, 0.15f};
  for (int k = 0; k < 4; ++k)
    if (f0 * ratio[k] < kRate * 0.45f) AddPartial(b, at, f0 * ratio[k], amp * gain[k], tau / (1.f + k));
}
void AddNoiseBurst(Buffer& b, Noise& n, float at, float amp, float tau, Biquad filter) {
  for (std::size_t i = static_cast<std::size_t>(at * kRate); i < b.size(); ++i) {
    const float e = Perc(T(i) - at, 0.001f, tau);
    if (e < 1e-4f && T(i) - at > 0.01f) break;
    b[i] += amp * e * filter(n());
  }
}
// A tone whose pitch slides exponentially from f0 to f1.
void AddSweep(Buffer& b, float at, float len, float f0, float f1, float amp, float tau, int harmonics = 1) {
  float phase = 0;
  for (std::size_t i = static_cast<std::size_t>(at * kRate); i < b.size(); ++i) {
    const float t = T(i) - at;
    if (t > len) break;
    const float f = f0 * std::pow(f1 / f0, t / len);
    phase += kTwoPi * f / kRate;
    float s = 0;
    for (int k = 1; k <= harmonics; k += 2) s += std::sin(phase * k) / k;  // odd harmonics: hollow, buzzy
    b[i] += amp * Perc(t, 0.004f, tau) * Gate(t, 0, len, 0.005f) * s;
  }
}

// A voice: a pulse train through two formant filters, with a pitch contour per syllable.
struct Syllable {
  float start, length, pitch0, pitch1, f1, f2;
};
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
      const int n = std::max(1, static_cast<int>(3500.f / f));
      for (int k = 1; k <= n; ++k) src += std::sin(phase * k) / k;
      const float env = Gate(t, 0, s.length, 0.03f);
      b[i] += amp * env * (fa(src) * 1.0f + fb(src) * 0.6f + src * 0.03f);
    }
  }
}

// Fades the ends (no click on start or stop), normalises to a fixed peak, converts.
AudioClip Finish(const char* name, Buffer b, float peak = 0.7f, bool loop = false) {
  const std::size_t fade = loop ? 0 : std::min<std::size_t>(b.size() / 4, kRate * 3 / 1000);
  for (std::size_t i = 0; i < fade; ++i) {
    const float k = static_cast<float>(i) / fade;
    b[i] *= k;
    b[b.size() - 1 - i] *= k;
  }
  float m = 0;
  for (float v : b) m = std::max(m, std::abs(v));
  const float g = m > 0 ? peak / m : 0.f;
  AudioClip c;
  c.name = name;
  c.sampleRate = kRate;
  c.samples.resize(b.size());
  for (std::size_t i = 0; i < b.size(); ++i)
    c.samples[i] = static_cast<int16_t>(std::lround(std::clamp(b[i] * g, -1.f, 1.f) * 32767.f));
  return c;
}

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
  for (int k = 0; k < 4; ++k) AddBell(b, 0.12f * k, notes[k], k == 3 ? 1.f : 0.8f, k == 3 ? 0.45f : 0.25f);
  return Finish("chime_up", b, 0.6f);
}
AudioClip RegisterBell() {
  Buffer b = Make(1.2f);
  Noise n(3);
  // Drawer: a rattle of short knocks, then the bell.
  for (int k = 0; k < 5; ++k) AddNoiseBurst(b, n, 0.015f * k, 0.5f, 0.006f, Biquad::BandPass(900 + 150 * k, 2.f));
  AddPartial(b, 0.0f, 160, 0.5f, 0.05f);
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
  for (float t = 0.01f; t < 0.4f; t += 0.008f + 0.02f * (pick() * 0.5f + 0.5f))
    grains.push_back({t, 0.3f + 0.7f * (pick() * 0.5f + 0.5f)});
  for (std::size_t i = 0; i < b.size(); ++i) {
    const float t = T(i);
    float e = 0.12f * Gate(t, 0, 0.42f, 0.05f);
    for (auto& [g, a] : grains) e += a * Perc(t - g, 0.001f, 0.006f);
    b[i] = e * bp(hp(n()));
  }
  return Finish("paper_rustle", b, 0.55f);
}
AudioClip CoinClink() {
  Buffer b = Make(0.4f);
  const float hits[] = {0.f, 0.085f};
  for (int h = 0; h < 2; ++h) {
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
    b[i] = Gate(t, 0, 0.13f, 0.006f) * (std::sin(kTwoPi * 1800 * t) + 0.2f * std::sin(kTwoPi * 5400 * t));
  }
  return Finish("beep", b, 0.5f);
}
AudioClip ErrorBuzz() {
  Buffer b = Make(0.42f);
  AddSweep(b, 0, 0.16f, 233, 220, 1.f, 1.f, 7);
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
  float y = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const float t = T(i), u = t / 0.45f;
    const float env = std::sin(std::numbers::pi_v<float> * u);
    const float cutoff = 300 + 2500 * env;  // opens and closes with the swing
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
    if (t > 0.55f) break;
    const float f = 95 + 40 * std::sin(kTwoPi * 1.7f * t) + 6 * n();
    phase += kTwoPi * f / kRate;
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

AudioClip VoiceYes(const char* name, float base) {
  Buffer b = Make(0.6f);
  AddVoice(b, base, {{0.0f, 0.17f, 1.0f, 0.98f, kM[0], kM[1]}, {0.22f, 0.3f, 1.0f, 1.35f, kA[0], kA[1]}}, 1.f);
  return Finish(name, b, 0.6f);
}
AudioClip VoiceNo(const char* name, float base) {
  Buffer b = Make(0.6f);
  AddVoice(b, base, {{0.0f, 0.18f, 1.15f, 1.1f, kU[0], kU[1]}, {0.26f, 0.26f, 1.0f, 0.82f, kU[0], kU[1]}}, 1.f);
  return Finish(name, b, 0.6f);
}
AudioClip VoiceMurmur(const char* name, float base) {
  Buffer b = Make(1.0f);
  AddVoice(b, base,
           {{0.0f, 0.14f, 1.05f, 1.1f, kE[0], kE[1]},
            {0.17f, 0.12f, 1.12f, 1.0f, kO[0], kO[1]},
            {0.33f, 0.18f, 1.0f, 1.08f, kI[0], kI[1]},
            {0.56f, 0.34f, 1.05f, 0.85f, kA[0], kA[1]}},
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
  const std::size_t n = b.size();
  auto add = [&](float start, float len, float f, float amp, float attack, float release, float tau) {
    const std::size_t s0 = static_cast<std::size_t>(start * kRate), count = static_cast<std::size_t>(len * kRate);
    for (std::size_t j = 0; j < count; ++j) {
      const float t = static_cast<float>(j) / kRate;
      float e = std::min(1.f, t / attack) * std::min(1.f, (len - t) / release);
      if (tau > 0) e *= std::exp(-t / tau);
      // Whole cycles per loop keep the wrap-around phase continuous.
      const float cyc = std::round(f * kLen) / kLen;
      const float ph = kTwoPi * cyc * static_cast<float>((s0 + j) % n) / kRate;
      b[(s0 + j) % n] += amp * e * (std::sin(ph) + 0.25f * std::sin(2 * ph));
    }
  };
  for (int c = 0; c < 4; ++c) {
    for (float f : chords[c]) add(2.f * c - 0.3f + kLen, 2.6f, f * 0.5f, 0.22f, 0.4f, 0.5f, 0);
    for (int k = 0; k < 4; ++k)
      add(2.f * c + 0.5f * k, 0.9f, chords[c][k % 3] * (k == 3 ? 2.f : 1.f), 0.3f, 0.005f, 0.1f, 0.25f);
  }
  return Finish("music_loop", b, 0.5f, true);
}

struct Bank {
  std::map<std::string, AudioClip, std::less<>> clips;
  void Synthesise() {
    for (AudioClip c : {Click(),
                        ClickSoft(),
                        Pop(),
                        Chime(),
                        ChimeUp(),
                        RegisterBell(),
                        PaperRustle(),
                        CoinClink(),
                        Beep(),
                        ErrorBuzz(),
                        Success(),
                        Thud(),
                        BoxOpen(),
                        Whoosh(),
                        Door(),
                        Footstep(),
                        VoiceYes("voice_yes_low", 115),
                        VoiceYes("voice_yes_high", 215),
                        VoiceNo("voice_no_low", 115),
                        VoiceNo("voice_no_high", 215),
                        VoiceMurmur("voice_murmur_low", 115),
                        VoiceMurmur("voice_murmur_high", 215),
                        MusicLoop()})
      clips.emplace(c.name, std::move(c));
  }
};

// The bank as cached: per clip its name, rate and samples.
std::vector<uint8_t> Pack(const Bank& bank) {
  std::vector<uint8_t> out;
  auto u32 = [&](uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
  };
  for (const auto& [name, c] : bank.clips) {
    u32(static_cast<uint32_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    u32(static_cast<uint32_t>(c.sampleRate));
    u32(static_cast<uint32_t>(c.samples.size()));
    const auto* b = reinterpret_cast<const uint8_t*>(c.samples.data());
    out.insert(out.end(), b, b + c.samples.size() * sizeof(int16_t));
  }
  return out;
}

bool Unpack(const std::vector<uint8_t>& in, Bank& bank) {
  std::size_t at = 0;
  auto u32 = [&](uint32_t& v) {
    if (in.size() - at < 4) return false;
    v = 0;
    for (int k = 0; k < 4; ++k) v |= uint32_t(in[at++]) << (8 * k);
    return true;
  };
  while (at < in.size()) {
    uint32_t len = 0, rate = 0, count = 0;
    if (!u32(len) || in.size() - at < len) return false;
    AudioClip c;
    c.name.assign(reinterpret_cast<const char*>(in.data() + at), len);
    at += len;
    if (!u32(rate) || !u32(count) || (in.size() - at) / sizeof(int16_t) < count) return false;
    c.sampleRate = static_cast<int>(rate);
    c.samples.resize(count);
    std::memcpy(c.samples.data(), in.data() + at, count * sizeof(int16_t));
    at += count * sizeof(int16_t);
    bank.clips.emplace(c.name, std::move(c));
  }
  return !bank.clips.empty();
}

// Synthesis is a good part of a start; the samples come from the disk cache when this build made
// them before.
const Bank& TheBank() {
  static const Bank bank = [] {
    Bank b;
    const uint64_t key = AssetCache::HashText("sound bank", AssetCache::ProgramKey());
    if (auto bytes = AssetCache::Get("sounds", key); bytes && Unpack(*bytes, b)) return b;
    b.clips.clear();
    b.Synthesise();
    AssetCache::Put("sounds", key, Pack(b));
    return b;
  }();
  return bank;
}

// Little-endian writer into a buffer sized up front.
struct ByteWriter {
  uint8_t* p;
  void U16(uint32_t v) {
    *p++ = static_cast<uint8_t>(v);
    *p++ = static_cast<uint8_t>(v >> 8);
  }
  void U32(uint32_t v) {
    U16(v & 0xffff);
    U16(v >> 16);
  }
  void Tag(const char* s) {
    for (int i = 0; i < 4; ++i) *p++ = static_cast<uint8_t>(s[i]);
  }
};

}  // namespace

void AudioClips::Load() { TheBank(); }

const AudioClip* AudioClips::Find(std::string_view name) {
  const auto& clips = TheBank().clips;
  auto it = clips.find(name);
  return it == clips.end() ? nullptr : &it->second;
}

std::vector<std::string> AudioClips::Names() {
  std::vector<std::string> out;
  for (const auto& kv : TheBank().clips) out.push_back(kv.first);
  return out;
}

std::vector<uint8_t> EncodeWav(const AudioClip& clip) {
  const uint32_t data = static_cast<uint32_t>(clip.samples.size() * 2);
  const uint32_t rate = static_cast<uint32_t>(clip.sampleRate);
  std::vector<uint8_t> out(44 + data);
  ByteWriter w{out.data()};
  w.Tag("RIFF");
  w.U32(36 + data);
  w.Tag("WAVE");
  w.Tag("fmt ");
  w.U32(16);
  w.U16(1);  // PCM
  w.U16(1);  // mono
  w.U32(rate);
  w.U32(rate * 2);
  w.U16(2);
  w.U16(16);
  w.Tag("data");
  w.U32(data);
  for (int16_t s : clip.samples) w.U16(static_cast<uint16_t>(s));
  return out;
}

}  // namespace engine

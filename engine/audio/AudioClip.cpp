// The clip bank: the clips a game defined, each synthesised once from its recipe.
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <map>
#include <mutex>

#include "engine/core/AssetCache.h"

namespace engine {
namespace {

using ClipMap = std::map<std::string, AudioClip, std::less<>>;

// Clips as cached: per clip its name, rate and samples.
std::vector<uint8_t> Pack(const ClipMap& clips) {
  // The layout must match Unpack: name length, name, rate, sample count, samples. The numbers go
  // low byte first, the samples in the machine's own byte order. A clip named "ab" with 3 samples
  // takes 4 + 2 + 4 + 4 + 6 = 20 bytes.
  std::vector<uint8_t> out;
  auto u32 = [&](uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
  };
  for (const auto& [name, c] : clips) {
    u32(static_cast<uint32_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    u32(static_cast<uint32_t>(c.sampleRate));
    u32(static_cast<uint32_t>(c.samples.size()));
    const auto* b = reinterpret_cast<const uint8_t*>(c.samples.data());
    out.insert(out.end(), b, b + c.samples.size() * sizeof(int16_t));
  }
  return out;
}

// Returns false for empty or cut-off data. `clips` may then hold the entries read so far, so the
// caller has to clear it.
bool Unpack(const std::vector<uint8_t>& in, ClipMap& clips) {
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
    // Dividing the bytes left, rather than multiplying `count`, keeps the check clear of overflow:
    // 10 bytes left hold at most 5 samples.
    if (!u32(rate) || !u32(count) || (in.size() - at) / sizeof(int16_t) < count) return false;
    c.sampleRate = static_cast<int>(rate);
    c.samples.resize(count);
    // The samples may start at an odd offset, so they are copied as bytes and not read through an
    // int16_t pointer.
    std::memcpy(c.samples.data(), in.data() + at, count * sizeof(int16_t));
    at += count * sizeof(int16_t);
    clips.emplace(c.name, std::move(c));
  }
  return !clips.empty();
}

// Recipes wait here until MakePending turns them all into clips; its callers hold `lock`. Clips
// are never erased, and map nodes do not move, so pointers given out by Find stay valid as the
// bank grows.
struct Bank {
  std::mutex lock;
  std::map<std::string, ClipRecipe, std::less<>> recipes;  // defined, not made yet
  ClipMap clips;
  // Synthesis is a good part of a start: the samples come from the disk cache when this build made
  // the same set of clips before (recipes are code, so the program's identity stands for them).
  void MakePending() {
    if (recipes.empty()) return;
    // The map is sorted, so the key does not depend on the order in which the clips were defined.
    std::string names = "sound bank";
    for (const auto& kv : recipes) names += "\n" + kv.first;
    const uint64_t key = AssetCache::HashText(names, AssetCache::ProgramKey());
    ClipMap made;
    const auto bytes = AssetCache::Get("sounds", key);
    bool cached = bytes && Unpack(*bytes, made) && made.size() == recipes.size();
    // Equal counts plus every pending name present means the cached set is exactly the one wanted;
    // anything else is synthesised again.
    for (const auto& kv : recipes) cached = cached && made.count(kv.first);
    if (!cached) {
      made.clear();
      // Recipes run while the bank's lock is held, so a recipe must not call AudioClips itself:
      // the mutex is not recursive.
      for (auto& [name, recipe] : recipes) {
        AudioClip c = recipe();
        c.name = name;
        made.emplace(name, std::move(c));
      }
      AssetCache::Put("sounds", key, Pack(made));
    }
    for (auto& kv : made) clips.emplace(kv.first, std::move(kv.second));
    // Cleared last, so a recipe that throws leaves the whole set pending for a later try.
    recipes.clear();
  }
};

Bank& TheBank() {
  static Bank bank;
  return bank;
}

// Little-endian writer into a buffer sized up front.
struct ByteWriter {
  // Moves on with each write and checks no bounds; the buffer must be large enough beforehand.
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

void AudioClips::Define(std::string name, ClipRecipe recipe) {
  Bank& bank = TheBank();
  std::lock_guard<std::mutex> hold(bank.lock);
  // Names already synthesised count as taken too, and an empty recipe is refused because calling
  // it would throw.
  if (bank.clips.count(name) || bank.recipes.count(name) || !recipe) return;
  bank.recipes.emplace(std::move(name), std::move(recipe));
}

void AudioClips::Load() {
  Bank& bank = TheBank();
  std::lock_guard<std::mutex> hold(bank.lock);
  bank.MakePending();
}

const AudioClip* AudioClips::Find(std::string_view name) {
  Bank& bank = TheBank();
  std::lock_guard<std::mutex> hold(bank.lock);
  if (!bank.recipes.empty()) bank.MakePending();
  auto it = bank.clips.find(name);
  return it == bank.clips.end() ? nullptr : &it->second;
}

std::vector<std::string> AudioClips::Names() {
  Bank& bank = TheBank();
  std::lock_guard<std::mutex> hold(bank.lock);
  bank.MakePending();
  std::vector<std::string> out;
  for (const auto& kv : bank.clips) out.push_back(kv.first);
  return out;
}

std::vector<uint8_t> EncodeWav(const AudioClip& clip) {
  // Two bytes per sample: 100 samples give 200 data bytes and a file of 244.
  const uint32_t data = static_cast<uint32_t>(clip.samples.size() * 2);
  const uint32_t rate = static_cast<uint32_t>(clip.sampleRate);
  std::vector<uint8_t> out(44 + data);
  ByteWriter w{out.data()};
  w.Tag("RIFF");
  // This size leaves out the tag and the size field themselves: 44 + data - 8.
  w.U32(36 + data);
  w.Tag("WAVE");
  w.Tag("fmt ");
  w.U32(16);
  w.U16(1);  // PCM
  w.U16(1);  // mono
  w.U32(rate);
  // Bytes per second, 44100 at a rate of 22050; the next two fields are bytes per sample frame and
  // bits per sample.
  w.U32(rate * 2);
  w.U16(2);
  w.U16(16);
  w.Tag("data");
  w.U32(data);
  for (int16_t s : clip.samples) w.U16(static_cast<uint16_t>(s));
  return out;
}

}  // namespace engine

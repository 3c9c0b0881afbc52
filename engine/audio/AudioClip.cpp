// The clip bank: the clips a game defined, each synthesised once from its recipe.
#include "engine/audio/AudioClip.h"

#include <map>
#include <mutex>

namespace engine {
namespace {

struct Bank {
  std::mutex lock;
  std::map<std::string, ClipRecipe, std::less<>> recipes;  // defined, not made yet
  std::map<std::string, AudioClip, std::less<>> clips;
  void MakePending() {
    for (auto& [name, recipe] : recipes) {
      AudioClip c = recipe();
      c.name = name;
      clips.emplace(name, std::move(c));
    }
    recipes.clear();
  }
};

Bank& TheBank() {
  static Bank bank;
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

void AudioClips::Define(std::string name, ClipRecipe recipe) {
  Bank& bank = TheBank();
  std::lock_guard<std::mutex> hold(bank.lock);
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

#pragma once
// Sound clips. A game ships no sound files: it defines each clip as a recipe of the synthesiser
// (engine/audio/Synth.h) under a stable name, and the clips are synthesised once, into 16-bit
// mono PCM, when they are first needed.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AudioClip {
  std::string name;
  int sampleRate = 22050;
  std::vector<int16_t> samples;  // mono
  float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.f; }
};

// Makes the samples of one clip; the name is set from its definition.
using ClipRecipe = std::function<AudioClip()>;

class AudioClips {
 public:
  // Adds a clip to the bank under `name` (a later definition of the same name is ignored).
  static void Define(std::string name, ClipRecipe recipe);
  // Synthesises every defined clip not made yet (later calls are free). Thread-safe.
  static void Load();
  // Null for an unknown name. Makes the clip first if it is defined and not made yet.
  static const AudioClip* Find(std::string_view name);
  static std::vector<std::string> Names();
};

// The clip as a RIFF/WAVE file image (PCM 16-bit mono), for backends that load files.
std::vector<uint8_t> EncodeWav(const AudioClip& clip);

}  // namespace engine

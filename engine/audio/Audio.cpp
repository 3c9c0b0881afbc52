/*
 * Holds the process's one audio backend and lets callers swap, query or drop it. Each access goes
 * through Current(), a slot created on first use. Asking for the backend while the slot is empty
 * fills it with a null backend.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/SdlMixerBackend.h"

namespace engine {
namespace {
std::unique_ptr<AudioBackend>& Current() {
  static std::unique_ptr<AudioBackend> backend;
  return backend;
}
}  // namespace

void Audio::Use(std::unique_ptr<AudioBackend> backend) {
  if (!dynamic_cast<NullAudioBackend*>(backend.get())) AudioClips::Load();
  auto& cur = Current();
  if (cur) cur->StopAll();
  cur = std::move(backend);
}

NullAudioBackend* Audio::UseNull() {
  auto b = std::make_unique<NullAudioBackend>();
  // Taken before the move empties b; the pointer stays valid until the next Use or Shutdown
  // destroys the backend.
  NullAudioBackend* raw = b.get();
  Use(std::move(b));
  return raw;
}

void Audio::UseDevice() { Use(std::make_unique<SdlMixerBackend>()); }

AudioBackend& Audio::backend() {
  auto& cur = Current();
  if (!cur) cur = std::make_unique<NullAudioBackend>();
  return *cur;
}

NullAudioBackend* Audio::recorder() {
  AudioBackend& b = backend();
  if (auto* n = dynamic_cast<NullAudioBackend*>(&b)) return n;
  if (auto* s = dynamic_cast<SdlMixerBackend*>(&b)) return s->fallback();
  return nullptr;
}

bool Audio::silent() { return dynamic_cast<NullAudioBackend*>(&backend()) != nullptr; }

void Audio::Shutdown() {
  auto& cur = Current();
  if (cur) cur->StopAll();
  cur.reset();
}

}  // namespace engine

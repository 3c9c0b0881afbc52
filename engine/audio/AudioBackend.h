#pragma once
// Where sounds go: a sound device (SdlMixerBackend) or nowhere, on record (NullAudioBackend).
// A voice is one playing instance of a clip; its id stays unique for the whole run, across
// backends, so a stale id never addresses someone else's sound.
#include <atomic>
#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {

using VoiceId = uint64_t;  // 0: no voice

enum class VoiceState { Stopped, Playing, Paused };

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // Starts the clip at `volume` (0..1). Returns 0 when it cannot play.
  virtual VoiceId Play(const AudioClip& clip, float volume, bool loop) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void Pause(VoiceId voice) = 0;
  virtual void Resume(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  // Stopped once a clip without loop has played to its end.
  virtual VoiceState State(VoiceId voice) const = 0;
  virtual void StopAll() = 0;

 protected:
  static VoiceId NewVoiceId() {
    static std::atomic<VoiceId> next{0};
    return ++next;
  }
};

}  // namespace engine

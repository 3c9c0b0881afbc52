#pragma once
// Sound through SDL2_mixer. The device is opened at the first sound, not at start-up, so a run
// that never plays anything never touches it. Without a usable device the backend logs one
// line and from then on behaves as the null backend (recording what would have played).
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"

namespace engine {

class SdlMixerBackend final : public AudioBackend {
 public:
  SdlMixerBackend();
  ~SdlMixerBackend() override;

  const char* name() const override { return "sdl_mixer"; }
  VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  VoiceState State(VoiceId voice) const override;
  void StopAll() override;

  // Opens the device now if that has not been tried yet; false when there is none.
  bool Open();
  bool deviceOpen() const;
  // The stand-in that takes over when no device could be opened.
  NullAudioBackend* fallback();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine

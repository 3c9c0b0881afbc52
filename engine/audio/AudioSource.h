#pragma once
// A sound emitter on an object: one clip by name (see AudioClip.h for the names), played,
// paused and stopped, plus fire-and-forget one-shots. Sounds stop when the source is disabled
// or its object deactivated or destroyed. Volume, mute and AudioListener::volume apply live.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource final : public Component {
  TOVI_COMPONENT(AudioSource)
 public:
  AudioSource() = default;
  // A copy is silent: it shares the settings, not the sounds playing.
  AudioSource(const AudioSource& o)
      : Component(o), clip(o.clip), volume(o.volume), loop(o.loop), mute(o.mute), playOnAwake(o.playOnAwake) {}

  std::string clip;
  float volume = 1.f;  // 0..1
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;  // play whenever the source becomes live

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  // (Re)starts `clip` from its beginning.
  void Play();
  void Pause();
  void UnPause();
  // Stops the clip and every one-shot of this source.
  void Stop();
  // Plays a clip over whatever plays already, at volume x volumeScale.
  void PlayOneShot(std::string_view clipName, float volumeScale = 1.f);
  void PlayOneShot(float volumeScale = 1.f) { PlayOneShot(clip, volumeScale); }
  // True while the main clip plays (not while paused, not for one-shots).
  bool isPlaying() const;
  bool isPaused() const;

  // Called by AudioSystem every frame.
  void RefreshVolume();
  float effectiveVolume() const;

 private:
  const struct AudioClip* Resolve(std::string_view name);
  bool CanPlay();

  VoiceId voice_ = 0;
  float appliedVolume_ = -1.f;
  std::vector<std::pair<VoiceId, float>> oneShots_;  // voice, volume scale
  std::string warnedClip_;
  bool warnedInactive_ = false;
};

}  // namespace engine

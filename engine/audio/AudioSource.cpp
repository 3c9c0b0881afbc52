/*
 * Plays a component's sounds through the current audio backend. The main clip has one voice, while
 * each one-shot has its own voice stored with its volume scale. Enabling registers the source with
 * the scene's AudioSystem, whose refresh passes volume changes on to running voices; disabling
 * stops them and leaves the system. The last volume sent is remembered so that an unchanged one is
 * not sent again.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
float Clamp01(float v) { return v > 0.f ? std::min(v, 1.f) : 0.f; }  // NaN: 0
}  // namespace

void AudioSource::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("clip", clip);
  v("volume", volume);
  v("loop", loop);
  v("mute", mute);
  v("playOnAwake", playOnAwake);
}

float AudioSource::effectiveVolume() const { return mute ? 0.f : Clamp01(volume) * Clamp01(AudioListener::volume); }

void AudioSource::OnEnable() {
  if (GameObject* g = gameObject()) g->scene()->GetSystem<AudioSystem>()->Register(this);
  // Each time the source is enabled, it may warn once more about playing while inactive.
  warnedInactive_ = false;
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (GameObject* g = gameObject())
    if (auto* sys = g->scene()->FindSystem<AudioSystem>()) sys->Unregister(this);
}

const AudioClip* AudioSource::Resolve(std::string_view name) {
  if (name.empty()) return nullptr;
  const AudioClip* c = AudioClips::Find(name);
  // Only the last missing name is remembered: retrying one name warns once, but alternating
  // between two missing names warns each time.
  if (!c && warnedClip_ != name) {
    warnedClip_ = std::string(name);
    Log::Warning("AudioSource on '" + this->name() + "': no clip named '" + warnedClip_ + "'");
  }
  return c;
}

bool AudioSource::CanPlay() {
  if (isActiveAndEnabled()) return true;
  if (!warnedInactive_) {
    warnedInactive_ = true;
    Log::Warning("AudioSource on '" + name() + "' cannot play: it is disabled or inactive");
  }
  return false;
}

void AudioSource::Play() {
  if (!CanPlay()) return;
  const AudioClip* c = Resolve(clip);
  if (!c) return;
  AudioBackend& b = Audio::backend();
  // The old voice is stopped only after the new clip was found, so an unknown name leaves the
  // current sound playing.
  if (voice_) b.Stop(voice_);
  appliedVolume_ = effectiveVolume();
  // A clip that cannot play gives 0, which the other methods read as no voice.
  voice_ = b.Play(*c, appliedVolume_, loop);
}

void AudioSource::Pause() {
  if (voice_) Audio::backend().Pause(voice_);
}

void AudioSource::UnPause() {
  if (voice_) Audio::backend().Resume(voice_);
}

void AudioSource::Stop() {
  AudioBackend& b = Audio::backend();
  if (voice_) b.Stop(voice_);
  voice_ = 0;
  for (auto& [v, scale] : oneShots_) b.Stop(v);
  oneShots_.clear();
}

void AudioSource::PlayOneShot(std::string_view clipName, float volumeScale) {
  if (!CanPlay()) return;
  const AudioClip* c = Resolve(clipName);
  if (!c) return;
  if (effectiveVolume() != appliedVolume_) RefreshVolume();  // keep every voice of the source in step
  AudioBackend& b = Audio::backend();
  // Finished one-shots are dropped here as well as every frame, so a burst cannot pile up.
  std::erase_if(oneShots_, [&](const auto& o) { return b.State(o.first) == VoiceState::Stopped; });
  const float scale = Clamp01(volumeScale);
  // The scale is kept so later volume changes can be multiplied by it: a scale of 0.4 plays at 0.2
  // while the source is at 0.5, and at 0.4 once it is at 1.
  if (VoiceId v = b.Play(*c, effectiveVolume() * scale, false)) oneShots_.push_back({v, scale});
}

// voice_ keeps its id after the clip ends by itself, so the backend has to be asked for the state.
bool AudioSource::isPlaying() const { return voice_ && Audio::backend().State(voice_) == VoiceState::Playing; }
bool AudioSource::isPaused() const { return voice_ && Audio::backend().State(voice_) == VoiceState::Paused; }

void AudioSource::RefreshVolume() {
  AudioBackend& b = Audio::backend();
  if (!oneShots_.empty())
    std::erase_if(oneShots_, [&](const auto& o) { return b.State(o.first) == VoiceState::Stopped; });
  if (!voice_ && oneShots_.empty()) return;
  const float v = effectiveVolume();
  if (v == appliedVolume_) return;
  appliedVolume_ = v;
  if (voice_) b.SetVolume(voice_, v);
  for (auto& [id, scale] : oneShots_) b.SetVolume(id, v * scale);
}

}  // namespace engine

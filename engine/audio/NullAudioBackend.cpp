/*
 * Imitates playback without sound by comparing the unscaled clock with each voice's start and
 * length. Nothing runs per frame: whether a voice has ended is worked out when asked, so ended
 * voices can stay in the map until they are removed. Play also keeps a bounded record of what was
 * started.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/core/Time.h"

namespace engine {

bool NullAudioBackend::Ended(const Voice& v) const {
  if (v.loop) return false;
  // A paused voice is judged at the moment it was paused, so it does not age.
  const double now = v.paused ? v.pausedAt : Time::unscaledTime;
  return now - v.start >= v.length;
}

void NullAudioBackend::Prune() {
  std::erase_if(voices_, [&](const auto& kv) { return Ended(kv.second); });
}

VoiceId NullAudioBackend::Play(const AudioClip& clip, float volume, bool loop) {
  // Ended voices are swept out only once the map has grown, which keeps it from piling up; running
  // voices stay, even beyond 64.
  if (voices_.size() > 64) Prune();
  const VoiceId id = NewVoiceId();
  voices_[id] = Voice{clip.name, volume, Time::unscaledTime, clip.length(), loop};
  played_.push_back({clip.name, volume, Time::unscaledTime, loop});
  ++total_;
  while (played_.size() > kMaxRecord) played_.pop_front();
  return id;
}

void NullAudioBackend::Stop(VoiceId voice) { voices_.erase(voice); }

void NullAudioBackend::Pause(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || it->second.paused || Ended(it->second)) return;
  it->second.paused = true;
  it->second.pausedAt = Time::unscaledTime;
}

void NullAudioBackend::Resume(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || !it->second.paused) return;
  // Moves the start by the length of the pause. Started at 10, paused at 12 and resumed at 15, the
  // voice now starts at 13 and has still played 2 seconds.
  it->second.start += Time::unscaledTime - it->second.pausedAt;
  it->second.paused = false;
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.volume = volume;
}

VoiceState NullAudioBackend::State(VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end() || Ended(it->second)) return VoiceState::Stopped;
  return it->second.paused ? VoiceState::Paused : VoiceState::Playing;
}

void NullAudioBackend::StopAll() { voices_.clear(); }

int NullAudioBackend::CountPlayed(std::string_view clip) const {
  int n = 0;
  // Counts only what the record still holds; older plays drop out of it.
  for (const auto& p : played_) n += p.clip == clip;
  return n;
}

float NullAudioBackend::VoiceVolume(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() || Ended(it->second) ? -1.f : it->second.volume;
}

float NullAudioBackend::LiveVolume(std::string_view clip) const {
  VoiceId newest = 0;
  float volume = -1.f;
  // Ids grow with each Play, so the highest id is the latest voice of the clip; -1 means none is
  // live.
  for (const auto& [id, v] : voices_)
    if (id > newest && v.clip == clip && !Ended(v)) {
      newest = id;
      volume = v.volume;
    }
  return volume;
}

int NullAudioBackend::liveVoices() const {
  int n = 0;
  for (const auto& kv : voices_) n += !Ended(kv.second);
  return n;
}

}  // namespace engine

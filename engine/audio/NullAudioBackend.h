#pragma once
// Plays nothing and keeps a record of what would have played, so headless runs stay silent
// and tests can assert on sounds. Voices end on the real-time clock (Time::unscaledTime), as a
// device would end them.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace engine {

struct PlayedSound {
  std::string clip;
  float volume = 0.f;  // as started: source volume x listener volume, 0 when muted
  double time = 0.0;   // Time::unscaledTime when started
  bool loop = false;
};

class NullAudioBackend final : public AudioBackend {
 public:
  const char* name() const override { return "null"; }
  VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  VoiceState State(VoiceId voice) const override;
  void StopAll() override;

  // The most recent plays, oldest first (a long run keeps only the last kMaxRecord).
  static constexpr std::size_t kMaxRecord = 4096;
  const std::deque<PlayedSound>& played() const { return played_; }
  std::size_t totalPlayed() const { return total_; }
  int CountPlayed(std::string_view clip) const;
  const PlayedSound* LastPlayed() const { return played_.empty() ? nullptr : &played_.back(); }
  void ClearRecord() { played_.clear(); }
  // Current volume of a voice that is still playing or paused; -1 otherwise.
  float VoiceVolume(VoiceId voice) const;
  // Current volume of the newest live voice of `clip`; -1 when none plays.
  float LiveVolume(std::string_view clip) const;
  int liveVoices() const;

 private:
  struct Voice {
    std::string clip;
    float volume;
    double start;  // moved forward by pauses
    double length;
    bool loop;
    bool paused = false;
    double pausedAt = 0.0;
  };
  bool Ended(const Voice& v) const;
  void Prune();

  std::unordered_map<VoiceId, Voice> voices_;
  std::deque<PlayedSound> played_;
  std::size_t total_ = 0;
};

}  // namespace engine

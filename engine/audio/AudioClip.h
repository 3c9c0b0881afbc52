#pragma once
// Sound clips. The game ships no sound files: every clip is synthesised once, at start-up,
// into 16-bit mono PCM and looked up by its stable name.
//
// Clip names (the bank holds exactly these):
//   click, click_soft        UI taps and keypad keys
//   pop                      an item popping up
//   chime, chime_up          a notice; a rising arpeggio for an achievement
//   register_bell            a till bell with drawer rattle
//   paper_rustle             notes of paper money
//   coin_clink               two coins
//   beep                     a scanner beep
//   error, success           a wrong entry; an accepted payment
//   thud, box_open, whoosh   a box dropped, opened, picked up
//   door, footstep
//   voice_yes_low/high, voice_no_low/high, voice_murmur_low/high
//                            short voice-like tones (a lower and a higher voice)
//   music_loop               an 8 s background loop
#include <array>
#include <cstdint>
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

inline constexpr std::array<const char*, 23> kClipNames = {"click",
                                                           "click_soft",
                                                           "pop",
                                                           "chime",
                                                           "chime_up",
                                                           "register_bell",
                                                           "paper_rustle",
                                                           "coin_clink",
                                                           "beep",
                                                           "error",
                                                           "success",
                                                           "thud",
                                                           "box_open",
                                                           "whoosh",
                                                           "door",
                                                           "footstep",
                                                           "voice_yes_low",
                                                           "voice_yes_high",
                                                           "voice_no_low",
                                                           "voice_no_high",
                                                           "voice_murmur_low",
                                                           "voice_murmur_high",
                                                           "music_loop"};

class AudioClips {
 public:
  // Synthesises the bank (first call only; later calls are free). Thread-safe.
  static void Load();
  // Null for an unknown name.
  static const AudioClip* Find(std::string_view name);
  static std::vector<std::string> Names();
};

// The clip as a RIFF/WAVE file image (PCM 16-bit mono), for backends that load files.
std::vector<uint8_t> EncodeWav(const AudioClip& clip);

}  // namespace engine

#pragma once
// The game's sound clips: each defined by name as a recipe of the engine's synthesiser.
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
//   voice_yes_low/high, voice_no_low/high, voice_murmur_low/high, voice_later_low/high,
//   voice_empty_low/high     short voice-like tones (a lower and a higher voice): yes, no, a
//                            missing product, come back later, the shop is empty
//   music_loop               an 8 s background loop
#include <array>

namespace game {

inline constexpr std::array<const char*, 27> kClipNames = {"click",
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
                                                           "voice_later_low",
                                                           "voice_later_high",
                                                           "voice_empty_low",
                                                           "voice_empty_high",
                                                           "music_loop"};

// Defines every clip above in the engine's clip bank and makes them; safe to call more than once.
void DefineGameSounds();

}  // namespace game

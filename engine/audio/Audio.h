#pragma once
// Chooses where sounds go. The application picks once at start-up:
//   Audio::UseDevice()  a window run: SDL2_mixer, device opened at the first sound
//   Audio::UseNull()    --headless and tests: nothing is played, everything is recorded
// Until one is chosen the null backend is in use. A device synthesises the clip bank when it is
// chosen; the null backend makes each clip when it is first asked for.
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"

namespace engine {

class Audio {
 public:
  static NullAudioBackend* UseNull();
  static void UseDevice();
  static void Use(std::unique_ptr<AudioBackend> backend);
  static AudioBackend& backend();
  // The recorder in use: the null backend, or the device backend's stand-in when no device
  // could be opened. Null while a real device plays.
  static NullAudioBackend* recorder();
  // True while the null backend is in use: nothing is heard.
  static bool silent();
  // Stops every voice and closes the device (before SDL_Quit).
  static void Shutdown();
};

}  // namespace engine

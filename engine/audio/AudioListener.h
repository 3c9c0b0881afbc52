#pragma once
// The ear of the scene: one master volume over every source (0..1), applied live.
namespace engine {

struct AudioListener {
  static inline float volume = 1.f;
};

}  // namespace engine

#pragma once
// Keeps the voices of a scene's live audio sources at their current volume (the source's
// volume and mute and the listener volume can change while a sound plays).
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class AudioSource;

class AudioSystem final : public SceneSystem {
 public:
  explicit AudioSystem(Scene&) {}
  int Order() const override { return 200; }
  const char* ProfileName() const override { return "audio"; }
  void LateUpdate(float) override;

  void Register(AudioSource* s);
  void Unregister(AudioSource* s);
  const std::vector<AudioSource*>& sources() const { return sources_; }

 private:
  std::vector<AudioSource*> sources_;  // live sources; each leaves in its OnDisable
};

}  // namespace engine

#pragma once
// Follows the saved volumes: the music and the interface click play at the music and sound
// switches' values, read every frame; every button of the scene clicks.
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"

class ToviAudio : public engine::Behaviour {
  TOVI_COMPONENT(ToviAudio)

 public:
  engine::Ref<engine::AudioSource> MusicBg;
  engine::Ref<engine::AudioSource> SoundClick;

  void Start() override;
  void LateUpdate() override;
  // Buttons that outlive the scene (the advertising panels) drop this scene's click handler.
  void OnDestroy() override;

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("MusicBg", MusicBg);
    v("SoundClick", SoundClick);
  }

 private:
  std::vector<std::pair<engine::Ref<engine::Button>, engine::ListenerToken>> clicks_;
};

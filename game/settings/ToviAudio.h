#pragma once
// Follows the saved volumes: the music and the interface click play at the music and sound
// switches' values, read every frame; every button of the scene clicks.
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"

class ToviAudio : public engine::Behaviour {
  TOVI_COMPONENT(ToviAudio)

 public:
  engine::Ref<engine::AudioSource> MusicBg;
  engine::Ref<engine::AudioSource> SoundClick;

  void Start() override;
  void LateUpdate() override;

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("MusicBg", MusicBg);
    v("SoundClick", SoundClick);
  }
};

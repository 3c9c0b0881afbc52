#include "game/settings/ToviAudio.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/core/ToviBackend.h"

using Tovimont::ToviBackend;
using Tovimont::VolumeMode;

void ToviAudio::Start() {
  if (MusicBg) MusicBg->Play();
  const engine::Ref<engine::AudioSource> click = SoundClick;
  for (engine::Button* b : engine::GameObject::FindObjectsOfType<engine::Button>(true))
    b->onClick.AddListener([click] {
      if (click) click->Play();
    });
}

void ToviAudio::LateUpdate() {
  // The effect switch is saved but applied nowhere: effects play at their own volume.
  if (MusicBg) MusicBg->volume = ToviBackend::GetVolume(VolumeMode::music);
  if (SoundClick) SoundClick->volume = ToviBackend::GetVolume(VolumeMode::sound);
}

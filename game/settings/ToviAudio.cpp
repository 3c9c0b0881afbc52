#include "game/settings/ToviAudio.h"

#include "engine/core/Scene.h"
#include "game/core/ToviBackend.h"

using Tovimont::ToviBackend;
using Tovimont::VolumeMode;

void ToviAudio::Start() {
  if (MusicBg) MusicBg->Play();
  const engine::Ref<engine::AudioSource> click = SoundClick;
  for (engine::Button* b : engine::GameObject::FindObjectsOfType<engine::Button>(true))
    clicks_.emplace_back(b, b->onClick.AddListener([click] {
      if (click) click->Play();
    }));
}

void ToviAudio::OnDestroy() {
  for (auto& [button, token] : clicks_)
    if (button) button->onClick.RemoveListener(token);
  clicks_.clear();
}

void ToviAudio::LateUpdate() {
  // The effect switch is saved but applied nowhere: effects play at their own volume.
  if (MusicBg) MusicBg->volume = ToviBackend::GetVolume(VolumeMode::music);
  if (SoundClick) SoundClick->volume = ToviBackend::GetVolume(VolumeMode::sound);
}

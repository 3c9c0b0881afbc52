#include "game/settings/ToviAudio.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Scene.h"
#include "game/core/ToviBackend.h"
#include "game/core/ToviLinker.h"

using Tovimont::ToviBackend;
using Tovimont::VolumeMode;

void ToviAudio::Start() {
  if (MusicBg) MusicBg->Play();
  const engine::Ref<engine::AudioSource> click = SoundClick;
  // The twenty action buttons are left out: the targeting decision binds each of them to one
  // handler at a time (dropping whatever else listens) and takes a button without listeners as
  // not yet bound.
  std::vector<engine::Button*> actions;
  if (auto* linker = engine::GameObject::FindObjectOfType<ToviLinker>(true))
    linker->ForEachButton([&](std::string_view, engine::Button* b) { actions.push_back(b); });
  for (engine::Button* b : engine::GameObject::FindObjectsOfType<engine::Button>(true)) {
    if (std::find(actions.begin(), actions.end(), b) != actions.end()) continue;
    clicks_.emplace_back(b, b->onClick.AddListener([click] {
      if (click) click->Play();
    }));
  }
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

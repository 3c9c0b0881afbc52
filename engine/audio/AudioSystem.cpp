/*
 * Holds each registered source once, without owning it, and has them all refresh their volume in
 * every LateUpdate.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"

namespace engine {

void AudioSystem::Register(AudioSource* s) {
  if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioSystem::Unregister(AudioSource* s) { std::erase(sources_, s); }

void AudioSystem::LateUpdate(float) {
  for (AudioSource* s : sources_) s->RefreshVolume();
}

}  // namespace engine

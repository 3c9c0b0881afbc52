/*
 * Maps each volume mode to a preference key, reads and writes the value under it, and picks the
 * icon that matches.
 */
#include <string_view>

#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "game/core/ToviBackend.h"

namespace Tovimont {
namespace {

std::string_view VolumeKey(VolumeMode mode) {
  switch (mode) {
    case VolumeMode::music:
      return "ToviMusic";
    case VolumeMode::sound:
      return "ToviSound";
    case VolumeMode::effect:
      return "ToviEffect";
    default:
      // An unknown mode gives an empty key, so reading yields 0 and writing does nothing.
      return {};
  }
}

}  // namespace

float ToviBackend::GetVolume(VolumeMode Mode) {
  const std::string_view key = VolumeKey(Mode);
  return key.empty() ? 0.f : engine::PreferenceStore::Instance().GetFloat(key, 0.f);
}

void ToviBackend::SetVolume(float Value, VolumeMode Mode) {
  const std::string_view key = VolumeKey(Mode);
  if (!key.empty()) engine::PreferenceStore::Instance().SetFloat(key, Value);
}

void ToviBackend::ChangeSpriteModeFromFloat(const std::string& Active, const std::string& Inactive,
                                            engine::Image* Manager, float Value) {
  if (!Manager) return;
  // Exact comparison is enough because the toggles store just 0 or 1; any other value keeps the
  // current sprite.
  if (Value == 0.f)
    Manager->sprite = Inactive;
  else if (Value == 1.f)
    Manager->sprite = Active;
}

}  // namespace Tovimont

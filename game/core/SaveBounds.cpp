/*
 * Judges saved world records and copies doubtful values to a spare key. SoundWorldRecord rejects
 * only records that parse but hold impossible numbers; short or unreadable ones pass, since the
 * rebuild deals with them.
 */
#include "game/core/SaveBounds.h"

#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/NumberText.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/WorldSave.h"

namespace savecheck {
namespace {

using engine::PreferenceStore;
using engine::PrefKind;

// The negated comparison also rejects NaN, for which every comparison is false.
bool InBounds(const glm::vec3& v, float limit) {
  for (int i = 0; i < 3; ++i)
    if (!(std::abs(v[i]) <= limit)) return false;
  return true;
}

}  // namespace

// Finds a free name, so earlier copies survive: "World" goes to "WorldBroken", then
// "WorldBroken2". The original key is left in place.
std::string SetAside(PreferenceStore& store, std::string_view key, std::string_view why) {
  std::string aside = std::string(key) + "Broken";
  for (int n = 2; store.HasKey(aside); ++n) aside = std::string(key) + "Broken" + std::to_string(n);
  // The copy keeps the value's kind.
  switch (store.Kind(key)) {
    case PrefKind::Int:
      store.SetInt(aside, store.GetInt(key));
      break;
    case PrefKind::Float:
      store.SetFloat(aside, store.GetFloat(key));
      break;
    default:
      store.SetString(aside, store.GetString(key));
  }
  engine::Log::Warning("Saves: \"" + std::string(key) + "\" " + std::string(why) + "; kept under \"" + aside +
                       "\" and started again");
  return aside;
}

bool SoundWorldRecord(std::string_view record) {
  const std::vector<std::string_view> f = worldsave::SplitFields(record);
  if (f.size() < static_cast<std::size_t>(worldsave::kFieldCount)) return true;  // skipped at the rebuild, kept
  const auto used = engine::ParseInt(f[3]);
  const auto count = engine::ParseInt(f[4]);
  const auto pos = worldsave::TryParseVector3(f[5]);
  const auto rot = worldsave::TryParseVector3(f[6]);
  if (!used || !count || !pos || !rot) return true;  // read as the rebuild always has
  if (*used != 0 && *used != 1) return false;
  // Only an "Interactive Box" has an upper limit on its count.
  if (*count < 0 || (f[0] == "Interactive Box" && *count > kMaxBoxUnits)) return false;
  return InBounds(*pos, kMaxCoordinate) && InBounds(*rot, kMaxAngle);
}

}  // namespace savecheck

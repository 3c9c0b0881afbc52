/*
 * Stores values that callers hand over as text and reads them back by type, all through the one
 * preference store. SaveData parses before it writes, so a rejected text leaves the earlier value
 * in place.
 */
#include "game/core/ToviBackend.h"

#include "engine/core/Log.h"
#include "engine/prefs/NumberText.h"
#include "engine/prefs/PreferenceStore.h"

namespace Tovimont {
namespace {

void Refuse(std::string_view id, std::string_view text, const char* kind) {
  constexpr std::size_t kMax = 64;
  // Keeps the log line short: only the first 64 characters are quoted, with dots to mark the cut.
  std::string shown(text.substr(0, kMax));
  if (text.size() > kMax) shown += "...";
  engine::Log::Error("SaveData: \"" + shown + "\" is not " + kind + "; nothing stored under \"" + std::string(id) +
                     "\"");
}

}  // namespace

bool ToviBackend::SaveData(std::string_view ID, std::string_view Information, DataType Mode) {
  auto& store = engine::PreferenceStore::Instance();
  switch (Mode) {
    // Text is stored as it comes, empty included; only the number kinds can be refused here.
    case DataType::stringV:
      return store.SetString(ID, Information);
    case DataType::floatV:
      // A NaN or infinite money or price value would stick in the save for good.
      if (auto f = engine::ParseFloat(Information, /*allowNonFinite=*/false)) return store.SetFloat(ID, *f);
      Refuse(ID, Information, "a finite float");
      return false;
    case DataType::IntV:
      if (auto i = engine::ParseInt(Information)) return store.SetInt(ID, *i);
      Refuse(ID, Information, "a 32-bit integer");
      return false;
  }
  // Reached only when Mode holds a number outside the enum, which a cast can produce.
  return false;
}

std::string ToviBackend::GetValueFromString(std::string_view ID) {
  return engine::PreferenceStore::Instance().GetString(ID, "");
}

int32_t ToviBackend::GetValueFromInt(std::string_view ID) { return engine::PreferenceStore::Instance().GetInt(ID, 0); }

float ToviBackend::GetValueFromFloat(std::string_view ID) {
  return engine::PreferenceStore::Instance().GetFloat(ID, 0.0f);
}

}  // namespace Tovimont

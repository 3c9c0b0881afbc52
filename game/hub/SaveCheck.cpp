/*
 * Goes through the saved keys of one store and repairs those whose kind or value fails its rule.
 * Check runs one Checker over the day records, the counters, the world save and the deliveries;
 * the steps share the store and a growing report. Each damaged key first goes through Fail, which
 * sets it aside and lists it, and only then is overwritten or deleted. Missing keys are left
 * missing, and Finish hands out the report.
 */
#include "game/hub/SaveCheck.h"

#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "engine/data/DataValue.h"
#include "engine/prefs/NumberText.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Toast.h"
#include "game/computer/PendingDeliveries.h"
#include "game/core/ToviRef.h"
#include "game/core/WorldSave.h"
#include "game/progress/DayLedger.h"

namespace savecheck {
namespace {

using engine::PreferenceStore;
using engine::PrefKind;

bool Finite(float v) { return std::isfinite(v); }

// The running day as kept, when it reads as one.
std::optional<DayRecord> SavedToday(const PreferenceStore& store) {
  // The kind is tested before the text is read. A missing key, another kind or text that does not
  // parse all give no record, and Counters then uses its fixed fallbacks.
  if (store.Kind(DayLedger::kTodayKey) != PrefKind::Text) return std::nullopt;
  auto doc = engine::DataValue::Parse(store.GetString(DayLedger::kTodayKey));
  return doc ? DayRecord::FromData(*doc) : std::nullopt;
}

class Checker {
 public:
  explicit Checker(PreferenceStore& store) : store_(store) {}

  void Fail(std::string_view key, const std::string& why) {
    // Must run while the key still holds the damaged value, so callers write the replacement or
    // delete the key only afterwards.
    SetAside(store_, key, why);
    report_.setAside.emplace_back(key);
  }
  void Note(const std::string& line) {
    engine::Log::Warning("Saves: " + line);
    report_.notes.push_back(line);
  }

  // A float key: present values must be of its kind and pass `sound`; others are replaced.
  template <class Sound>
  void Float(std::string_view key, Sound sound, float replacement) {
    if (!store_.HasKey(key)) return;
    const bool kind = store_.Kind(key) == PrefKind::Float;
    // The value is read only when the kind matches; a wrong kind goes straight to Fail, whose
    // message then names the kind instead of the value.
    if (kind && sound(store_.GetFloat(key))) return;
    Fail(key, kind ? "holds " + engine::FormatFloat(store_.GetFloat(key)) + ", which the game never writes"
                   : std::string("is stored as ") + engine::PrefKindName(store_.Kind(key)) + ", not as a number");
    store_.SetFloat(key, replacement);
  }
  template <class Sound>
  void Int(std::string_view key, Sound sound, int32_t replacement) {
    if (!store_.HasKey(key)) return;
    const bool kind = store_.Kind(key) == PrefKind::Int;
    if (kind && sound(store_.GetInt(key))) return;
    Fail(key, kind ? "holds " + engine::FormatInt(store_.GetInt(key)) + ", which the game never writes"
                   : std::string("is stored as ") + engine::PrefKindName(store_.Kind(key)) + ", not as a whole number");
    store_.SetInt(key, replacement);
  }
  // A text key of another kind, or empty where the game never leaves it empty, goes aside and is
  // removed, so the game starts that part afresh.
  bool Text(std::string_view key, bool emptyIsDamage) {
    // True means the key holds text the caller can go on to decode. A missing key gives false
    // without being reported.
    if (!store_.HasKey(key)) return false;
    if (store_.Kind(key) != PrefKind::Text) {
      Fail(key, std::string("is stored as ") + engine::PrefKindName(store_.Kind(key)) + ", not as text");
      store_.DeleteKey(key);
      return false;
    }
    if (emptyIsDamage && store_.GetString(key).find_first_not_of(" \t\r\n") == std::string::npos) {
      Fail(key, "is empty, which the game never writes");
      store_.DeleteKey(key);
      return false;
    }
    return true;
  }

  void WorldSave() {
    const std::string key(ToviRef::ContainerGamePlay);
    // Furniture is never taken away, so once a shelf has rows kept the world save is never empty.
    bool hasRows = false;
    // A key with a slash counts as a shelf row unless it starts with GamePlayContainers; rfind
    // from position 0 can match only at the very start.
    for (const std::string& k : store_.Keys())
      if (k.find("/") != std::string::npos && k.rfind("GamePlayContainers", 0) != 0) {
        hasRows = true;
        break;
      }
    if (!Text(key, hasRows)) return;
    const std::string text = store_.GetString(key);
    std::vector<std::string> kept;
    std::size_t dropped = 0;
    // Sound records keep their order. With five records of which two fail, the three others are
    // joined again and the report says 2; with none dropped the key is not rewritten.
    for (std::string& record : worldsave::SplitRecords(text)) {
      if (SoundWorldRecord(record))
        kept.push_back(std::move(record));
      else
        ++dropped;
    }
    if (!dropped) return;
    Fail(key, "holds " + std::to_string(dropped) + " record(s) the game never writes");
    store_.SetString(key, worldsave::JoinRecords(kept));
  }

  void Pending() {
    const std::string key(pendingdeliveries::kKey);
    if (!Text(key, false)) return;
    std::vector<std::string> problems;
    // Decode returns what could be used and lists the rest as problems. Each problem becomes a
    // note, while the key is set aside once, before the usable part is written back.
    const pendingdeliveries::Saved kept = pendingdeliveries::Decode(store_.GetString(key), &problems);
    if (problems.empty()) return;
    for (const std::string& p : problems) Note("deliveries on the way: " + p);
    Fail(key, "holds " + std::to_string(problems.size()) + " problem(s)");
    store_.SetString(key, pendingdeliveries::Encode(kept));
  }

  void Days() {
    Text(DayLedger::kTodayKey, true);
    Text(DayLedger::kPastKey, true);
  }

  void Counters() {
    const std::optional<DayRecord> today = SavedToday(store_);
    // Money that cannot be read is rebuilt from the day's figures, which are written with it.
    float money = 0.f;
    // A day started with 100, with sales of 50, purchases of 30 and rewards of 5, gives 125.
    // Without a readable day the replacement is 0.
    if (today) money = static_cast<float>(today->moneyStart + today->sales - today->purchases + today->rewards);
    Float(
        ToviRef::CashValue, [](float v) { return Finite(v) && v >= kMinMoney && v <= kMaxMoney; }, money);
    Int(
        ToviRef::EnergyValue, [](int32_t v) { return v >= 0 && v <= kMaxEnergy; }, 100);
    Int(
        "DaysCounter", [](int32_t v) { return v >= 1 && v <= kMaxDays; }, today ? today->day : 1);
    // The level is kept as a float but must be whole: 3 passes, 2.5 is set aside and becomes 1.
    Float(
        ToviRef::StoreLevel, [](float v) { return Finite(v) && v >= 0.f && v <= kMaxLevel && v == std::floor(v); },
        1.f);
    Float(
        ToviRef::LevelPickedValue, [](float v) { return Finite(v) && v >= 0.f && v <= kMaxLevelPoints; }, 0.f);
  }

  Report Finish() {
    // Only keys set aside bring up the message; notes alone stay in the log and the report. The
    // report is moved out, so this has to be the last call on the checker.
    if (!report_.setAside.empty()) {
      std::string keys;
      for (const std::string& k : report_.setAside) keys += (keys.empty() ? "" : ", ") + k;
      engine::Toast::Show(
          "Part of your save was damaged (" + keys + "). It was kept aside and the game goes on without it.", 8.f);
    }
    return std::move(report_);
  }

 private:
  PreferenceStore& store_;
  Report report_;
};

}  // namespace

Report Check(PreferenceStore& store) {
  // One write for every repair, so a kill meanwhile leaves the save as it was.
  PreferenceStore::Batch batch(store, "setting damaged values aside");
  Checker c(store);
  c.Days();
  c.Counters();
  c.WorldSave();
  c.Pending();
  return c.Finish();
}

}  // namespace savecheck

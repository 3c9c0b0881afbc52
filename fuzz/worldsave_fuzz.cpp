// World-save text: splitting, the four edits and the rebuild's preparation must never crash and
// must keep their invariants on any bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/prefs/NumberText.h"
#include "game/core/WorldSave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The comma expression turns the log echo off and yields true. As a static initializer it runs
  // on the first input only.
  static const bool quiet = (engine::Log::SetEcho(false), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> records = worldsave::SplitRecords(text);
  // Splitting what was joined gives the same records back (none is empty or holds a line end).
  if (worldsave::SplitRecords(worldsave::JoinRecords(records)) != records) std::abort();
  for (const std::string& r : records) {
    const auto fields = worldsave::SplitFields(r);
    const auto id = worldsave::Identity(r);
    // A record has an identity only if it has at least kFieldCount fields, and that identity is
    // the leading part of the record's own text, as the next check demands.
    if (id && fields.size() < static_cast<std::size_t>(worldsave::kFieldCount)) std::abort();
    if (id && r.compare(0, id->size(), *id) != 0) std::abort();
  }
  if (!records.empty()) {
    const std::string& first = records.front();
    const auto fields = worldsave::SplitFields(first);
    if (fields.size() >= static_cast<std::size_t>(worldsave::kFieldCount)) {
      // A count that is not a number becomes 0, so the move is still tried on such a record.
      const int count = engine::ParseInt(fields[4]).value_or(0);
      const std::string moved =
          worldsave::MoveRecord(text, {fields[0], fields[2], fields[1], count}, {1.f, 2.f, 3.f}, {0.f, 90.f, 0.f});
      // A move may leave fewer records than before, but not more.
      if (worldsave::SplitRecords(moved).size() > records.size()) std::abort();
    }
    if (auto added = worldsave::AddRecord(text, first))
      if (worldsave::SplitRecords(*added).size() > records.size() + 1) std::abort();
    if (auto removed = worldsave::RemoveRecord(text, first))
      if (worldsave::SplitRecords(*removed).size() > records.size()) std::abort();
  }
  worldsave::RebuildReport report;
  const auto prepared = worldsave::PrepareRebuild(records, nullptr, &report);
  if (prepared.size() > worldsave::kMaxRebuiltRecords) std::abort();
  // Each record is accounted for exactly once: prepared, left out or counted as a twin. With 10
  // records, 2 left out and 1 twin, exactly 7 must be prepared.
  if (prepared.size() + report.leftOut + report.twins != records.size()) std::abort();
  return 0;
}

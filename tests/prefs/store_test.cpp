/*
 * Tests PreferenceStore directly: reading each kind, reopening, failed writes, unreadable rows, a
 * missing folder and the shared instance. Set picks the writer for the kind a variant holds, and
 * ExpectReads then asks every reader, so one table of cases serves both the memory store and the
 * file. Where a test needs a lock, a bad row or the raw stored text, it uses a separate SQLite
 * connection and goes around the store.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <variant>

#include "PrefsTestUtil.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

using engine::PreferenceStore;
using engine::PrefKind;
using namespace prefstest;

namespace {

using Value = std::variant<std::string, int32_t, float>;

// A variant holds one alternative at a time, so exactly one of the three writers runs.
void Set(PreferenceStore& s, const std::string& key, const Value& v) {
  if (auto* t = std::get_if<std::string>(&v)) s.SetString(key, *t);
  if (auto* i = std::get_if<int32_t>(&v)) s.SetInt(key, *i);
  if (auto* f = std::get_if<float>(&v)) s.SetFloat(key, *f);
}

// Every reader: the value for its own kind, the caller's default for the others.
void ExpectReads(const PreferenceStore& s, const std::string& key, const Value& v) {
  SCOPED_TRACE("key " + key);
  const auto* t = std::get_if<std::string>(&v);
  const auto* i = std::get_if<int32_t>(&v);
  const auto* f = std::get_if<float>(&v);
  EXPECT_TRUE(s.HasKey(key));
  EXPECT_EQ(s.Kind(key), t ? PrefKind::Text : i ? PrefKind::Int : PrefKind::Float);
  // The defaults "dflt", -77 and 4.25 are not among the values tested, so a default can't be
  // mistaken for a stored value.
  EXPECT_EQ(s.GetString(key, "dflt"), t ? *t : "dflt");
  EXPECT_EQ(s.GetInt(key, -77), i ? *i : -77);
  // Bit patterns, so -0, NaN and the smallest subnormal count too.
  EXPECT_EQ(std::bit_cast<uint32_t>(s.GetFloat(key, 4.25f)), std::bit_cast<uint32_t>(f ? *f : 4.25f));
}

const std::vector<std::pair<std::string, Value>>& Cases() {
  // The values sit at the edges of their kinds. 16777216 is 2 to the 24th, beyond which a float
  // can no longer hold every whole number. The text with a nul is given its length of 3, because
  // otherwise it would end after the "a". An empty key is a key like the others.
  static const std::vector<std::pair<std::string, Value>> cases = {
      {"int zero", int32_t{0}},
      {"int min", std::numeric_limits<int32_t>::min()},
      {"int max", std::numeric_limits<int32_t>::max()},
      {"float tenth", 0.1f},
      {"float third", 1.0f / 3.0f},
      {"float negative zero", -0.0f},
      {"float subnormal", std::numeric_limits<float>::denorm_min()},
      {"float max", std::numeric_limits<float>::max()},
      {"float big whole", 16777216.0f},
      {"float inf", -std::numeric_limits<float>::infinity()},
      {"float nan", std::numeric_limits<float>::quiet_NaN()},
      {"text empty", std::string()},
      {"text unicode", std::string("Tovi's M\xC3\xA4rkt \xE2\x9C\x93")},
      {"text with nul", std::string("a\0b", 3)},
      {"text sql", std::string("'); DROP TABLE prefs; --")},
      {"text long", std::string(100000, 'x')},
      {"", std::string("empty key")},
      {"key \"quoted\" ' %s", int32_t{5}},
  };
  return cases;
}

}  // namespace

TEST(PreferenceStore, ReadsEachKindAndDefaultsForAbsentOrOtherKind) {
  // An empty path gives a store that lives in memory, so this test touches no file.
  PreferenceStore s{std::filesystem::path{}};
  EXPECT_FALSE(s.HasKey("missing"));
  EXPECT_EQ(s.Kind("missing"), PrefKind::None);
  EXPECT_EQ(s.GetString("missing", "d"), "d");
  EXPECT_EQ(s.GetInt("missing", 1), 1);
  EXPECT_EQ(s.GetFloat("missing", 10000.0f), 10000.0f);

  for (auto& [key, v] : Cases()) Set(s, key, v);
  for (auto& [key, v] : Cases()) ExpectReads(s, key, v);

  // A write replaces the value whatever kind it had.
  s.SetInt("k", 3);
  s.SetString("k", "now text");
  // Also asks the int reader, which must now give its default and not the old 3.
  ExpectReads(s, "k", std::string("now text"));
  s.SetFloat("k", 2.5f);
  ExpectReads(s, "k", 2.5f);
}

TEST(PreferenceStore, ValuesComeBackExactlyAfterReopening) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  {
    PreferenceStore s(file);
    ASSERT_TRUE(s.isPersistent());
    for (auto& [key, v] : Cases()) Set(s, key, v);
    s.SetString("changed kind", "first");
    s.SetInt("changed kind", 9);
  }
  PreferenceStore s(file);
  EXPECT_FALSE(s.recoveredFromCorruption());
  for (auto& [key, v] : Cases()) ExpectReads(s, key, v);
  ExpectReads(s, "changed kind", int32_t{9});
  // The extra one is "changed kind": its two writes leave a single entry, since a key holds one
  // value whatever the kind.
  EXPECT_EQ(s.size(), Cases().size() + 1);
  EXPECT_EQ(IntegrityCheck(file), "ok");
}

TEST(PreferenceStore, FailedWriteKeepsTheValueForTheRunAndSaysSo) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  // The short timeout keeps the blocked write below from waiting long for the lock.
  PreferenceStore s(file, {.busyTimeoutMs = 20});
  ASSERT_TRUE(s.SetInt("before", 1));

  // Another connection holds the write lock, so the store's write cannot commit.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const auto since = engine::Log::lastSeq();
  EXPECT_FALSE(s.SetInt("during", 2));
  // The value is kept in memory even though SetInt returned false, so the result tells whether it
  // was saved, not whether it can be read.
  EXPECT_EQ(s.GetInt("during", 0), 2);
  EXPECT_TRUE(engine::Log::Contains("could not write \"during\"", since));
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  // The lock is already released, but the problem stands until a write succeeds.
  EXPECT_EQ(s.writeProblem(), "another program holds the save");

  // The next write that works also writes what the failed one left out.
  EXPECT_TRUE(s.SetInt("after", 3));
  EXPECT_TRUE(engine::Log::Contains("works again", since));
  EXPECT_EQ(s.writeProblem(), "");
  // Only "after" was set since the failure, so this row shows that the store remembered the
  // unsaved key and wrote it along.
  EXPECT_EQ(RawValue(file, "during"), "2");
  EXPECT_EQ(RawValue(file, "after"), "3");
}

TEST(PreferenceStore, UnreadableRowsAreSkippedAndTheRestLoads) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  { PreferenceStore(file).SetInt("good", 4); }
  // Four rows, each unreadable in its own way: letters where a number belongs, a kind the store
  // does not know, a decimal comma, and 99999999999, which is above the int32_t limit of
  // 2147483647. The count in the log message must match them.
  ExecSql(file,
          "INSERT INTO prefs VALUES('int text', 2, 'abc'), ('unknown kind', 9, '1'),"
          " ('comma float', 3, '1,5'), ('int too big', 2, '99999999999')");
  const auto since = engine::Log::lastSeq();
  PreferenceStore s(file);
  // Single bad rows are no reason to move the whole file aside; that would take the good value
  // with it.
  EXPECT_FALSE(s.recoveredFromCorruption());
  EXPECT_EQ(s.GetInt("good", 0), 4);
  for (const char* bad : {"int text", "unknown kind", "comma float", "int too big"}) EXPECT_FALSE(s.HasKey(bad)) << bad;
  EXPECT_TRUE(engine::Log::Contains("ignored 4 unreadable value(s)", since));
  // Such a key can be written over.
  EXPECT_TRUE(s.SetFloat("comma float", 1.5f));
  EXPECT_EQ(RawValue(file, "comma float"), "1.5");
}

TEST(PreferenceStore, AMissingFolderGivesAMemoryOnlyStoreAndMovesNothing) {
  TempDir dir;
  PreferenceStore s(dir / "no-such-folder" / "prefs.sqlite3");
  EXPECT_FALSE(s.isPersistent());
  EXPECT_FALSE(s.recoveredFromCorruption());
  EXPECT_FALSE(s.openProblem().empty());
  // Returns false because nothing reaches a file, yet the value can be read for the rest of the
  // run.
  EXPECT_FALSE(s.SetInt("k", 5));
  EXPECT_EQ(s.GetInt("k", 0), 5);
  // Neither the missing folder nor a file set aside may have been created.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(PreferenceStore, InstanceLivesInTheDataFolder) {
  TempDir dir;
  const auto data = dir / "nested" / "data";
  // OpenInstance makes the missing folders itself, whereas a store constructed on a path in a
  // missing folder stays in memory.
  PreferenceStore::OpenInstance(data).SetString("storeName", "Corner");
  EXPECT_TRUE(std::filesystem::exists(data / PreferenceStore::kFileName));
  // Closing in between makes the second OpenInstance read the name from the file.
  PreferenceStore::CloseInstance();
  EXPECT_EQ(PreferenceStore::OpenInstance(data).GetString("storeName"), "Corner");
  PreferenceStore::CloseInstance();
  // Without an opened file the game still runs, on a store that keeps nothing.
  EXPECT_FALSE(PreferenceStore::Instance().isPersistent());
  EXPECT_FALSE(PreferenceStore::Instance().HasKey("storeName"));
  // Instance() above brought a store into being without OpenInstance, so it is closed too and does
  // not carry over into other tests.
  PreferenceStore::CloseInstance();
}

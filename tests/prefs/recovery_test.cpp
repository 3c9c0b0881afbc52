/*
 * Damages a save in several ways, opens a PreferenceStore on it, and checks that the bad file is
 * moved aside unchanged while a working store starts under the old name. The bytes are read before
 * the store opens, because afterwards the name belongs to a new file. Blocks close one store
 * before the next opens the same path. An unfinished new save left from an earlier start is the
 * exception: it must not count as corruption.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <regex>

#include "PrefsTestUtil.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

using engine::PreferenceStore;
using namespace prefstest;

namespace {

// The same seed gives the same bytes on every call, so a test can build the expected content again
// without keeping a copy.
std::string Garbage(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}

// A real store of several pages, closed cleanly.
void MakeStore(const fs::path& file, int keys) {
  PreferenceStore s(file);
  for (int i = 0; i < keys; ++i) s.SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
}

// make receives the path the store will open, with nothing there yet, and must leave the damaged
// save at it.
struct Damage {
  const char* name;
  std::function<void(const fs::path&)> make;
};

// Not every entry is a broken file: the table of another shape is a sound SQLite database that the
// store must still refuse, and the folder has no bytes to compare later.
const std::vector<Damage> kDamage = {
    {"garbage bytes with sidecars",
     [](const fs::path& f) {
       WriteFile(f, Garbage(8192, 1));
       WriteFile(f.string() + "-wal", Garbage(4096, 2));
       WriteFile(f.string() + "-shm", Garbage(32768, 3));
     }},
    {"truncated database",
     [](const fs::path& f) {
       MakeStore(f, 400);
       fs::resize_file(f, fs::file_size(f) / 2);
     }},
    {"overwritten pages",
     [](const fs::path& f) {
       MakeStore(f, 400);
       std::string bytes = ReadFile(f);
       // Replaces bytes 8192 to 20479 with as many others, so the length and the start of the file
       // stay as they were. The 400 values of 100 characters make the file long enough to contain
       // that range.
       bytes.replace(4096 * 2, 4096 * 3, Garbage(4096 * 3, 4));
       WriteFile(f, bytes);
     }},
    {"table of another shape", [](const fs::path& f) { ExecSql(f, "CREATE TABLE prefs(a, b)"); }},
    {"a folder in its place", [](const fs::path& f) { fs::create_directory(f); }},
    {"an empty file", [](const fs::path& f) { WriteFile(f, ""); }},
};

}  // namespace

TEST(PreferenceStoreRecovery, UnreadableFileIsMovedAsideAndAFreshStoreStarts) {
  for (const auto& damage : kDamage) {
    SCOPED_TRACE(damage.name);
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    damage.make(file);
    const bool isFile = fs::is_regular_file(file);
    // The folder case has no content to read, so isFile also guards the comparison further down.
    const std::string original = isFile ? ReadFile(file) : "";
    const bool hadWal = fs::exists(file.string() + "-wal");
    const std::string wal = hadWal ? ReadFile(file.string() + "-wal") : "";

    const auto since = engine::Log::lastSeq();
    {
      PreferenceStore s(file);
      ASSERT_TRUE(s.recoveredFromCorruption());
      EXPECT_TRUE(s.isPersistent());
      EXPECT_EQ(s.size(), 0u);
      EXPECT_FALSE(s.openProblem().empty());
      const fs::path aside = s.movedAsidePath();
      EXPECT_TRUE(std::regex_match(aside.filename().string(), std::regex(R"(prefs\.sqlite3\.corrupt-\d{8}T\d{6}Z)")))
          << aside;
      EXPECT_TRUE(engine::Log::Contains("moved it aside to " + aside.string(), since));
      // Nothing of the old file is lost: it sits aside byte for byte, with its WAL beside it.
      if (isFile) {
        EXPECT_TRUE(ReadFile(aside) == original) << "the file aside differs from the original";
      }
      if (hadWal) {
        EXPECT_TRUE(ReadFile(aside.string() + "-wal") == wal) << "the WAL aside differs from the original";
      }
      // Written to the fresh store so that the reopening below can show that the replacement
      // really saves and is not taken for corrupt itself.
      EXPECT_TRUE(s.SetInt("DaysCounter", 2));
    }
    PreferenceStore again(file);
    EXPECT_FALSE(again.recoveredFromCorruption());
    EXPECT_EQ(again.GetInt("DaysCounter", 1), 2);
    EXPECT_EQ(IntegrityCheck(file), "ok");
  }
}

TEST(PreferenceStoreRecovery, ASecondBadFileDoesNotOverwriteTheFirstOneAside) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  WriteFile(file, Garbage(4096, 7));
  fs::path first;
  {
    PreferenceStore s(file);
    first = s.movedAsidePath();
  }
  // The first store left a good file under this name, which has to go before a second bad one
  // takes its place. The name given to a moved file counts time in seconds, so two moves this
  // close together can want the same one.
  fs::remove(file);
  WriteFile(file, Garbage(4096, 8));
  PreferenceStore s(file);
  ASSERT_TRUE(s.recoveredFromCorruption());
  EXPECT_NE(s.movedAsidePath(), first);
  EXPECT_TRUE(ReadFile(first) == Garbage(4096, 7));
  EXPECT_TRUE(ReadFile(s.movedAsidePath()) == Garbage(4096, 8));
}

// A new save is made whole before it takes its name, so a game killed while making one leaves at
// most a half-made file under the other name, which the next start throws away without a word.
TEST(PreferenceStoreRecovery, ANewSaveIsNeverLeftEmptyUnderItsName) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  WriteFile(fs::path(file.string() + ".new"), "");
  {
    PreferenceStore s(file);
    EXPECT_FALSE(s.recoveredFromCorruption()) << s.openProblem();
    // The file has content as soon as the store is open, before the first value is set.
    EXPECT_GT(fs::file_size(file), 0u);
    s.SetInt("k", 3);
  }
  EXPECT_FALSE(fs::exists(file.string() + ".new"));
  PreferenceStore s(file);
  EXPECT_FALSE(s.recoveredFromCorruption());
  EXPECT_EQ(s.GetInt("k", 0), 3);
}

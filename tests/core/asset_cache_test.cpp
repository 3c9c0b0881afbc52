/*
 * Stores byte entries under a pack name and a number, and checks what a later run gets back from
 * the file. AssetCache is static, so the fixture points it at a temporary folder and setting the
 * folder again plays the part of a new run. Put hands over an entry, Flush writes the pack, and
 * Get after NextRun has to read it from disk. The tests cover entries kept and dropped, damaged
 * files and having no folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/AssetCache.h"
#include "engine/core/Log.h"
#include "tests/common/TempDir.h"

using engine::AssetCache;
namespace fs = std::filesystem;

namespace {

class AssetCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    AssetCache::SetFolder(dir.path() / "cache");
  }
  // Runs before `dir` is destroyed, so the cache lets go of the folder first and the next test
  // starts without one.
  void TearDown() override { AssetCache::SetFolder({}); }
  // As the next run sees the folder.
  void NextRun() { AssetCache::SetFolder(dir.path() / "cache"); }
  fs::path File() const { return dir.path() / "cache" / "things.cache"; }
  std::string ReadAll() const {
    std::ifstream f(File(), std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }
  // Replaces the whole file. The stream is a temporary that closes at the end of the statement, so
  // the bytes are written before NextRun.
  void WriteAll(const std::string& bytes) const { std::ofstream(File(), std::ios::binary) << bytes; }

  tovitest::TempDir dir;
  const std::vector<uint8_t> a{1, 2, 3, 4, 5, 6, 7, 8, 9}, b{42};
};

TEST_F(AssetCacheTest, KeepsEntriesAcrossRunsAndAddsToThem) {
  // No file exists yet; that counts as a plain miss.
  EXPECT_FALSE(AssetCache::Get("things", 1));
  AssetCache::Put("things", 1, a);
  AssetCache::Flush();
  NextRun();
  EXPECT_EQ(AssetCache::Get("things", 1), a);
  EXPECT_FALSE(AssetCache::Get("things", 2));
  // A later run adds an entry; what it read stays.
  AssetCache::Put("things", 2, b);
  AssetCache::Flush();
  NextRun();
  EXPECT_EQ(AssetCache::Get("things", 2), b);
  EXPECT_EQ(AssetCache::Get("things", 1), a);
  // A run that never asks for an entry drops it when it writes the pack.
  NextRun();
  // Asking for entry 2 is what keeps it. Entry 1 is not asked for in this run, so the pack written
  // below holds 2 and 3 only.
  EXPECT_EQ(AssetCache::Get("things", 2), b);
  AssetCache::Put("things", 3, a);
  AssetCache::Flush();
  NextRun();
  EXPECT_FALSE(AssetCache::Get("things", 1));
  EXPECT_EQ(AssetCache::Get("things", 2), b);
  EXPECT_EQ(AssetCache::Get("things", 3), a);
}

// A damaged file is never trusted, whatever the damage, and the next write makes it sound.
TEST_F(AssetCacheTest, DamagedFilesAreIgnoredAndWrittenAfresh) {
  AssetCache::Put("things", 1, a);
  AssetCache::Flush();
  const std::string good = ReadAll();
  // Each function gets its own copy of the good bytes, so damage doesn't pile up from one case to
  // the next.
  const std::vector<std::pair<const char*, std::function<std::string(std::string)>>> damage = {
      {"cut short", [](std::string s) { return s.substr(0, s.size() - 3); }},
      {"a flipped byte",
       [](std::string s) {
         // Flips a single bit and keeps the length, so a check of sizes alone would not notice.
         s[s.size() - 2] ^= 0x10;
         return s;
       }},
      {"a longer tail", [](std::string s) { return s + "xyz"; }},
      {"a huge size",
       [](std::string s) {
         s[16 + 8 + 7] = '\x7f';
         return s;
       }},
      {"not a cache", [](std::string) { return std::string("hello"); }},
      {"empty", [](std::string) { return std::string(); }},
  };
  for (const auto& [what, change] : damage) {
    SCOPED_TRACE(what);
    WriteAll(change(good));
    NextRun();
    // The damaged pack must give a miss, not wrong bytes. Writing the entry again then has to
    // replace the file, so the following run finds it.
    EXPECT_FALSE(AssetCache::Get("things", 1));
    AssetCache::Put("things", 1, a);
    AssetCache::Flush();
    NextRun();
    EXPECT_EQ(AssetCache::Get("things", 1), a);
  }
}

TEST_F(AssetCacheTest, WithoutAFolderNothingIsKept) {
  // Undoes the folder from SetUp. Put and Flush must then be harmless, and Get misses even within
  // the same run.
  AssetCache::SetFolder({});
  AssetCache::Put("things", 1, a);
  AssetCache::Flush();
  EXPECT_FALSE(AssetCache::Get("things", 1));
  EXPECT_FALSE(fs::exists(dir.path() / "cache"));
}

}  // namespace

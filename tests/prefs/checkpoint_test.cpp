#include <gtest/gtest.h>

#include "PrefsTestUtil.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/WalCheckpointer.h"

using engine::PreferenceStore;
using namespace prefstest;

// The log is moved into the file off the writing thread: it stays bounded under a stream of
// writes, every value reads back after a reopen, and the file is sound.
TEST(PreferenceStoreCheckpoints, RunOffTheWriterAndKeepTheLogBounded) {
  engine::Log::SetEcho(false);
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  const std::string big(4096, 'w');
  {
    PreferenceStore s(file);
    ASSERT_TRUE(s.checkpointer());
    // Bursts of writes with pauses between them, as a game saves.
    for (int i = 0; i < 3000; ++i) {
      ASSERT_TRUE(s.SetString("k" + std::to_string(i % 50), big + std::to_string(i)));
      if (i % 100 == 99) s.checkpointer()->WaitIdle();
    }
    EXPECT_GT(s.checkpointer()->checkpointsRun(), 0);
    ASSERT_TRUE(s.SetInt("last", 7));
    std::error_code ec;
    // Without checkpoints 3000 pages of 4 KB would pile up.
    EXPECT_LT(fs::file_size(file.string() + "-wal", ec), 8u << 20);
  }
  PreferenceStore again(file);
  ASSERT_FALSE(again.recoveredFromCorruption());
  for (int i = 2950; i < 3000; ++i) EXPECT_EQ(again.GetString("k" + std::to_string(i % 50)), big + std::to_string(i));
  EXPECT_EQ(again.GetInt("last"), 7);
  EXPECT_EQ(IntegrityCheck(file), "ok");
}

// A store that lives in memory has nothing to checkpoint.
TEST(PreferenceStoreCheckpoints, NoneForAMemoryStore) {
  PreferenceStore s{fs::path{}};
  EXPECT_EQ(s.checkpointer(), nullptr);
}

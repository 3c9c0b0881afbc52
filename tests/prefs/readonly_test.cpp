// A save that can be read but not written: its values are kept, the store says why nothing is
// saved, and it writes everything once it can. Runs the store in a child process without root
// rights, since root writes through any file mode.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "PrefsTestUtil.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/common/Mounts.h"

using engine::PreferenceStore;
using namespace prefstest;

namespace {

constexpr uid_t kNobody = 65534;

// Runs `body` in a child process as an ordinary user who owns `owned` (file or folder).
void AsOrdinaryUser(const std::vector<fs::path>& owned, const std::function<void()>& body) {
  const bool root = geteuid() == 0;
  if (root) {
    for (const auto& p : owned) ASSERT_EQ(chown(p.c_str(), kNobody, kNobody), 0) << p;
  }
  fflush(nullptr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (root && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
    body();
    fflush(nullptr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed (status " << status << ")";
}

void MakeSave(const fs::path& file) {
  PreferenceStore s(file);
  ASSERT_TRUE(s.SetFloat("CashValue", 777.f));
  ASSERT_TRUE(s.SetString("NameStore", "Corner"));
}

}  // namespace

TEST(PreferenceStoreReadOnly, AReadOnlyFolderKeepsTheSaveSaysSoAndWritesOnceItCan) {
  TempDir dir;
  const auto file = dir / "prefs.db";
  MakeSave(file);
  const std::string before = ReadFile(file);
  ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
  AsOrdinaryUser({dir.path(), file}, [&] {
    PreferenceStore s(file, {.busyTimeoutMs = 20, .reconnectEveryMs = 0});
    EXPECT_FALSE(s.recoveredFromCorruption());
    EXPECT_EQ(s.GetFloat("CashValue"), 777.f);  // not a fresh shop
    EXPECT_EQ(s.writeProblem(), "the save folder or file is read-only");
    EXPECT_FALSE(s.SetFloat("CashValue", 778.f));
    EXPECT_FALSE(s.SetInt("DaysCounter", 2));
    EXPECT_EQ(s.GetInt("DaysCounter"), 2);
    EXPECT_TRUE(ReadFile(file) == before);

    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    EXPECT_TRUE(s.SetString("NameStore", "Corner Two"));
    EXPECT_EQ(s.writeProblem(), "");
    EXPECT_EQ(RawValue(file, "CashValue"), "778");
    EXPECT_EQ(RawValue(file, "DaysCounter"), "2");
    EXPECT_EQ(RawValue(file, "NameStore"), "Corner Two");
  });
  chmod(dir.path().c_str(), 0755);
}

TEST(PreferenceStoreReadOnly, AWriteProtectedFileServesItsValuesAndTheFailedWritesFollowLater) {
  TempDir dir;
  const auto file = dir / "prefs.db";
  MakeSave(file);
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  AsOrdinaryUser({dir.path(), file}, [&] {
    PreferenceStore s(file, {.busyTimeoutMs = 20, .reconnectEveryMs = 0});
    EXPECT_EQ(s.GetString("NameStore"), "Corner");
    EXPECT_EQ(s.writeProblem(), "the save folder or file is read-only");
    EXPECT_FALSE(s.SetFloat("CashValue", 10.f));
    EXPECT_EQ(RawValue(file, "CashValue"), "777");

    // SQLite gives its side files the mode of the save; they are made writable with it.
    for (const char* suffix : {"", "-wal", "-shm"}) {
      const std::string f = file.string() + suffix;
      if (fs::exists(f)) {
        EXPECT_EQ(chmod(f.c_str(), 0644), 0) << f;
      }
    }
    EXPECT_TRUE(s.SetInt("DaysCounter", 3));
    EXPECT_EQ(s.writeProblem(), "");
    EXPECT_EQ(RawValue(file, "CashValue"), "10");
  });
}

TEST(PreferenceStoreReadOnly, ASaveThatCannotEvenBeReadIsNeverWrittenOver) {
  TempDir dir;
  const auto file = dir / "prefs.db";
  MakeSave(file);
  const std::string before = ReadFile(file);
  ASSERT_EQ(chmod(file.c_str(), 0000), 0);
  ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
  AsOrdinaryUser({dir.path(), file}, [&] {
    PreferenceStore s(file, {.busyTimeoutMs = 20, .reconnectEveryMs = 0});
    EXPECT_FALSE(s.recoveredFromCorruption());
    EXPECT_FALSE(s.writeProblem().empty());
    // Even once the folder and file could be written, the fresh values never replace the save.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    EXPECT_FALSE(s.SetFloat("CashValue", 150.f));
  });
  EXPECT_TRUE(ReadFile(file) == before);
}

// A save on a read-only file system (a data folder on read-only media): SQLite cannot make the
// shared-memory file a WAL save needs, and without care the save reads as broken.
TEST(PreferenceStoreReadOnly, ASaveOnAReadOnlyFileSystemIsPlayedFromAsItIs) {
  TempDir dir;
  const fs::path source = dir / "source", view = dir / "view";
  fs::create_directories(source);
  fs::create_directories(view);
  MakeSave(source / "prefs.db");
  {
    // A killed game leaves its log beside the file; that one must be read too.
    PreferenceStore s(source / "prefs.db");
    ASSERT_TRUE(s.SetInt("DaysCounter", 4));
  }
  for (bool withLog : {false, true}) {
    SCOPED_TRACE(withLog ? "with the log of a killed game" : "after a clean exit");
    if (withLog) {
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        PreferenceStore s(source / "prefs.db");
        s.SetInt("DaysCounter", 5);
        _exit(0);  // no close: the write stays in the log
      }
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      ASSERT_TRUE(fs::exists(source / "prefs.db-wal"));
    }
    tovitest::Mount mount = tovitest::Mount::ReadOnlyView(source, view);
    TOVI_REQUIRE_MOUNT(mount);
    const uint64_t since = engine::Log::lastSeq();
    PreferenceStore s(view / "prefs.db", {.busyTimeoutMs = 20, .reconnectEveryMs = 0});
    EXPECT_FALSE(s.recoveredFromCorruption());
    EXPECT_EQ(s.GetFloat("CashValue"), 777.f);
    EXPECT_EQ(s.GetString("NameStore"), "Corner");
    EXPECT_EQ(s.GetInt("DaysCounter"), withLog ? 5 : 4);
    EXPECT_EQ(s.writeProblem(), "the save folder or file is read-only");
    EXPECT_TRUE(engine::Log::Contains("can be read but not written", since));
    EXPECT_FALSE(engine::Log::Contains("unreadable", since));
    EXPECT_FALSE(s.SetFloat("CashValue", 1.f));
    EXPECT_EQ(s.GetFloat("CashValue"), 1.f);  // the run goes on with it
  }
  EXPECT_EQ(RawValue(source / "prefs.db", "CashValue"), "777");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(source)) names.push_back(e.path().filename().string());
  for (const std::string& n : names) EXPECT_EQ(n.find("corrupt"), std::string::npos) << n;
}

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "PrefsTestUtil.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

using engine::PreferenceStore;
using namespace prefstest;

namespace {

// Built with append: g++ 12 at -O2 warns falsely (-Wrestrict) on "literal" + std::string.
std::string Key(int round, int32_t i) {
  return std::string("r").append(std::to_string(round)).append("k").append(std::to_string(i));
}

std::string Text(int32_t i) { return std::string("v").append(std::to_string(i)); }

// Writes key after key, each of a kind in turn, and reports the number of each on the pipe once
// the store has returned from its write. Never returns.
[[noreturn]] void WriterChild(const fs::path& file, int round, int ackFd) {
  engine::Log::SetEcho(false);
  PreferenceStore s(file);
  for (int32_t i = 0;; ++i) {
    const std::string key = Key(round, i);
    const bool ok = i % 3 == 0   ? s.SetInt(key, i)
                    : i % 3 == 1 ? s.SetFloat(key, static_cast<float>(i) + 0.25f)
                                 : s.SetString(key, Text(i));
    if (!ok) _exit(2);  // an acknowledgement of a failed write would prove nothing
    if (write(ackFd, &i, sizeof i) != sizeof i) _exit(3);
  }
}

void ExpectKey(const PreferenceStore& s, int round, int32_t i) {
  const std::string key = Key(round, i);
  switch (i % 3) {
    case 0:
      ASSERT_EQ(s.GetInt(key, -1), i) << key;
      break;
    case 1:
      ASSERT_EQ(s.GetFloat(key, -1), static_cast<float>(i) + 0.25f) << key;
      break;
    default:
      ASSERT_EQ(s.GetString(key), Text(i)) << key;
  }
}

}  // namespace

TEST(PreferenceStoreCrash, EveryAcknowledgedWriteSurvivesSigkill) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite3";
  std::mt19937 rng(std::random_device{}());
  std::vector<int32_t> lastAck;  // per round

  for (int round = 0; round < 6; ++round) {
    // The last round runs long enough to be sure of many writes and of WAL checkpoints.
    const int killAfterMs = round == 5 ? 60 + static_cast<int>(rng() % 40) : 1 + static_cast<int>(rng() % 80);
    SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(killAfterMs) + " ms");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      WriterChild(file, round, fds[1]);
    }
    close(fds[1]);

    // Keep the pipe drained so the child never waits on it.
    int32_t last = -1;
    auto readAcks = [&](int timeoutMs) {
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, timeoutMs) <= 0) return;
      int32_t buf[1024];
      const ssize_t n = read(fds[0], buf, sizeof buf);
      if (n >= static_cast<ssize_t>(sizeof(int32_t))) last = buf[n / sizeof(int32_t) - 1];
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(killAfterMs);
    while (std::chrono::steady_clock::now() < deadline) readAcks(1);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended on its own, status " << status;
    for (;;) {
      const int32_t before = last;
      readAcks(0);
      if (last == before) break;
    }
    close(fds[0]);
    lastAck.push_back(last);

    PreferenceStore s(file);
    ASSERT_FALSE(s.recoveredFromCorruption()) << s.openProblem();
    for (int r = 0; r <= round; ++r)
      for (int32_t i = 0; i <= lastAck[static_cast<std::size_t>(r)]; ++i) ExpectKey(s, r, i);
    EXPECT_EQ(IntegrityCheck(file), "ok");
  }
  // Make sure the rounds did real work, not just kill the child before it opened the file.
  int32_t most = -1;
  for (int32_t l : lastAck) most = std::max(most, l);
  EXPECT_GT(most, 100);
}

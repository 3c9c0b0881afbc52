#pragma once
// Real file systems for save tests: a read-only view of a folder (a bind mount remounted
// read-only) and a small RAM disk that fills up. Both need the right to mount (root, as CI runs);
// without it a test skips and says why, and with root a mount that fails fails the test, so the
// machine that runs CI always exercises them. TOVI_NO_MOUNTS=1 skips them on purpose.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace tovitest {

class Mount {
 public:
  // `source` seen read-only at `target` (an empty folder).
  static Mount ReadOnlyView(const std::filesystem::path& source, const std::filesystem::path& target) {
    Mount m(target);
    if (!m.Try(::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr))) return m;
    m.mounted_ = true;
    m.Try(::mount(nullptr, target.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr));
    return m;
  }
  // A RAM disk of `bytes` at `target`.
  static Mount SmallDisk(const std::filesystem::path& target, std::size_t bytes) {
    Mount m(target);
    const std::string options = "size=" + std::to_string(bytes);
    if (m.Try(::mount("tovi-test", target.c_str(), "tmpfs", 0, options.c_str()))) m.mounted_ = true;
    return m;
  }
  Mount(Mount&& o) noexcept : target_(std::move(o.target_)), mounted_(o.mounted_), problem_(std::move(o.problem_)) {
    o.mounted_ = false;
  }
  ~Mount() {
    if (mounted_) ::umount2(target_.c_str(), MNT_DETACH);
  }
  // Empty when the mount stands; otherwise why not.
  const std::string& problem() const { return problem_; }
  // Whether a mount that failed must fail the test: root may mount, unless told not to.
  static bool Required() {
    const char* off = std::getenv("TOVI_NO_MOUNTS");
    return geteuid() == 0 && !(off && std::string(off) == "1");
  }

 private:
  explicit Mount(std::filesystem::path target) : target_(std::move(target)) {}
  bool Try(int rc) {
    if (rc == 0) return true;
    if (problem_.empty()) problem_ = std::strerror(errno);
    return false;
  }
  std::filesystem::path target_;
  bool mounted_ = false;
  std::string problem_;
};

}  // namespace tovitest

// In a test body: goes on when `mount` stands, fails the test when root could not mount, and
// skips it (saying so) where mounting is not permitted.
#define TOVI_REQUIRE_MOUNT(mount)                                                                 \
  do {                                                                                            \
    if (!(mount).problem().empty()) {                                                             \
      if (::tovitest::Mount::Required()) FAIL() << "cannot mount as root: " << (mount).problem(); \
      GTEST_SKIP() << "SKIPPED: mounting is not permitted here (" << (mount).problem()            \
                   << "); the file-mode tests stand in";                                          \
    }                                                                                             \
  } while (0)

/*
 * Writes the bytes to a sibling ".part" file, syncs and closes it, and only then renames it over
 * the target; a failure after the open removes the sibling and reports through one shared lambda.
 */
#include "app/sim/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sim {

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
  const std::filesystem::path temp = file.string() + ".part";
  auto fail = [&](const std::string& what, int err) {
    if (error) *error = "cannot write " + file.string() + ": " + what + std::strerror(err);
    return false;
  };
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("", errno);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;  // Ctrl-C lands while we write; finish the file
    if (n < 0) {
      // Kept before the cleanup, since close and unlink may overwrite errno before the message is
      // built.
      const int err = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      return fail("", err);
    }
    done += size_t(n);
  }
  // EINVAL says the descriptor cannot be synced at all, which is no reason to refuse the write.
  if (::fsync(fd) != 0 && errno != EINVAL) {
    const int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return fail("", err);
  }
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return fail("", err);
  }
  if (std::rename(temp.c_str(), file.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return fail("rename: ", err);
  }
  return true;
}

}  // namespace sim

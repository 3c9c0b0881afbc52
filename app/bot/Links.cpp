// The two links to a game outside this process: a child over its standard input and output, and a
// TCP connection on this machine. Both speak one JSON line each way.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "app/bot/Link.h"

namespace bot {
namespace {

// A reply longer than this is a broken stream, not a reply: the game refuses requests past 1 MiB,
// and its largest replies (a `find` over every product in a full shop) stay far below.
constexpr size_t kMaxReplyBytes = size_t(64) << 20;
// A request that has not been answered in this long will not be: the link gives up on the game.
constexpr int kReplyTimeoutMs = 600 * 1000;

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

// One JSON line each way over a socket. Requests are numbered by the link; a reply whose id is not
// the request's is skipped (a late answer), one with a null id answers the request (the game could
// not read it).
class SocketLink : public Link {
 public:
  explicit SocketLink(int fd) : fd_(fd) {}
  ~SocketLink() override { CloseSocket(); }

  Json Call(Json request) override {
    if (fd_ < 0) return Fail(dead_);
    const long id = ++lastId_;
    request["id"] = id;
    std::string line = request.dump(-1, ' ', false, Json::error_handler_t::replace);
    line += '\n';
    for (size_t sent = 0; sent < line.size();) {
      const ssize_t n = send(fd_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return Broken(Errno("cannot send to the game"));
      sent += static_cast<size_t>(n);
    }
    for (;;) {
      std::string reply;
      if (!ReadLine(&reply)) return Fail(dead_);
      Json parsed = Json::parse(reply, nullptr, false);
      if (parsed.is_discarded() || !parsed.is_object()) return Broken("the game answered something that is not JSON");
      const Json& rid = parsed.contains("id") ? parsed["id"] : Json();
      if (rid.is_null() || (rid.is_number_integer() && rid.get<long>() == id)) return parsed;
    }
  }

 protected:
  // Called when the stream ends or breaks: the reason every later call answers with.
  virtual std::string Why(const std::string& cause) { return cause; }

  void CloseSocket() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  static Json Fail(const std::string& why) { return Json{{"error", why}}; }
  Json Broken(const std::string& cause) {
    dead_ = Why(cause);
    CloseSocket();
    return Fail(dead_);
  }

  bool ReadLine(std::string* out) {
    for (;;) {
      const size_t nl = buffer_.find('\n');
      if (nl != std::string::npos) {
        out->assign(buffer_, 0, nl);
        buffer_.erase(0, nl + 1);
        return true;
      }
      if (buffer_.size() > kMaxReplyBytes) {
        Broken("a reply longer than " + std::to_string(kMaxReplyBytes >> 20) + " MiB");
        return false;
      }
      pollfd p{fd_, POLLIN, 0};
      const int ready = poll(&p, 1, kReplyTimeoutMs);
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) {
        Broken("no reply from the game in " + std::to_string(kReplyTimeoutMs / 1000) + " s");
        return false;
      }
      char chunk[1 << 16];
      const ssize_t n = ready < 0 ? -1 : recv(fd_, chunk, sizeof chunk, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        Broken(n == 0 ? "the game closed the connection" : Errno("cannot read from the game"));
        return false;
      }
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }

  int fd_;
  long lastId_ = 0;
  std::string buffer_;
  std::string dead_ = "the game has gone away";
};

class ChildLink final : public SocketLink {
 public:
  ChildLink(int fd, pid_t pid) : SocketLink(fd), pid_(pid) {}
  long processId() const override { return pid_; }
  // The game exits when its input closes; one that does not within a few seconds is stopped.
  ~ChildLink() override {
    CloseSocket();
    if (pid_ <= 0) return;
    for (int i = 0; i < 300; ++i) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
      usleep(10 * 1000);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }

 protected:
  std::string Why(const std::string& cause) override {
    int status = 0;
    // A game whose output ended is usually exiting: give it a moment to be reaped and report how.
    bool gone = false;
    for (int i = 0; pid_ > 0 && i < 100 && !gone; ++i) {
      gone = waitpid(pid_, &status, WNOHANG) == pid_;
      if (!gone) usleep(10 * 1000);
    }
    if (gone) {
      pid_ = -1;
      if (WIFEXITED(status))
        return cause + " (the game exited with status " + std::to_string(WEXITSTATUS(status)) + ")";
      if (WIFSIGNALED(status))
        return cause + " (the game was ended by signal " + std::to_string(WTERMSIG(status)) + ")";
    }
    return cause;
  }

 private:
  pid_t pid_;
};

}  // namespace

std::unique_ptr<Link> SpawnStdio(const std::vector<std::string>& argv, std::string* error) {
  if (argv.empty()) {
    *error = "no program to start";
    return nullptr;
  }
  // A socket pair rather than two pipes: writing to a game that has died answers an error
  // (MSG_NOSIGNAL) instead of a SIGPIPE that would end the bot.
  int sv[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) {
    *error = Errno("socketpair");
    return nullptr;
  }
  // Tells the parent whether exec worked: closed by a successful exec, an errno written otherwise.
  int status[2];
  if (pipe2(status, O_CLOEXEC) != 0) {
    *error = Errno("pipe");
    close(sv[0]);
    close(sv[1]);
    return nullptr;
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    *error = Errno("fork");
    for (int fd : {sv[0], sv[1], status[0], status[1]}) close(fd);
    return nullptr;
  }
  if (pid == 0) {
    if (dup2(sv[1], 0) >= 0 && dup2(sv[1], 1) >= 0) execv(args[0], args.data());
    const int e = errno;
    (void)!write(status[1], &e, sizeof e);
    _exit(127);
  }
  close(sv[1]);
  close(status[1]);
  int childErrno = 0;
  ssize_t n;
  do n = read(status[0], &childErrno, sizeof childErrno);
  while (n < 0 && errno == EINTR);
  close(status[0]);
  if (n > 0) {
    *error = "cannot start " + argv[0] + ": " + std::strerror(childErrno);
    close(sv[0]);
    waitpid(pid, nullptr, 0);
    return nullptr;
  }
  return std::make_unique<ChildLink>(sv[0], pid);
}

std::unique_ptr<Link> ConnectTcp(int port, std::string* error) {
  if (port <= 0 || port > 65535) {
    *error = "port " + std::to_string(port) + " is out of range";
    return nullptr;
  }
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *error = Errno("socket");
    return nullptr;
  }
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    *error = Errno("cannot connect to 127.0.0.1:" + std::to_string(port));
    close(fd);
    return nullptr;
  }
  return std::make_unique<SocketLink>(fd);
}

}  // namespace bot

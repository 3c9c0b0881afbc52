// The transports: request lines read from standard input or a TCP client on a thread of their
// own, and replies written back the same way.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/Automation.h"
#include "app/automation/Protocol.h"
#include "engine/core/Log.h"

namespace app {
using namespace automation;

// On failure `error` is set and no reader thread runs. The stdio reader gets the shared inbox
// rather than `this`, because Stop detaches that thread and it may outlive the server; the TCP
// reader uses `this` and is joined.
bool AutomationServer::Start(const std::string& transport, std::string* error) {
  if (transport == "stdio") {
    stdio_ = true;
    reader_ = std::thread(ReaderStdio, inbox_);
    return true;
  }
  if (transport.rfind("tcp:", 0) != 0) {
    *error = "automation: expected stdio or tcp:PORT";
    return false;
  }
  const int port = std::atoi(transport.c_str() + 4);
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listenFd_ < 0) {
    *error = "automation: cannot create a socket";
    return false;
  }
  int yes = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // never reachable from another machine
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 1) != 0) {
    *error = "automation: cannot listen on 127.0.0.1:" + std::to_string(port);
    ::close(listenFd_);
    listenFd_ = -1;
    return false;
  }
  // With "tcp:0" the system picks a free port at bind, so the real number has to be read back.
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  engine::Log::Info("automation: listening on 127.0.0.1:" + std::to_string(port_));
  reader_ = std::thread([this] { ReaderTcp(); });
  return true;
}

void AutomationServer::Stop() {
  // Raised before the sockets are shut down: a reader woken from recv must find the flag set to
  // leave both its loops, or the join below would wait on it.
  inbox_->stopping = true;
  if (listenFd_ >= 0) {
    ::shutdown(listenFd_, SHUT_RDWR);
    ::close(listenFd_);
    listenFd_ = -1;
  }
  // Stop and ReaderTcp both take the descriptor with exchange(-1), so just one of them gets the
  // real value and closes it.
  if (int fd = clientFd_.exchange(-1); fd >= 0) {
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
  }
  if (reader_.joinable()) {
    if (stdio_)
      reader_.detach();  // a blocking read of standard input cannot be interrupted
    else
      reader_.join();
  }
  inbox_->cv.notify_all();
}

void AutomationServer::Inbox::Push(std::string line) {
  {
    std::lock_guard lock(mutex);
    lines.push_back(std::move(line));
  }
  cv.notify_all();
}

void AutomationServer::ReaderStdio(std::shared_ptr<Inbox> inbox) {
  // Lines are cut by length at each '\n', so a NUL byte stays inside its own line. Lines longer
  // than the limit are refused whole, without holding more than the limit in memory.
  std::string line;
  bool tooLong = false;
  char chunk[1 << 16];
  while (!inbox->stopping) {
    const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    const char* p = chunk;
    const char* const end = chunk + got;
    while (p < end) {
      const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      // Counts the bytes up to the newline, or to the end of the chunk without one. Reading
      // "ab\ncd" pushes "ab" and keeps "cd" for the next read to extend.
      const std::size_t n = static_cast<std::size_t>((nl ? nl : end) - p);
      if (!tooLong && line.size() + n <= kMaxLine)
        line.append(p, n);
      else
        tooLong = true;
      if (!nl) break;
      // A refused line still yields one entry, the marker, so the consumer learns of it in its
      // proper place among the requests.
      inbox->Push(tooLong ? std::string("\x01too-long") : line);
      line.clear();
      tooLong = false;
      p = nl + 1;
    }
  }
  // Input ending without a newline still delivers its last line. `closed` is set after this push,
  // so no line from this reader follows it.
  if (!line.empty() && !tooLong) inbox->Push(line);
  inbox->closed = true;
  inbox->cv.notify_all();
}

void AutomationServer::ReaderTcp() {
  while (!inbox_->stopping) {
    pollfd pfd{listenFd_, POLLIN, 0};
    // The 200 ms timeout lets the loop notice `stopping` while no client connects.
    if (::poll(&pfd, 1, 200) <= 0) continue;
    const int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    clientFd_ = fd;
    // Fresh for each connection, so half a line left by one client cannot run into the next
    // client's first request.
    std::string buf;
    char chunk[4096];
    bool tooLong = false;
    while (!inbox_->stopping) {
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) break;
      for (ssize_t i = 0; i < n; ++i) {
        if (chunk[i] == '\n') {
          inbox_->Push(tooLong ? std::string("\x01too-long") : buf);
          buf.clear();
          tooLong = false;
        } else if (buf.size() < kMaxLine) {
          buf.push_back(chunk[i]);
        } else {
          tooLong = true;
        }
      }
    }
    if (int old = clientFd_.exchange(-1); old >= 0) ::close(old);
  }
}

void AutomationServer::Send(const Json& reply) {
  if (replySink) {
    replySink(reply);
    return;
  }
  // Indent -1 keeps the reply on one line, so the newline marks its end; `replace` substitutes
  // invalid UTF-8 where dump would otherwise throw.
  const std::string text = reply.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
  std::lock_guard lock(sendMutex_);
  if (stdio_) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  } else if (int fd = clientFd_.load(); fd >= 0) {
    std::size_t off = 0;
    while (off < text.size()) {
      // The socket may take only part of the text, hence the loop. MSG_NOSIGNAL turns a vanished
      // client into an error return instead of a SIGPIPE that would end the process.
      const ssize_t n = ::send(fd, text.data() + off, text.size() - off, MSG_NOSIGNAL);
      if (n <= 0) break;
      off += static_cast<std::size_t>(n);
    }
  }
}

}  // namespace app

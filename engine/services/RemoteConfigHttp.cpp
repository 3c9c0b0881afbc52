// Remote configuration over plain HTTP on a worker thread, with cpp-httplib.
#include <algorithm>
#include <charconv>
#include <chrono>

#include <httplib.h>

#include "engine/services/RemoteConfigClient.h"
#include "engine/services/ServiceSettings.h"

namespace engine {

RemoteConfigClient::~RemoteConfigClient() {
  {
    // Taking the mutex orders this against RunHttp, which tests stop_ and sets activeHttp_ under
    // the same lock, so the pointer read here is null or a client that still exists.
    std::lock_guard lock(mutex_);
    stop_ = true;
    if (activeHttp_) activeHttp_->stop();
  }
  cv_.notify_all();
  // Joined only after the lock is released, because the worker needs mutex_ to see stop_ and to
  // clear activeHttp_.
  if (worker_.joinable()) worker_.join();
}

void RemoteConfigClient::Enqueue(Job job) {
  // Nothing to fetch, or a run that must repeat exactly: answered on the main thread at the next
  // frame, instead of at whichever frame a worker thread happens to finish.
  if (job.source.empty() || job.offline || ServiceConfig::repeatable()) {
    queue_.After(0, [this, job = std::move(job)]() mutable {
      Result r = Run(job);
      OnResult(job, std::move(r));
    });
    return;
  }
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  // The first job to get this far starts the one worker, so jobs run one at a time in the order
  // queued.
  if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
  cv_.notify_one();
}

void RemoteConfigClient::WorkerLoop() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      cv_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
      // Stopping wins over waiting jobs; whatever is left in jobs_ is dropped.
      if (stop_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs without mutex_ held, since RunHttp locks it itself and Enqueue must not wait for a
    // download.
    Result r = Run(job);
    {
      std::lock_guard lock(mutex_);
      if (stop_) return;
    }
    scene_.Post([this, job = std::move(job), r = std::move(r)]() mutable { OnResult(job, std::move(r)); });
  }
}

RemoteConfigClient::Result RemoteConfigClient::RunHttp(const Job& job) {
  Result r;
  std::string why;
  auto target = ParseHttpUrl(job.source, &why);
  if (!target) {
    r.error = why;
    return r;
  }
  httplib::Client cli(target->host, target->port);
  // At least 100 ms, so a zero or negative timeout still gives the request a chance; 10 becomes
  // 10000 ms.
  const auto timeout = std::chrono::milliseconds(static_cast<long long>(std::max(0.1, job.timeout) * 1000));
  cli.set_connection_timeout(timeout);
  cli.set_read_timeout(timeout);
  cli.set_write_timeout(timeout);
  cli.set_keep_alive(false);
  // A redirect is not followed and ends as a status error below.
  cli.set_follow_location(false);
  {
    std::lock_guard lock(mutex_);
    if (stop_) {
      r.error = "stopped";
      return r;
    }
    activeHttp_ = &cli;
  }
  // The timeouts above limit single waits, so a server that trickles bytes could hold the worker
  // for long. This limits the whole transfer, 20 s for a 10 s timeout, and is tested as each piece
  // arrives.
  const auto deadline = std::chrono::steady_clock::now() + 2 * timeout;
  std::string body;
  int status = 0;
  bool tooBig = false, tooSlow = false;
  auto res = cli.Get(
      target->path, httplib::Headers{{"Accept", "application/json"}},
      [&](const httplib::Response& resp) {
        status = resp.status;
        const std::string len = resp.get_header_value("Content-Length");
        unsigned long long n = 0;
        auto [p, ec] = std::from_chars(len.data(), len.data() + len.size(), n);
        // A length too large for the integer counts as too big. A missing or unreadable one
        // passes, and the count of received bytes below decides.
        if (!len.empty() && (ec == std::errc::result_out_of_range || (ec == std::errc() && n > kMaxRemotePayloadBytes))) {
          tooBig = true;
          return false;
        }
        return true;
      },
      [&](const char* data, std::size_t len) {
        if (body.size() + len > kMaxRemotePayloadBytes) {
          tooBig = true;
          return false;
        }
        if (std::chrono::steady_clock::now() > deadline) {
          tooSlow = true;
          return false;
        }
        body.append(data, len);
        return true;
      });
  {
    std::lock_guard lock(mutex_);
    // Cleared before cli goes out of scope, so the destructor cannot stop a client that is gone.
    activeHttp_ = nullptr;
  }
  // A callback that returns false also makes the request fail, so both flags are tested before res
  // to keep the specific reason.
  if (tooBig) {
    r.error = "the payload from " + job.source + " is larger than 1 MiB";
  } else if (tooSlow) {
    r.error = "the fetch from " + job.source + " took too long";
  } else if (!res) {
    r.error = "HTTP request to " + job.source + " failed: " + httplib::to_string(res.error());
  } else if (status != 200) {
    r.error = "HTTP status " + std::to_string(status) + " from " + job.source;
  } else {
    r.ok = true;
    r.body = std::move(body);
  }
  return r;
}

}  // namespace engine

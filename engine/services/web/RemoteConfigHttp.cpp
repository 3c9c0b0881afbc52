// Remote configuration in the browser: no threads, so an http(s) source is fetched by the browser
// (Emscripten's fetch) and its answer handled on the main loop; files and the rest are answered at
// the next frame, as in a repeatable run.
#include <emscripten/fetch.h>

#include <cstring>
#include <map>

#include "engine/services/RemoteConfigClient.h"
#include "engine/services/ServiceSettings.h"

namespace engine {
namespace {

// The client pointer lets the destructor pick out its own entries; done owns the job, so that
// stays alive until the browser answers.
struct Pending {
  const RemoteConfigClient* client;
  std::function<void(const emscripten_fetch_t*)> done;
};
// Fetches under way; a client that goes away drops its own, so no answer reaches it.
std::map<emscripten_fetch_t*, Pending>& Fetches() {
  static std::map<emscripten_fetch_t*, Pending> fetches;
  return fetches;
}

// Serves both success and failure. The entry is moved out and erased before done runs, so changes
// to the map made meanwhile cannot disturb it. The fetch is closed last because done reads the
// body from its memory.
void OnFetchEnd(emscripten_fetch_t* fetch) {
  auto it = Fetches().find(fetch);
  if (it != Fetches().end()) {
    auto done = std::move(it->second.done);
    Fetches().erase(it);
    done(fetch);
  }
  emscripten_fetch_close(fetch);
}

bool IsWebAddress(std::string_view source) {
  return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0;
}

}  // namespace

RemoteConfigClient::~RemoteConfigClient() {
  for (auto it = Fetches().begin(); it != Fetches().end();) {
    if (it->second.client != this) {
      ++it;
      continue;
    }
    // Copied out first, since erase invalidates the iterator that holds the key.
    emscripten_fetch_t* fetch = it->first;
    it = Fetches().erase(it);
    emscripten_fetch_close(fetch);
  }
}

void RemoteConfigClient::Enqueue(Job job) {
  // Empty, offline, repeatable and file jobs go through Run from the queue, so OnResult is not
  // called inside Enqueue.
  if (job.source.empty() || job.offline || ServiceConfig::repeatable() || !IsWebAddress(job.source)) {
    queue_.After(0, [this, job = std::move(job)]() mutable {
      Result r = Run(job);
      OnResult(job, std::move(r));
    });
    return;
  }
  std::string why;
  // Only plain http addresses are parsed beforehand; https ones go to the browser as they are.
  if (job.source.rfind("http://", 0) == 0 && !ParseHttpUrl(job.source, &why)) {
    queue_.After(0, [this, job = std::move(job), why] {
      Result r;
      r.error = why;
      OnResult(job, std::move(r));
    });
    return;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  // Seconds to milliseconds with a floor of 0.1 s: 10 gives 10000, and 0 gives 100 rather than no
  // limit.
  attr.timeoutMSecs = static_cast<unsigned long>(std::max(0.1, job.timeout) * 1000);
  // Name and value alternate, and the null ends the list.
  static const char* const kHeaders[] = {"Accept", "application/json", nullptr};
  attr.requestHeaders = kHeaders;
  attr.onsuccess = OnFetchEnd;
  attr.onerror = OnFetchEnd;
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, job.source.c_str());
  // Without a fetch no callback will come, so the error is queued as the job's answer.
  if (!fetch) {
    queue_.After(0, [this, job = std::move(job)] {
      Result r;
      r.error = "the browser could not start a fetch of " + job.source;
      OnResult(job, std::move(r));
    });
    return;
  }
  Fetches()[fetch] = {this, [this, job = std::move(job)](const emscripten_fetch_t* f) {
                        Result r;
                        // Status 0 means no HTTP response arrived. Other statuses except 200 are
                        // errors too, even 204, and the size is checked before FromBody parses
                        // anything.
                        if (f->status == 0)
                          r.error = "HTTP request to " + job.source + " failed (no answer, blocked or timed out)";
                        else if (f->status != 200)
                          r.error = "HTTP status " + std::to_string(f->status) + " from " + job.source;
                        else if (f->numBytes > kMaxRemotePayloadBytes)
                          r.error = "the payload from " + job.source + " is larger than 1 MiB";
                        else
                          r = FromBody(job, std::string_view(f->data, static_cast<std::size_t>(f->numBytes)));
                        OnResult(job, std::move(r));
                      }};
}

// Enqueue leaves no job for a worker thread here.
void RemoteConfigClient::WorkerLoop() {}

RemoteConfigClient::Result RemoteConfigClient::RunHttp(const Job& job) {
  Result r;
  r.error = "HTTP request to " + job.source + " is made by the browser, not here";
  return r;
}

}  // namespace engine

#pragma once
// Local stand-in for a remote-configuration client. Values are fetched from a source (a plain
// http:// URL, or a file) on a worker thread, handed back on the main thread, and become visible
// only once activated. The activated values are kept in the service state folder, so a later run
// whose fetch fails still reads them. While a live-update listener is registered the source is
// polled and changed keys are reported. A payload that is not a JSON object of keys to booleans,
// numbers or texts, or that is larger than 1 MiB, fails the fetch and changes nothing.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/TimedQueue.h"

namespace httplib {
class Client;
}

namespace engine {

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
enum class ValueSource { StaticValue = 0, RemoteValue = 1 };

// One value, kept as the text it came in with.
struct RemoteValue {
  enum class Kind { Bool, Number, Text };
  Kind kind = Kind::Text;
  std::string text;
  bool operator==(const RemoteValue&) const = default;
};
using RemoteValues = std::map<std::string, RemoteValue, std::less<>>;

// A value read by key; a missing key reads as false, 0 and "".
class ConfigValue {
 public:
  ConfigValue() = default;
  ConfigValue(RemoteValue v, ValueSource s) : value_(std::move(v)), source_(s) {}
  // true for true, 1 and the texts "true", "yes", "on", "t", "y" (any case).
  bool BooleanValue() const;
  // Whole numbers as they are; other numbers cut toward zero; anything else 0.
  int64_t LongValue() const;
  double DoubleValue() const;
  const std::string& StringValue() const { return value_.text; }
  ValueSource Source() const { return source_; }

 private:
  RemoteValue value_;
  ValueSource source_ = ValueSource::StaticValue;
};

struct ConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  int64_t fetchTimeMs = 0;  // wall clock of the last successful fetch, ms since 1970
  std::string lastFetchError;
  std::string FetchTimeText() const;  // "2024-05-01 12:00:00 UTC"
};

struct FetchTask {
  bool IsCompleted = true;
  bool IsFaulted = false;
  std::string error;
};

struct ConfigUpdate {
  std::string error;                     // non-empty: listening failed
  std::vector<std::string> updatedKeys;  // sorted
};

inline constexpr std::size_t kMaxRemotePayloadBytes = 1u << 20;

// Checks and reads a payload; on failure returns nullopt with the reason.
std::optional<RemoteValues> ParseRemotePayload(std::string_view text, std::string* error);

// Where a plain http:// address points; null with a message for anything this client refuses
// (credentials, a bad port, host or path).
struct HttpTarget {
  std::string host;
  int port = 80;
  std::string path = "/";
};
std::optional<HttpTarget> ParseHttpUrl(std::string_view url, std::string* error);
// Keys whose value differs between the two sets (added, removed or changed), sorted.
std::vector<std::string> ChangedKeys(const RemoteValues& a, const RemoteValues& b);

class RemoteConfigClient final : public SceneSystem {
 public:
  static constexpr const char* kActiveFileName = "remoteconfig-active.json";

  explicit RemoteConfigClient(Scene& scene);
  ~RemoteConfigClient() override;
  static RemoteConfigClient& DefaultInstance();

  // The command line's --remote-config, when given, wins over the source set here.
  void SetSource(std::string source);
  const std::string& source() const { return settings_.source; }
  RemoteConfigSettings& settings() { return settings_; }

  void FetchAsync(double cacheExpirationSeconds, std::function<void(const FetchTask&)> done);
  void ActivateAsync(std::function<void(bool activated)> done);
  const ConfigInfo& Info() const { return info_; }
  ConfigValue GetValue(std::string_view key) const;
  std::vector<std::string> Keys() const;
  const RemoteValues& activeValues() const { return active_; }

  ListenerToken AddOnConfigUpdateListener(std::function<void(const ConfigUpdate&)> listener);
  void RemoveOnConfigUpdateListener(ListenerToken token);
  std::size_t listenerCount() const { return listeners_.listenerCount(); }

  void Update(float dt) override;

 private:
  struct Job {
    uint64_t id = 0;
    bool poll = false;
    std::string source;
    double timeout = 10;
    bool offline = false;
  };
  struct Result {
    bool ok = false;
    RemoteValues values;
    std::string body;  // what an HTTP fetch received
    std::string error;
  };
  // Fetching runs on a worker thread with an HTTP client (RemoteConfigHttp.cpp), or in the browser
  // through its fetch, on the main loop (web/RemoteConfigHttp.cpp).
  Result Run(const Job& job);  // worker thread
  Result RunHttp(const Job& job);
  Result FromBody(const Job& job, std::string_view body);
  void Enqueue(Job job);
  void WorkerLoop();
  void OnResult(const Job& job, Result result);
  void LoadActive();
  void SaveActive();

  Scene& scene_;
  RemoteConfigSettings settings_;
  TimedQueue queue_;
  ConfigInfo info_;
  RemoteValues active_;
  RemoteValues fetched_;
  bool hasFetched_ = false;
  double lastSuccessAt_ = -1;
  uint64_t nextJobId_ = 0;
  std::map<uint64_t, std::function<void(const FetchTask&)>> fetchCallbacks_;

  Event<const ConfigUpdate&> listeners_;
  double nextPollAt_ = 0;
  bool pollInFlight_ = false;
  bool pollErrorReported_ = false;
  std::optional<RemoteValues> lastNotified_;

  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<Job> jobs_;
  bool stop_ = false;
  httplib::Client* activeHttp_ = nullptr;  // the running job's client, stopped on shutdown
  std::thread worker_;
};

}  // namespace engine

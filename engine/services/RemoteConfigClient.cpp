/*
 * Fetches named settings from a file or a plain http address and answers lookups from the active
 * set. FetchAsync and the polling in Update each build a job; Run turns a job into a Result, and
 * OnResult puts good values into fetched_. They take effect only when ActivateAsync moves them to
 * active_ and saves them, so a fetch alone never changes what GetValue returns. The constructor
 * loads the set saved by an earlier run, and saved and fetched values pass the same strict parser.
 */
#include "engine/services/RemoteConfigClient.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/DataValue.h"
#include "engine/services/Application.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

using json = nlohmann::json;

// Accepts only a flat object of scalars, without building a tree first.
class PayloadSax final : public nlohmann::json_sax<json> {
 public:
  RemoteValues values;
  // Set by the callback that stops the parse by returning false. ParseRemotePayload then drops the
  // values gathered so far, so a payload is taken whole or not at all.
  std::string error;

  bool null() override { return Fail("has null as its value"); }
  bool boolean(bool v) override { return Put({RemoteValue::Kind::Bool, v ? "true" : "false"}); }
  bool number_integer(number_integer_t v) override { return Put({RemoteValue::Kind::Number, std::to_string(v)}); }
  bool number_unsigned(number_unsigned_t v) override { return Put({RemoteValue::Kind::Number, std::to_string(v)}); }
  // Keeps the number as it was written instead of printing the double again, which could change
  // its digits.
  bool number_float(number_float_t, const string_t& raw) override { return Put({RemoteValue::Kind::Number, raw}); }
  bool string(string_t& v) override { return Put({RemoteValue::Kind::Text, v}); }
  bool binary(binary_t&) override { return Fail("has binary data as its value"); }
  bool start_object(std::size_t) override {
    // Only the outermost object is let in, so depth_ is 0 or 1 and end_object can simply set it
    // back to 0.
    if (depth_ == 0) {
      depth_ = 1;
      return true;
    }
    return Fail("has an object as its value (only booleans, numbers and texts are allowed)");
  }
  bool key(string_t& k) override {
    if (k.empty()) {
      error = "a key is empty";
      return false;
    }
    key_ = k;
    return true;
  }
  bool end_object() override {
    depth_ = 0;
    done_ = true;
    return true;
  }
  bool start_array(std::size_t) override {
    if (depth_ == 0) {
      error = "the payload is an array, not an object of keys to values";
      return false;
    }
    return Fail("has an array as its value (only booleans, numbers and texts are allowed)");
  }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    // Text left over after the closing brace also ends up here. A reason already given by another
    // callback is kept.
    if (error.empty()) error = std::string("not valid JSON: ") + ex.what();
    return false;
  }

 private:
  bool Put(RemoteValue v) {
    if (depth_ == 0) {
      error = "the payload is a single value, not an object of keys to values";
      return false;
    }
    // A repeated key keeps its last value: {"a":1,"a":2} gives 2.
    values[key_] = std::move(v);
    return true;
  }
  bool Fail(const char* what) {
    error = depth_ == 0 ? std::string("the payload is not an object of keys to values")
                        : "key \"" + key_ + "\" " + what;
    return false;
  }
  int depth_ = 0;
  bool done_ = false;
  std::string key_;
};

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The reverse of PayloadSax, so that a saved set reads back with the same kinds. A number text
// that does not parse as a number is saved as text.
json ToJson(const RemoteValue& v) {
  switch (v.kind) {
    case RemoteValue::Kind::Bool: return v.text == "true";
    case RemoteValue::Kind::Number: {
      json n = json::parse(v.text, nullptr, false);
      return n.is_number() ? n : json(v.text);
    }
    default: return v.text;
  }
}

std::optional<double> ToDouble(const std::string& s) {
  double d = 0;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, d);
  // The whole text must be one finite number: "1.5" passes, while "1.5x", an empty text, "inf" and
  // "nan" give nothing.
  if (ec != std::errc() || p != end || !std::isfinite(d)) return std::nullopt;
  return d;
}

}  // namespace

// ---- values ----

bool ConfigValue::BooleanValue() const {
  std::string t = value_.text;
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return t == "true" || t == "1" || t == "yes" || t == "on" || t == "t" || t == "y";
}

int64_t ConfigValue::LongValue() const {
  const std::string& s = value_.text;
  int64_t v = 0;
  // Whole numbers are read directly because a double would round large ones: 9007199254740993
  // would come back as 9007199254740992.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec == std::errc() && p == s.data() + s.size()) return v;
  // Other numbers are cut towards zero: "2.9" gives 2 and "1e3" gives 1000. The bound lies just
  // under 2^63, beyond which the cast is undefined.
  if (auto d = ToDouble(s); d && std::fabs(*d) < 9.2e18) return static_cast<int64_t>(*d);
  return 0;
}

double ConfigValue::DoubleValue() const { return ToDouble(value_.text).value_or(0.0); }

std::string ConfigInfo::FetchTimeText() const {
  // Zero or less stands for no fetch so far.
  if (fetchTimeMs <= 0) return "never";
  const std::time_t secs = static_cast<std::time_t>(fetchTimeMs / 1000);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[40];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
  return buf;
}

std::optional<RemoteValues> ParseRemotePayload(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<RemoteValues> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // Checked before parsing, so an oversized payload costs no parse. Exactly the limit is still
  // accepted.
  if (text.size() > kMaxRemotePayloadBytes)
    return fail("the payload is larger than 1 MiB (" + std::to_string(text.size()) + " bytes)");
  PayloadSax sax;
  const bool ok = json::sax_parse(text.begin(), text.end(), &sax);
  if (!ok) return fail(sax.error.empty() ? "not valid JSON" : sax.error);
  return std::move(sax.values);
}

std::vector<std::string> ChangedKeys(const RemoteValues& a, const RemoteValues& b) {
  // The first loop finds keys that b lacks or holds differently, the second those only b has, so
  // no key is listed twice. With a = {x:1, y:2} and b = {y:3, z:4} the result is x, y, z.
  std::vector<std::string> keys;
  for (auto& [k, v] : a) {
    auto it = b.find(k);
    if (it == b.end() || !(it->second == v)) keys.push_back(k);
  }
  for (auto& [k, v] : b)
    if (!a.count(k)) keys.push_back(k);
  std::sort(keys.begin(), keys.end());
  return keys;
}

std::optional<HttpTarget> ParseHttpUrl(std::string_view url, std::string* error) {
  constexpr std::string_view kScheme = "http://";
  std::string_view rest = url.substr(kScheme.size());
  const auto slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  HttpTarget t;
  if (slash != std::string_view::npos) t.path = std::string(rest.substr(slash));
  if (authority.find('@') != std::string_view::npos) {
    *error = "credentials in the address are not supported";
    return std::nullopt;
  }
  const auto colon = authority.rfind(':');
  if (colon != std::string_view::npos) {
    std::string_view portText = authority.substr(colon + 1);
    int port = 0;
    auto [p, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // The port must be all digits up to the end: "host:" and "host:80x" are both refused.
    if (ec != std::errc() || p != portText.data() + portText.size() || port < 1 || port > 65535) {
      *error = "bad port in " + std::string(url);
      return std::nullopt;
    }
    t.port = port;
    authority = authority.substr(0, colon);
  }
  if (authority.empty()) {
    *error = "no host in " + std::string(url);
    return std::nullopt;
  }
  for (char c : authority)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-')) {
      *error = "bad host in " + std::string(url);
      return std::nullopt;
    }
  // A raw space or line break would split an HTTP request line, so such paths are refused.
  for (char c : t.path)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
      *error = "bad path in " + std::string(url);
      return std::nullopt;
    }
  t.host = std::string(authority);
  return t;
}

// ---- client ----

RemoteConfigClient::RemoteConfigClient(Scene& scene) : scene_(scene) {
  ServiceConfig::Apply(settings_);
  // Values kept from an earlier run are available before the first fetch.
  LoadActive();
}

RemoteConfigClient& RemoteConfigClient::DefaultInstance() {
  return *Scene::Current()->GetSystem<RemoteConfigClient>();
}

void RemoteConfigClient::SetSource(std::string source) {
  settings_.source = std::move(source);
  // Applied after the assignment, so whatever it sets wins over the given source.
  ServiceConfig::Apply(settings_);
}

void RemoteConfigClient::FetchAsync(double cacheExpirationSeconds, std::function<void(const FetchTask&)> done) {
  // After a success at 100 s with an expiration of 60, a call at 130 s is answered without a fetch
  // and one at 160 s fetches. Zero always fetches, as does any call after a failed fetch. Polls do
  // not renew the time.
  if (cacheExpirationSeconds > 0 && info_.lastFetchStatus == LastFetchStatus::Success && lastSuccessAt_ >= 0 &&
      Time::unscaledTime - lastSuccessAt_ < cacheExpirationSeconds) {
    // Answered through the queue, so `done` never runs inside the call that passed it.
    queue_.After(0, [done = std::move(done)] {
      if (done) done(FetchTask{});
    });
    return;
  }
  Job job;
  // The job carries copies of the settings and the network state of this moment, so a later
  // SetSource does not alter a job under way.
  job.id = ++nextJobId_;
  job.source = settings_.source;
  job.timeout = settings_.timeoutSeconds;
  job.offline = Application::internetReachability() == NetworkReachability::NotReachable;
  // Stored before the job is enqueued, so OnResult finds the callback however soon the result
  // comes.
  fetchCallbacks_[job.id] = std::move(done);
  Enqueue(std::move(job));
}

void RemoteConfigClient::ActivateAsync(std::function<void(bool)> done) {
  queue_.After(0, [this, done = std::move(done)] {
    // Read when the queue runs, so a fetch that lands after the call still counts. True means a
    // fetched set was waiting, even one equal to the active set.
    const bool changed = hasFetched_;
    if (hasFetched_) {
      active_ = fetched_;
      hasFetched_ = false;
      lastNotified_.reset();
      SaveActive();
    }
    if (done) done(changed);
  });
}

ConfigValue RemoteConfigClient::GetValue(std::string_view key) const {
  auto it = active_.find(key);
  if (it == active_.end()) return {};
  return ConfigValue(it->second, ValueSource::RemoteValue);
}

std::vector<std::string> RemoteConfigClient::Keys() const {
  std::vector<std::string> keys;
  for (auto& [k, v] : active_) keys.push_back(k);
  return keys;
}

ListenerToken RemoteConfigClient::AddOnConfigUpdateListener(std::function<void(const ConfigUpdate&)> listener) {
  // The first listener starts a fresh interval: with 30 s between polls, one added at 100 s gets
  // its first poll at 130 s. Further listeners do not push it back.
  if (listeners_.listenerCount() == 0) nextPollAt_ = Time::unscaledTime + settings_.pollSeconds;
  return listeners_.AddListener(std::move(listener));
}

void RemoteConfigClient::RemoveOnConfigUpdateListener(ListenerToken token) { listeners_.RemoveListener(token); }

void RemoteConfigClient::Update(float) {
  // Runs before the early returns, since queued answers are due even when nobody listens for
  // updates.
  queue_.RunDue();
  if (listeners_.listenerCount() == 0 || pollInFlight_ || settings_.source.empty()) return;
  if (Time::unscaledTime + 1e-9 < nextPollAt_) return;
  // Counted from now, not from the missed due time, so a long pause leads to one poll and not a
  // burst. Polls start at least a second apart.
  nextPollAt_ = Time::unscaledTime + std::max(1.0, settings_.pollSeconds);
  Job job;
  job.id = ++nextJobId_;
  job.poll = true;
  job.source = settings_.source;
  job.timeout = settings_.timeoutSeconds;
  job.offline = Application::internetReachability() == NetworkReachability::NotReachable;
  pollInFlight_ = true;
  Enqueue(std::move(job));
}

RemoteConfigClient::Result RemoteConfigClient::Run(const Job& job) {
  Result r;
  if (job.source.empty()) {
    r.error = "no remote-config source is set";
    return r;
  }
  // Applies to file sources too: an offline device gets no values from any source.
  if (job.offline) {
    r.error = "the device has no network connection";
    return r;
  }
  std::string body;
  const std::string_view src = job.source;
  if (src.rfind("http://", 0) == 0) {
    Result h = RunHttp(job);
    if (!h.ok) return h;
    body = std::move(h.body);
  } else if (src.find("://") != std::string_view::npos && src.rfind("file://", 0) != 0) {
    r.error = "unsupported address " + job.source + " (plain http:// or a file)";
    return r;
  } else {
    const fs::path path(src.rfind("file://", 0) == 0 ? std::string(src.substr(7)) : job.source);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
      r.error = "cannot read " + path.string() + ": no such file";
      return r;
    }
    const auto size = fs::file_size(path, ec);
    if (ec) {
      r.error = "cannot read " + path.string() + ": " + ec.message();
      return r;
    }
    // Refused by size before reading, so a huge file is never pulled into memory.
    if (size > kMaxRemotePayloadBytes) {
      r.error = "the payload is larger than 1 MiB (" + std::to_string(size) + " bytes)";
      return r;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    if (!in && !in.eof()) {
      r.error = "cannot read " + path.string();
      return r;
    }
    body = ss.str();
  }
  return FromBody(job, body);
}

RemoteConfigClient::Result RemoteConfigClient::FromBody(const Job& job, std::string_view body) {
  Result r;
  std::string why;
  auto values = ParseRemotePayload(body, &why);
  if (!values) {
    r.error = "bad payload from " + job.source + ": " + why;
    return r;
  }
  r.ok = true;
  r.values = std::move(*values);
  return r;
}

void RemoteConfigClient::OnResult(const Job& job, Result result) {
  if (job.poll) {
    // Cleared before any return below; left set, it would stop Update from polling again.
    pollInFlight_ = false;
    if (listeners_.listenerCount() == 0) return;
    if (!result.ok) {
      // One report per outage, not one per poll.
      if (pollErrorReported_) return;
      pollErrorReported_ = true;
      ConfigUpdate u;
      u.error = result.error;
      listeners_.Invoke(u);
      return;
    }
    pollErrorReported_ = false;
    ConfigUpdate u;
    u.updatedKeys = ChangedKeys(result.values, active_);
    if (u.updatedKeys.empty()) {
      // The source is back to the active values. Forgetting the last notice lets the same change
      // be announced again: with a = 1 active, polls of 2, 2, 1, 2 notify on the first and the
      // last.
      lastNotified_.reset();
      return;
    }
    if (lastNotified_ && *lastNotified_ == result.values) return;
    // Copied before the move below empties the result. fetched_ is filled before the listeners
    // run, so one that calls ActivateAsync activates the values it was told about.
    lastNotified_ = result.values;
    fetched_ = std::move(result.values);
    hasFetched_ = true;
    listeners_.Invoke(u);
    return;
  }
  FetchTask task;
  if (result.ok) {
    fetched_ = std::move(result.values);
    hasFetched_ = true;
    info_.lastFetchStatus = LastFetchStatus::Success;
    // Wall-clock time is for display and is saved with the values; the game time below serves the
    // cache check in FetchAsync.
    info_.fetchTimeMs = NowMs();
    info_.lastFetchError.clear();
    lastSuccessAt_ = Time::unscaledTime;
  } else {
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchError = result.error;
    task.IsFaulted = true;
    task.error = result.error;
    Log::Warning("Remote config fetch failed: " + result.error);
  }
  auto it = fetchCallbacks_.find(job.id);
  if (it == fetchCallbacks_.end()) return;
  // Taken out of the map before it runs, so a callback may start another fetch, which adds to the
  // map, and no callback runs twice.
  auto done = std::move(it->second);
  fetchCallbacks_.erase(it);
  if (done) done(task);
}

void RemoteConfigClient::LoadActive() {
  const fs::path path = fs::path(ServiceConfig::StateDir()) / kActiveFileName;
  std::error_code ec;
  // No saved file is the normal state of a first run, not an error.
  if (!fs::exists(path, ec)) return;
  std::string problem;
  const auto size = fs::file_size(path, ec);
  // The saved file is indented and also holds the fetch time, so it may exceed the payload limit.
  // The compact dump below still has to meet that limit.
  if (ec || size > 2 * kMaxRemotePayloadBytes) {
    problem = ec ? ec.message() : "too large";
  } else {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    // Re-reading the values dumps them, which recurses: nesting is refused first.
    json doc = DataValue::NestedDeeperThan(text) ? json(nullptr) : json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("values") || !doc["values"].is_object()) {
      problem = "not a saved value set";
    } else {
      auto values = ParseRemotePayload(doc["values"].dump(), &problem);
      if (values) {
        active_ = std::move(*values);
        if (doc.contains("fetchTimeMs") && doc["fetchTimeMs"].is_number_integer())
          info_.fetchTimeMs = doc["fetchTimeMs"].get<int64_t>();
        // Success leaves here; every other way through falls to the code below, with active_ still
        // empty.
        return;
      }
    }
  }
  const fs::path aside = path.string() + ".bad";
  fs::rename(path, aside, ec);
  Log::Error("Remote config: the kept values in " + path.string() + " are unreadable (" + problem +
             "); moved aside to " + aside.string() + ", starting without them");
}

void RemoteConfigClient::SaveActive() {
  const fs::path dir = ServiceConfig::StateDir();
  const fs::path path = dir / kActiveFileName;
  // Written beside the real file and then renamed over it, so a crash during writing leaves the
  // previous set whole.
  const fs::path tmp = path.string() + ".tmp";
  json values = json::object();
  for (auto& [k, v] : active_) values[k] = ToJson(v);
  json doc = {{"fetchTimeMs", info_.fetchTimeMs}, {"values", values}};
  std::error_code ec;
  fs::create_directories(dir, ec);
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    // Invalid UTF-8 in a text is replaced; the default handling would throw.
    out << doc.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
    out.flush();
    // Tested after the flush, so that a write error such as a full disk shows before the old file
    // is replaced. The block then closes the stream ahead of the rename.
    if (!out) {
      Log::Error("Remote config: cannot write " + tmp.string() + "; activated values are kept for this run only");
      return;
    }
  }
  fs::rename(tmp, path, ec);
  if (ec) Log::Error("Remote config: cannot replace " + path.string() + ": " + ec.message());
}

}  // namespace engine

/*
 * Answers dependency checks after a delay and appends named events to a log file as JSON lines.
 * Each accepted event passes through OpenLog, which opens the file on first use, follows a changed
 * path and rotates a full file. Delayed answers wait in a queue that runs only from Update.
 */
#include "engine/services/AnalyticsClient.h"

#include <chrono>
#include <ctime>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string NewRunId() {
  std::random_device rd;
  const uint64_t v = (static_cast<uint64_t>(rd()) << 32) ^ rd();
  // Sixteen hex digits and the terminator.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

std::string UtcNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[96];
  // tm counts years from 1900 and months from 0, so 125 and 0 print as 2025-01.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return buf;
}

}  // namespace

const char* DependencyStatusName(DependencyStatus s) {
  switch (s) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

AnalyticsClient::AnalyticsClient(Scene&) : runId_(NewRunId()) {}

AnalyticsClient& AnalyticsClient::Get() { return *Scene::Current()->GetSystem<AnalyticsClient>(); }

void AnalyticsClient::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  // The status is settled at the call; changing the setting during the delay does not alter the
  // answer.
  const DependencyStatus status =
      settings_.dependenciesAvailable ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
  queue_.After(settings_.dependencyCheckLatency, [done = std::move(done), status] {
    if (done) done(status);
  });
}

std::filesystem::path AnalyticsClient::logPath() const {
  return std::filesystem::path(ServiceConfig::StateDir()) / kLogFileName;
}

bool AnalyticsClient::OpenLog() {
  const std::filesystem::path path = logPath();
  std::error_code ec;
  // Size is checked before a write, so the file can pass the limit by the last line written. If
  // the size cannot be read, logging goes on with the open stream.
  if (out_.is_open() && path == openPath_) {
    // Rotate rather than grow without bound.
    if (std::filesystem::file_size(path, ec) < settings_.maxLogBytes || ec) return true;
    out_.close();
    // Replaces an earlier ".1" file, so one old log is kept. If the rename fails, the append mode
    // below continues the same file.
    std::filesystem::rename(path, path.string() + ".1", ec);
  } else if (out_.is_open()) {
    out_.close();
  }
  std::filesystem::create_directories(path.parent_path(), ec);
  out_.open(path, std::ios::app | std::ios::binary);
  openPath_ = path;
  if (!out_) {
    // Logged once per run of failures, though every event tries to open the file again.
    if (!openFailed_) Log::Error("Analytics: cannot write " + path.string() + "; events are dropped");
    openFailed_ = true;
    return false;
  }
  openFailed_ = false;
  return true;
}

void AnalyticsClient::LogEvent(std::string_view name) {
  if (!collect_ || name.empty()) return;
  if (!OpenLog()) return;
  nlohmann::json line = {{"name", std::string(name)}, {"time", UtcNow()}, {"run", runId_}};
  // Replace invalid UTF-8 instead of throwing: a name must never take the game down.
  out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  // Flushing each event brings write errors to light before the count and leaves little to lose in
  // a crash.
  out_.flush();
  if (out_) ++written_;
}

void AnalyticsClient::Update(float) { queue_.RunDue(); }

}  // namespace engine

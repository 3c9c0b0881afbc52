#pragma once
// Local stand-in for an analytics client: a dependency check answered asynchronously, and
// named events written one JSON line each ({"name", "time", "run"}) to analytics.jsonl in the
// service state folder. Main thread only.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Scene.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/TimedQueue.h"

namespace engine {

enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus s);

class AnalyticsClient final : public SceneSystem {
 public:
  static constexpr const char* kEventLogin = "login";
  static constexpr const char* kLogFileName = "analytics.jsonl";

  explicit AnalyticsClient(Scene& scene);
  // The client of the current scene.
  static AnalyticsClient& Get();

  AnalyticsSettings& settings() { return settings_; }

  // Answers on the main thread after the configured latency.
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
  void SetAnalyticsCollectionEnabled(bool on) { collect_ = on; }
  bool collectionEnabled() const { return collect_; }
  // Appends one line; nothing is written while collection is off or for an empty name.
  void LogEvent(std::string_view name);

  const std::string& runId() const { return runId_; }
  std::filesystem::path logPath() const;
  uint64_t eventsWritten() const { return written_; }

  void Update(float dt) override;

 private:
  bool OpenLog();

  AnalyticsSettings settings_;
  TimedQueue queue_;
  std::string runId_;
  bool collect_ = true;
  std::ofstream out_;
  std::filesystem::path openPath_;
  bool openFailed_ = false;
  uint64_t written_ = 0;
};

}  // namespace engine

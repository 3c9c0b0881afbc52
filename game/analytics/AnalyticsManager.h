#pragma once
// The studio's analytics component: starts the analytics client, checks and normalises event
// names, keeps development builds from reporting, and tells the remote configuration when the
// client is ready. Every part of the game logs events through TriggerFirebaseEvent.
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/services/AnalyticsClient.h"

class AnalyticsManager : public engine::Behaviour {
  TOVI_COMPONENT(AnalyticsManager)

 public:
  enum class AnalyticsEnvironment { Development = 0, Release = 1 };
  static constexpr std::size_t kMaxEventNameLength = 40;

  AnalyticsEnvironment analyticsEnvironment = AnalyticsEnvironment::Development;
  engine::DependencyStatus _dependencyStatus = engine::DependencyStatus::UnavailableOther;

  static inline bool FirebaseInitialized = false;
  static inline engine::Event<> OnFirebaseInitialized;
  static inline bool _canTriggerFirebaseEvent = false;
  // The manager of this run; a second one removes itself.
  static inline engine::Ref<AnalyticsManager> instance;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool OnInvoke(std::string_view method) override;

  void InitializeFirebase();
  void AnalyticsLogin();
  // Safe from anywhere on the main thread; drops the event before initialisation.
  static void TriggerFirebaseEvent(std::string_view eventName);

  // Reads content/analytics.json; on a bad file logs and returns the problems, keeping defaults.
  bool LoadSettings(const std::string& path, std::string* error = nullptr);

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("analyticsEnvironment", analyticsEnvironment);
    v("_dependencyStatus", _dependencyStatus);
  }

 private:
  void CheckDependencies();
};

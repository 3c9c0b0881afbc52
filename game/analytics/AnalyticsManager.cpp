/*
 * Brings up the analytics client in stages and filters the events sent to it. Awake settles which
 * manager is the live one, Start schedules the dependency check, and a good result leads to
 * InitializeFirebase, which opens the gate for events. TriggerFirebaseEvent is static and works
 * from flags shared by the whole program, so callers need no manager at hand. OnDestroy of the
 * live manager closes that gate again.
 */
#include "game/analytics/AnalyticsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/DataValue.h"

using engine::Log;

void AnalyticsManager::Awake() {
  // The first manager wins and survives scene changes; a later one destroys its object before
  // touching any shared state.
  if (instance && instance.get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

void AnalyticsManager::Start() {
  if (instance.get() != this) return;
  // The environment is copied here once, so LoadSettings has to run before Start to decide whether
  // events are sent.
  _canTriggerFirebaseEvent = analyticsEnvironment == AnalyticsEnvironment::Release;
  Invoke("CheckDependencies", 0.1);
}

bool AnalyticsManager::OnInvoke(std::string_view method) {
  // Invoke finds its target by this text, so it must match the name passed in Start.
  if (method == "CheckDependencies") {
    CheckDependencies();
    return true;
  }
  return engine::Behaviour::OnInvoke(method);
}

void AnalyticsManager::CheckDependencies() {
  // The result arrives through a callback, possibly after this manager is gone, hence the Ref
  // tested first.
  engine::Ref<AnalyticsManager> self(this);
  engine::AnalyticsClient::Get().CheckAndFixDependenciesAsync([self](engine::DependencyStatus status) {
    if (!self) return;
    self->_dependencyStatus = status;
    if (status == engine::DependencyStatus::Available)
      self->InitializeFirebase();
    else
      Log::Error(std::string("Could not resolve all Firebase dependencies: ") + engine::DependencyStatusName(status));
  });
}

void AnalyticsManager::InitializeFirebase() {
  engine::AnalyticsClient::Get().SetAnalyticsCollectionEnabled(true);
  OnFirebaseInitialized.Invoke();
  // Must be set before AnalyticsLogin, whose event would otherwise be dropped by the first test in
  // TriggerFirebaseEvent.
  FirebaseInitialized = true;
  AnalyticsLogin();
}

void AnalyticsManager::AnalyticsLogin() { TriggerFirebaseEvent(engine::AnalyticsClient::kEventLogin); }

void AnalyticsManager::TriggerFirebaseEvent(std::string_view eventName) {
  if (!FirebaseInitialized) return;
  std::string name(eventName);
  // Spaces, hyphens and colons become underscores one for one, so "Ad Show:Idle-1" turns into
  // "Ad_Show_Idle_1" and the length is unchanged.
  for (char& c : name) {
    if (c == ' ' || c == '-' || c == ':') {
      Log::Info(std::string("Special character found ") + c);
      c = '_';
    }
  }
  // Characters, not bytes: a multi-byte letter counts once.
  std::size_t length = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: "é" is C3 A9 and adds 1. A
  // name of 40 characters passes, one of 41 is dropped.
  for (unsigned char c : name)
    if ((c & 0xC0) != 0x80) ++length;
  if (length > kMaxEventNameLength) {
    Log::Error("Error: Event Name exceed 40 characters, Firebase event will not trigger...");
    return;
  }
  Log::Info("Firebase Event Triggered : " + name);
  if (_canTriggerFirebaseEvent) {
    if (engine::Scene::Current()) engine::AnalyticsClient::Get().LogEvent(name);
  } else {
    Log::Info("Could not report firebase Event in development environment...");
  }
}

void AnalyticsManager::OnDestroy() {
  // A duplicate removed in Awake must not reset the flags and listeners of the live manager.
  if (instance.get() != this) return;
  // The statics describe the live manager; a later one starts from scratch.
  FirebaseInitialized = false;
  _canTriggerFirebaseEvent = false;
  OnFirebaseInitialized.RemoveAllListeners();
}

bool AnalyticsManager::LoadSettings(const std::string& path, std::string* error) {
  engine::DataReader r(path);
  auto doc = r.LoadFile(path);
  if (doc) {
    if (!doc->IsObject()) {
      r.Error("", "expected an object");
    } else {
      // A file without this key selects Release, although the field itself starts as Development;
      // an unknown value is reported and leaves the field as it was.
      const std::string env = r.OptString(*doc, "analyticsEnvironment", "", "Release");
      if (env == "Release")
        analyticsEnvironment = AnalyticsEnvironment::Release;
      else if (env == "Development")
        analyticsEnvironment = AnalyticsEnvironment::Development;
      else
        r.Error("analyticsEnvironment", "unknown value '" + env + "' (Development or Release)");
      if (const engine::DataValue* client = doc->Find("client")) {
        auto& s = engine::AnalyticsClient::Get().settings();
        // Each client setting falls back to its current value, so the file may name just the ones
        // it changes.
        s.dependencyCheckLatency = r.OptNumber(*client, "dependencyCheckSeconds", "client", s.dependencyCheckLatency);
        r.CheckRange(s.dependencyCheckLatency, 0, 60, "client.dependencyCheckSeconds");
        s.dependenciesAvailable = r.OptBool(*client, "dependenciesAvailable", "client", s.dependenciesAvailable);
      }
    }
  }
  if (r.ok()) return true;
  Log::Error("Analytics settings: " + r.ErrorText());
  if (error) *error = r.ErrorText();
  return false;
}

#pragma once
// Local stand-in for a user-consent SDK: it refreshes the consent information, shows the consent
// form where the player's region requires it, and says whether ads may be requested. A given
// consent is kept in the service state folder; a refusal lasts for the run, so the form comes
// back on the next launch. Errors can be injected into either step. Main thread only.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/TimedQueue.h"

namespace engine {

struct FormError {
  int code = 0;
  std::string message;
  const std::string& Message() const { return message; }
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
};

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

class ConsentService final : public SceneSystem {
 public:
  static constexpr const char* kStateFileName = "consent-sdk.json";

  explicit ConsentService(Scene& scene);
  static ConsentService& Get();

  void Configure(const ConsentSettings& fromContent);  // overrides applied on top
  ConsentSettings& settings() { return settings_; }

  using Done = std::function<void(std::optional<FormError>)>;
  void RequestConsentInfoUpdate(const ConsentRequestParameters& params, Done done);
  // Shows the form when the status is Required; `done` runs when it was dismissed (or at once
  // when no form is needed).
  void LoadAndShowConsentFormIfRequired(Done done);
  bool CanRequestAds() const;
  ConsentStatus status() const { return status_; }

  // The form on screen, answered by its buttons (or a test).
  bool formShowing() const { return formShowing_; }
  void AnswerForm(bool consent);

  // Forgets the stored decision (a settings screen's "reset consent").
  void Reset();

  void Update(float dt) override;

 private:
  void LoadStored();
  void Store();

  ConsentSettings settings_;
  TimedQueue queue_;
  ConsentStatus status_ = ConsentStatus::Unknown;
  bool stored_ = false;   // consent given on this or an earlier run
  bool refused_ = false;  // refused on this run
  bool infoUpdated_ = false;
  bool formShowing_ = false;
  Done formDone_;
};

}  // namespace engine

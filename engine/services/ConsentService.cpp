/*
 * Drives consent as a small state machine whose steps run late, from the queue that Update
 * empties. A queued info update sets the status from the region setting and the stored decision,
 * and has to succeed before the form step does anything but report an error. The form step then
 * either finishes at once or raises the form and keeps the callback until AnswerForm settles it.
 * CanRequestAds reads only the resulting status, so ads stay off until an update or an accepted
 * form changes it.
 */
#include "engine/services/ConsentService.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/Application.h"

namespace engine {
namespace fs = std::filesystem;

ConsentService::ConsentService(Scene&) {
  ServiceConfig::Apply(settings_);
  LoadStored();
}

ConsentService& ConsentService::Get() { return *Scene::Current()->GetSystem<ConsentService>(); }

void ConsentService::Configure(const ConsentSettings& fromContent) {
  settings_ = fromContent;
  ServiceConfig::Apply(settings_);
}

void ConsentService::RequestConsentInfoUpdate(const ConsentRequestParameters&, Done done) {
  // The latency is read now but the other settings when the step runs, so an error injected during
  // the wait still takes effect.
  queue_.After(settings_.latency, [this, done = std::move(done)] {
    if (!settings_.updateError.empty()) {
      if (done) done(FormError{1, settings_.updateError});
      return;
    }
    if (Application::internetReachability() == NetworkReachability::NotReachable) {
      if (done) done(FormError{2, "Consent information could not be updated: no network connection."});
      return;
    }
    infoUpdated_ = true;
    if (!settings_.regionRequiresForm)
      status_ = ConsentStatus::NotRequired;
    else
      status_ = stored_ ? ConsentStatus::Obtained : ConsentStatus::Required;
    if (done) done(std::nullopt);
  });
}

void ConsentService::LoadAndShowConsentFormIfRequired(Done done) {
  queue_.After(settings_.latency, [this, done = std::move(done)]() mutable {
    if (!settings_.formError.empty()) {
      if (done) done(FormError{3, settings_.formError});
      return;
    }
    if (!infoUpdated_) {
      if (done) done(FormError{4, "The consent information has not been updated yet."});
      return;
    }
    // After a refusal the callback gets no error, yet the status stays Required, so callers must
    // still ask CanRequestAds.
    if (status_ != ConsentStatus::Required || refused_) {
      if (done) done(std::nullopt);
      return;
    }
    if (formShowing_) {
      if (done) done(FormError{5, "The consent form is already showing."});
      return;
    }
    formShowing_ = true;
    formDone_ = std::move(done);
  });
}

void ConsentService::AnswerForm(bool consent) {
  if (!formShowing_) return;
  formShowing_ = false;
  if (consent) {
    stored_ = true;
    status_ = ConsentStatus::Obtained;
    Store();
  } else {
    refused_ = true;
  }
  // The callback is taken out and the member cleared before the call, so the service is already
  // idle if the callback calls back into it.
  Done done = std::move(formDone_);
  formDone_ = nullptr;
  if (done) done(std::nullopt);
}

bool ConsentService::CanRequestAds() const {
  return status_ == ConsentStatus::NotRequired || status_ == ConsentStatus::Obtained;
}

void ConsentService::Reset() {
  stored_ = refused_ = infoUpdated_ = false;
  status_ = ConsentStatus::Unknown;
  std::error_code ec;
  fs::remove(fs::path(ServiceConfig::StateDir()) / kStateFileName, ec);
}

void ConsentService::Update(float) { queue_.RunDue(); }

void ConsentService::LoadStored() {
  const fs::path path = fs::path(ServiceConfig::StateDir()) / kStateFileName;
  std::error_code ec;
  if (!fs::exists(path, ec)) return;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  // With exceptions off, broken JSON gives a discarded value, which fails the object test and ends
  // in the error path below.
  auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
  if (doc.is_object() && doc.contains("consent") && doc["consent"].is_boolean()) {
    stored_ = doc["consent"].get<bool>();
    return;
  }
  Log::Error("Consent: " + path.string() + " is unreadable; the form will be asked again");
  fs::rename(path, path.string() + ".bad", ec);
}

// Writes only a given consent; a refusal never reaches the disk.
void ConsentService::Store() {
  const fs::path dir = ServiceConfig::StateDir();
  std::error_code ec;
  fs::create_directories(dir, ec);
  // The inner scope closes the temporary file before it is renamed over the real one.
  const fs::path path = dir / kStateFileName, tmp = path.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << nlohmann::json{{"consent", true}}.dump() << '\n';
    if (!out) {
      Log::Error("Consent: cannot write " + tmp.string() + "; the consent is kept for this run only");
      return;
    }
  }
  fs::rename(tmp, path, ec);
}

}  // namespace engine

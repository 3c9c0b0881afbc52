/*
 * Ties the consent dialog's controls to AdsManager. Awake binds the handlers, each slider change
 * updates the label, the stored age and the accept button, and accepting passes that age to the
 * manager before hiding the dialog.
 */
#include "game/ads/ConsentManager.h"

#include <cmath>

#include "engine/prefs/NumberText.h"
#include "engine/services/Application.h"
#include "game/ads/AdsManager.h"

void ConsentManager::Awake() {
  // The listeners capture this Ref and test it, so an event arriving after the component is gone
  // does nothing.
  engine::Ref<ConsentManager> self(this);
  if (ageSlider) {
    ageSlider->onValueChanged.AddListener([self](float v) {
      if (self) self->OnSliderValueChange(v);
    });
    // Brings the label, age and button into line before the first slider change.
    OnSliderValueChange(ageSlider->value());
  }
  if (continueButton) continueButton->onClick.AddListener([self] {
    if (self) self->OnConsentButtonPressed();
  });
  if (privacyPolicyButton) privacyPolicyButton->onClick.AddListener([self] {
    if (self) self->OnPrivacyPolicyButtonClicked();
  });
  if (termsOfUseButton) termsOfUseButton->onClick.AddListener([self] {
    if (self) self->OnTermsOfUserButtonClicked();
  });
}

void ConsentManager::OnSliderValueChange(float value) {
  if (ageCounter) ageCounter->text = engine::FormatFloat(value) + " Year(s) old";
  // Clamping keeps the cast within int range, and NaN or infinity becomes 0. A fraction is cut
  // off, so 17.8 gives 17.
  _userAge = std::isfinite(value) ? static_cast<int>(std::fmax(-1e9f, std::fmin(1e9f, value))) : 0;
  if (continueButton) continueButton->interactable = value > 0;
}

void ConsentManager::OnConsentButtonPressed() {
  if (AdsManager::Instance) AdsManager::Instance->OnConsentUser(1, _userAge);
  if (consentDialogue) consentDialogue->SetActive(false);
}

void ConsentManager::OnPrivacyPolicyButtonClicked() {
  if (AdsManager::Instance) engine::Application::OpenURL(AdsManager::Instance->privacyPolicyLink);
}

void ConsentManager::OnTermsOfUserButtonClicked() {
  if (AdsManager::Instance) engine::Application::OpenURL(AdsManager::Instance->termOfUseLink);
}

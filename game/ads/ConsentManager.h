#pragma once
// The game's own age and consent dialog, shown once by the advertisement manager when its
// userConsent setting asks for it: the player picks an age and accepts; the acceptance is stored.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class ConsentManager : public engine::Behaviour {
  TOVI_COMPONENT(ConsentManager)

 public:
  int _userAge = 0;
  engine::Ref<engine::Text> ageCounter;
  engine::Ref<engine::Button> continueButton;
  engine::Ref<engine::GameObject> consentDialogue;
  // The controls the dialog binds to its handlers when it wakes.
  engine::Ref<engine::Slider> ageSlider;
  engine::Ref<engine::Button> privacyPolicyButton, termsOfUseButton;

  void Awake() override;
  void OnSliderValueChange(float value);
  void OnConsentButtonPressed();
  void OnPrivacyPolicyButtonClicked();
  void OnTermsOfUserButtonClicked();

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("_userAge", _userAge);
    v("ageCounter", ageCounter);
    v("continueButton", continueButton);
    v("consentDialogue", consentDialogue);
    v("ageSlider", ageSlider);
    v("privacyPolicyButton", privacyPolicyButton);
    v("termsOfUseButton", termsOfUseButton);
  }
};

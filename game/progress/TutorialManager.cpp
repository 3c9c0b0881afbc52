/*
 * Keeps one tutorial hint on screen, choosing it by the saved flag of each step.
 * CheckLastTutorialOn picks the hint when the scene starts, and ShowTutorial switches to a
 * requested step later. Both read the flags but do not set them, so a step has to be marked done
 * elsewhere before the next is asked for.
 */
#include "game/progress/TutorialManager.h"

#include "game/core/ToviBackend.h"
#include "game/settings/ToviAudioManager.h"

void TutorialManager::Fields(engine::FieldVisitor& v) {
  engine::Behaviour::Fields(v);
  v("_currentTutorialScreen", _currentTutorialScreen);
  v("_currentTutorialState", _currentTutorialState);
  v("tutorialPanel", tutorialPanel);
  v("gamePlayCanvas", gamePlayCanvas);
  v("notificationPanel", notificationPanel);
  v("requestedStates", requestedStates);
}

void TutorialManager::Awake() {
  if (!instance) instance = this;
  firstLaunch_ = Tovimont::ToviBackend::GetValueFromString("ToviLauncher").empty();
}

void TutorialManager::Start() { CheckLastTutorialOn(); }

void TutorialManager::ShowTutorial(TutorialState state) {
  requestedStates.push_back(static_cast<int>(state));
  // Hidden even if no open hint follows. The reference then still names the old screen, which is
  // why its active flag has to be tested too.
  if (_currentTutorialScreen) _currentTutorialScreen->SetActive(false);
  for (TutorialData& d : tutorialData) {
    if (d.tutorialState != state || TutorialFlag(state) != 0) continue;
    if (d.tutorialScreen) d.tutorialScreen->SetActive(true);
    ToviAudioManager::Play(&ToviAudioManager::objectiverOpenSoundAudioSource);
    _currentTutorialScreen = d.tutorialScreen;
    _currentTutorialState = state;
    return;
  }
}

void TutorialManager::CheckLastTutorialOn() {
  for (TutorialData& d : tutorialData) {
    const int flag = TutorialFlag(d.tutorialState);
    if (flag == 1) {
      if (d.tutorialScreen) d.tutorialScreen->SetActive(false);
      continue;
    }
    // A flag other than 0 or 1 is passed over with its screen left as it is.
    if (flag != 0) continue;
    if (!firstLaunch_ || d.tutorialState != TutorialState::LookAround) {
      if (d.tutorialScreen) d.tutorialScreen->SetActive(true);
      _currentTutorialScreen = d.tutorialScreen;
      _currentTutorialState = d.tutorialState;
    } else if (d.tutorialScreen) {
      d.tutorialScreen->SetActive(false);
    }
    // Stops at the first open step even when its hint is held back, so no later step can jump
    // ahead.
    return;
  }
}

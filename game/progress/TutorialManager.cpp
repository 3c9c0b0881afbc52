#include "game/progress/TutorialManager.h"

void TutorialManager::Awake() {
  if (!instance) instance = this;
}

void TutorialManager::ShowTutorial(TutorialState state) {
  requestedStates.push_back(static_cast<int>(state));
  if (TutorialFlag(state) == 0) _currentTutorialState = state;
}

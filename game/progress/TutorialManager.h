#pragma once
// Shows and hides the tutorial's hint screens. For now it only keeps the single instance and
// remembers which steps were asked for; the hint screens and the start check arrive with the
// tutorial work.
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/progress/TutorialState.h"

class TutorialManager : public engine::Behaviour {
  TOVI_COMPONENT(TutorialManager)

 public:
  static inline engine::Ref<TutorialManager> instance;

  TutorialState _currentTutorialState = TutorialState::LookAround;
  // Every step asked for, oldest first.
  std::vector<int> requestedStates;

  void Awake() override;
  void ShowTutorial(TutorialState state);

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("_currentTutorialState", _currentTutorialState);
    v("requestedStates", requestedStates);
  }
};

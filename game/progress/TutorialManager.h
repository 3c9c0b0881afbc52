#pragma once
// Shows and hides the tutorial's hint screens: one hint at a time, the first open step at every
// play-scene start. The actions that finish a step live with their features; each marks its step
// and asks for the next hint.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/progress/TutorialState.h"

struct TutorialData {
  TutorialState tutorialState = TutorialState::LookAround;
  engine::Ref<engine::GameObject> tutorialScreen;
};

class TutorialManager : public engine::Behaviour {
  TOVI_COMPONENT(TutorialManager)

 public:
  static inline engine::Ref<TutorialManager> instance;

  // The hint screens, in step order: the start check shows the first open one.
  std::vector<TutorialData> tutorialData;
  engine::Ref<engine::GameObject> _currentTutorialScreen;
  TutorialState _currentTutorialState = TutorialState::LookAround;
  engine::Ref<engine::GameObject> tutorialPanel, gamePlayCanvas, notificationPanel;
  // Every step asked for, oldest first.
  std::vector<int> requestedStates;

  void Awake() override;
  void Start() override;

  // Hides the current hint; shows the first hint of `state` whose step is still open.
  void ShowTutorial(TutorialState state);
  // Hides done steps' hints and shows the first open one; on the very first start the first
  // step's hint waits for the controller (it follows the objectives overview).
  void CheckLastTutorialOn();

  void Fields(engine::FieldVisitor& v) override;

 private:
  // The launch marker as it was before the controller's start step writes it.
  bool firstLaunch_ = false;
};

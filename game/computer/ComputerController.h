#pragma once
// The in-game computer. So far it holds what the controller touches (the category tabs, the
// tutorial overlay and the close button) and takes the two tutorial deliveries of the very first
// start; the cards, the basket and the deliveries themselves arrive with the computer and
// delivery work.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

class ComputerButtons;

class ComputerController : public engine::Behaviour {
  TOVI_COMPONENT(ComputerController)

 public:
  std::vector<engine::Ref<ComputerButtons>> COMP;  // the category tabs, in order
  engine::Ref<engine::GameObject> crossBtn;      // the close button; child 1 is a tutorial hint
  engine::Ref<engine::RectTransform> bgRef;      // an overlay used by the tutorial
  int tutorialSmallBoxRequests = 0;
  int tutorialBigBoxRequests = 0;

  void SpawnSingleBoxForTutorial() { ++tutorialSmallBoxRequests; }
  void SpawnSingleBigBoxForTutorial() { ++tutorialBigBoxRequests; }

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("COMP", COMP);
    v("crossBtn", crossBtn);
    v("bgRef", bgRef);
    v("tutorialSmallBoxRequests", tutorialSmallBoxRequests);
    v("tutorialBigBoxRequests", tutorialBigBoxRequests);
  }
};

/*
 * Gives a tab two small jobs: asking its controller for cards, and making its button ask again on
 * a click.
 */
#include "game/computer/ComputerButtons.h"

#include "game/computer/ComputerController.h"

void ComputerButtons::SpawnItems() {
  if (ComputerController* c = ControllerCOMP.get()) c->SpawnList(this);
}

void ComputerButtons::TakeController() {
  if (!tabButton) return;
  const engine::Ref<ComputerButtons> me(this);
  tabButton->onClick.RemoveAllListeners();
  tabButton->onClick.AddListener([me] {
    if (me) me->SpawnItems();
  });
}

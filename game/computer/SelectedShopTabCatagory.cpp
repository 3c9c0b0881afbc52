/*
 * Switches the highlighted shop tab and handles the return from the computer to the running game.
 * WatchAdInterstitial, whatever its name says, plays a click, shows the shop objects again, sets
 * the game state and moves the tutorial on.
 */
#include "game/computer/SelectedShopTabCatagory.h"

#include "game/computer/ComputerController.h"
#include "game/hub/ToviController.h"
#include "game/progress/TutorialManager.h"
#include "game/progress/TutorialState.h"
#include "game/settings/ToviAudioManager.h"

void SelectedShopTabCatagory::AllOf() {
  for (auto& g : selectedSprites)
    if (g) g->SetActive(false);
}

void SelectedShopTabCatagory::SelectedTab(int index) {
  selectedTab = index;
  // Clearing all sprites first leaves at most one lit; an index outside the list leaves none,
  // though selectedTab still takes it.
  AllOf();
  if (index >= 0 && static_cast<std::size_t>(index) < selectedSprites.size() &&
      selectedSprites[static_cast<std::size_t>(index)])
    selectedSprites[static_cast<std::size_t>(index)]->SetActive(true);
  if (index == 1)
    if (ToviController* c = ToviController::instance.get())
      if (c->ComputerController && c->ComputerController->alertCustomization)
        c->ComputerController->alertCustomization->SetActive(false);
}

void SelectedShopTabCatagory::WatchAdInterstitial() {
  ToviAudioManager::Play(&ToviAudioManager::clickSoundNew);
  if (ToviController* c = ToviController::instance.get()) {
    if (c->computerObjectParent) c->computerObjectParent->SetActive(true);
    if (c->shopSignGameObject) c->shopSignGameObject->SetActive(true);
  }
  ToviController::currentGameState = GameState::GameRun;
  // The flag lets this step happen once; later exits leave the tutorial alone.
  if (TutorialFlag(TutorialState::OrderSomeItems) == 0) {
    SetTutorialFlag(TutorialState::OrderSomeItems, 1);
    // The order may have come already (skipped, or a short wait): then its step is done too.
    const bool arrived = TutorialFlag(TutorialState::FastDelivery) == 1;
    if (TutorialManager* t = TutorialManager::instance.get())
      t->ShowTutorial(arrived ? TutorialState::ProcessComplete : TutorialState::FastDelivery);
  }
}

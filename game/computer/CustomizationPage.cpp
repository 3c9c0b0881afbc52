/*
 * Switches the customisation page between its tabs by hiding every highlight and page, then
 * showing the pair at the chosen index.
 */
#include "game/computer/CustomizationPage.h"

#include "game/computer/ComputerController.h"
#include "game/hub/ToviController.h"

void CustomizationPage::AllOf() {
  for (auto& g : selectedSprites)
    if (g) g->SetActive(false);
  for (auto& g : pages)
    if (g) g->SetActive(false);
}

void CustomizationPage::SelectedTab(int index) {
  AllOf();
  // A negative index leaves all tabs hidden; returning here also keeps it from becoming a huge
  // unsigned value.
  if (index < 0) return;
  const auto i = static_cast<std::size_t>(index);
  if (i < selectedSprites.size() && selectedSprites[i]) selectedSprites[i]->SetActive(true);
  if (i < pages.size() && pages[i]) pages[i]->SetActive(true);
  if (index == 1)
    if (ToviController* c = ToviController::instance.get())
      if (c->ComputerController && c->ComputerController->alertLicense)
        c->ComputerController->alertLicense->SetActive(false);
}

// The HUD as it looks a few days into a game, for the screenshots. Kept apart from the
// renderer's headers, whose picture type shares its name with the UI image.
#include <cstdio>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "PlayParts.h"

void ShowAMomentOfPlay(scenetest::HudView& hud) {
  // A box in view with its prompt up, the clock running, the first objectives under way.
  hud.DataPrompt->gameObject()->SetActive(true);
  hud.DataPrompt->gameObject()->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>()->text = "VIN CHIPS";
  hud.DataPrompt->gameObject()->transform()->GetChild(1)->gameObject()->GetComponent<engine::Image>()->sprite =
      "icon_vin_chips";
  hud.PickUp->gameObject()->SetActive(true);
  hud.CashValue->text = "$412.50";
  hud.Energy->text = "86";
  hud.dayShop->text = "DAY 3";
  hud.timeShop->text = "11:40 AM";
  hud.StoreLevel->text = "STORE LEVEL 3";
  hud.LevelValueFill->fillAmount = 4.f / 6.f;
  hud.completedCheckouttext->text = "14";
  hud.NameStore->text = "TOVI MART";
  // The hub hides the pill's placeholder once the shop has a name; no hub runs in this staging.
  if (engine::Transform* placeholder = hud.NameStore->transform()->parent()->Find("Placeholder"))
    placeholder->gameObject()->SetActive(false);
  hud.plusBtnCash->gameObject()->SetActive(true);
  hud.plusBtnEnergy->gameObject()->SetActive(true);
  hud.notificationCanvas->SetActive(true);
  hud.objectiveScreens[2]->SetActive(true);
  hud.objectiveCheckouts8Text->text = "5";
}

void SetPriceLabel(engine::GameObject* label, float price) {
  char text[32];
  std::snprintf(text, sizeof text, "$%.2f", static_cast<double>(price));
  label->GetComponent<engine::Text>()->text = text;
}

void ShowEveryButton(scenetest::HudView& hud) {
  for (engine::Button* b : hud.LinkerButtons())
    if (b->gameObject()->transform()->parent() == hud.hudRoot->transform()) b->gameObject()->SetActive(true);
  for (engine::Button* b : {hud.BtnInteract, hud.DropBtn, hud.FillShelfBtn})
    for (int i = 1; i < b->gameObject()->transform()->childCount(); ++i)
      if (b->gameObject()->transform()->GetChild(i)->gameObject()->name == "Hint")
        b->gameObject()->transform()->GetChild(i)->gameObject()->SetActive(true);
  hud.DropBtn->gameObject()->transform()->GetChild(3)->gameObject()->SetActive(true);
  hud.plusBtnCash->gameObject()->SetActive(true);
  hud.plusBtnEnergy->gameObject()->SetActive(true);
}

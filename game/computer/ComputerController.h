#pragma once
// The in-game computer. So far it holds what the controller touches (the category tabs, the
// tutorial overlay and the close button) and takes the two tutorial deliveries of the very first
// start; the cards, the basket and the deliveries themselves arrive with the computer and
// delivery work.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/computer/ComputerButtons.h"

class ComputerController : public engine::Behaviour {
  TOVI_COMPONENT(ComputerController)

 public:
  std::vector<engine::Ref<ComputerButtons>> COMP;  // the category tabs, in order
  engine::Ref<engine::GameObject> crossBtn;      // the close button; child 1 is a tutorial hint
  engine::Ref<engine::RectTransform> bgRef;      // an overlay used by the tutorial
  int tutorialSmallBoxRequests = 0;
  int tutorialBigBoxRequests = 0;
  // Products of the first start's two deliveries (a small box of units, a big box of furniture).
  std::string tutorialSmallItem;
  std::string tutorialBigItem;

  // The first start's deliveries: eight units in a small box, one piece of furniture in a big one.
  void SpawnSingleBoxForTutorial();
  void SpawnSingleBigBoxForTutorial();
  const game::ShopItem* FindProduct(std::string_view name) const;

  // Every product of the catalogue, tab by tab in order.
  std::vector<const game::ShopItem*> AllProducts() const {
    std::vector<const game::ShopItem*> out;
    for (const auto& tab : COMP)
      if (tab)
        for (const game::ShopItem& item : tab->Items) out.push_back(&item);
    return out;
  }

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("COMP", COMP);
    v("crossBtn", crossBtn);
    v("bgRef", bgRef);
    v("tutorialSmallBoxRequests", tutorialSmallBoxRequests);
    v("tutorialBigBoxRequests", tutorialBigBoxRequests);
    v("tutorialSmallItem", tutorialSmallItem);
    v("tutorialBigItem", tutorialBigItem);
  }
};

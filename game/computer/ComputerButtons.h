#pragma once
// One category tab of the computer's catalogue: its scroll view, the list its cards go into (the
// first child of the list is the card template) and its products in display order.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/ToviRef.h"
#include "game/stock/ShopItem.h"

class ComputerController;

class ComputerButtons : public engine::Behaviour {
  TOVI_COMPONENT(ComputerButtons)

 public:
  static inline engine::Ref<ComputerButtons> instance;  // the first tab created

  engine::Ref<ComputerController> ControllerCOMP;
  engine::Ref<engine::ScrollRect> ScroolView;
  engine::Ref<engine::Transform> ContentContainer;
  std::vector<game::ShopItem> Items;
  engine::Ref<engine::Button> tabButton;  // the tab's own button

  void Awake() override {
    if (!instance) instance = this;
  }
  void OnDestroy() override {
    if (instance.get() == this) instance = nullptr;
  }
  void SpawnItems();
  void TakeController();

  // Seeds the live sale and market prices of the tab's products that have none yet.
  void Start() override { PricesByDefaultSet(); }
  void PricesByDefaultSet();

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("ControllerCOMP", ControllerCOMP);
    v("ScroolView", ScroolView);
    v("ContentContainer", ContentContainer);
    v("tabButton", tabButton);
  }
};

inline void ComputerButtons::PricesByDefaultSet() {
  for (const game::ShopItem& item : Items) {
    if (!engine::PreferenceStore::Instance().HasKey(item.NameItem))
      engine::PreferenceStore::Instance().SetFloat(item.NameItem, item.salePrice);
    const std::string market = ToviRef::MarketRateKey(item.NameItem);
    if (!engine::PreferenceStore::Instance().HasKey(market))
      engine::PreferenceStore::Instance().SetFloat(market, item.MarketPrice);
  }
}

#pragma once
// One category tab of the computer's catalogue with its products in display order. So far only
// the products; the cards and the quantity buttons arrive with the computer work.
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Behaviour.h"
#include "game/core/ToviBackend.h"
#include "game/core/ToviRef.h"
#include "game/stock/ShopItem.h"

class ComputerController;

class ComputerButtons : public engine::Behaviour {
  TOVI_COMPONENT(ComputerButtons)

 public:
  engine::Ref<ComputerController> ControllerCOMP;
  std::vector<game::ShopItem> Items;

  // Seeds the live sale and market prices of the tab's products that have none yet.
  void Start() override { PricesByDefaultSet(); }
  void PricesByDefaultSet();

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("ControllerCOMP", ControllerCOMP);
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

#include "game/stock/StockFeature.h"

#include "game/core/HubBuilder.h"
#include "game/stock/StockBuilder.h"

namespace game {

void AddStock(PlayContext& ctx) {
  ctx.On(Step::Templates, [](PlayContext& c) {
    const PrefabSet& prefabs = c.Provide(BuildPrefabs(c.scene, *Catalogue::instance()));
    ProductModels& goods = c.Provide(ProductModels{});
    for (const auto& [name, unit] : prefabs.unitTemplates) goods.units.push_back(unit);
  });
  ctx.On(Step::Fixtures, [](PlayContext& c) {
    ShopGround& ground = c.Get<ShopGround>();
    c.Provide(BuildTrashBin(c.scene, c.plan, ground.root, ground.nav));
  });
  ctx.OnHud(HudLayer::PricePanel,
            [](PlayContext& c) { c.Provide(BuildPricePanel(c.scene, c.Get<HudCanvas>().canvas->transform())); });
  ctx.On(Step::Wire, [](PlayContext& c) {
    const HubLayout& hub = c.Get<HubLayout>();
    WireStock(c.Get<PrefabSet>(), hub.mods);
    WirePricePanel(c.Get<PricePanelLayout>(), hub.ui, hub.controller);
    WireBin(c.Get<BinLayout>());
  });
}

}  // namespace game

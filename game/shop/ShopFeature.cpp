/*
 * Registers two steps that share one ShopLayout: the first raises the building and provides the
 * ShopGround that the second gets back, and the second dresses the shop and publishes the layout's
 * parts and two hint targets.
 */
#include "game/shop/ShopFeature.h"

#include <memory>

#include "game/shop/ShopBuilder.h"

namespace game {

void AddShop(PlayContext& ctx) {
  // Both parts fill one layout; the handles are published once it is complete.
  auto shop = std::make_shared<ShopLayout>();
  ctx.On(Step::Building,
         [shop](PlayContext& c) { BuildShopBuilding(c.scene, c.plan, c.Provide(ShopGround{}), *shop); });
  ctx.On(Step::Dressing, [shop](PlayContext& c) {
    DressShop(c.scene, c.plan, c.Get<ShopGround>(), c.Find<ProductModels>(), *shop);
    c.Provide<ShopDoors>(*shop);
    c.Provide<ShopPlaces>(*shop);
    c.Provide<ShopSounds>(*shop);
    c.Provide<ShopAppearance>(*shop);
    HintTargets& hints = c.Shared<HintTargets>();
    hints.Add("door", HintTargets::Fixed(shop->entranceDoor));
    // An empty small box list gives a null target instead of reading element 0.
    hints.Add("delivery",
              HintTargets::Fixed(shop->ListSmallBox.empty() ? nullptr : shop->ListSmallBox[0]->gameObject()));
  });
}

}  // namespace game

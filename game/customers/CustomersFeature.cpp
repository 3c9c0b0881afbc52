#include "game/customers/CustomersFeature.h"

#include "game/core/HubBuilder.h"
#include "game/customers/CheckoutBuilder.h"
#include "game/customers/CustomerBuilder.h"
#include "game/shop/ShopBuilder.h"
#include "game/stock/StockBuilder.h"

class ToviCharacter;

namespace game {

void AddCustomers(PlayContext& ctx) {
  ctx.On(Step::Fixtures, [](PlayContext& c) {
    ShopGround& ground = c.Get<ShopGround>();
    const CheckoutLayout& counter = c.Provide(BuildCheckout(c.scene, c.plan, ground.root, ground.nav));
    // The side checkout's employee serves once the room it stands in is open.
    if (counter.sideCheckout)
      c.Raise(ShowsWithExpansion{c.plan.sideCashier.expansion, counter.sideCheckout, counter.sideCashier});
  });
  ctx.On(Step::Wire, [](PlayContext& c) {
    WireCheckout(c.Get<CheckoutLayout>(), c.Get<ShopPlaces>().CameraReference, c.Get<HubLayout>().controller);
  });
  ctx.On(Step::People, [](PlayContext& c) {
    c.Provide(BuildCustomers(c.scene, c.Get<CheckoutLayout>(), c.Get<ShopPlaces>(), c.Get<PrefabSet>()));
  });
  ctx.On(Step::WirePeople, [](PlayContext& c) {
    WireCustomers(c.Get<CustomerLayout>(), c.Get<HubLayout>().controller, c.Get<ToviCharacter*>());
  });
}

}  // namespace game

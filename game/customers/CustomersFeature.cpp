#include "game/customers/CustomersFeature.h"

#include "game/core/HubBuilder.h"
#include "game/customers/CashRegister.h"
#include "game/customers/CheckoutBuilder.h"
#include "game/customers/CustomerBuilder.h"
#include "game/progress/ProgressBuilder.h"
#include "game/shop/ShopBuilder.h"
#include "game/stock/StockBuilder.h"

class ToviCharacter;

namespace game {
namespace {

// The counter's front, where a look offers USE to step behind it, as the tutorial's hints point at
// it: always ("counter"), or while customers still wait there to pay ("queue").
void AddHintTargets(HintTargets& hints, const CheckoutLayout& counter) {
  engine::Transform* front = counter.cashCounter ? counter.cashCounter->transform()->Find("CashierTrigger") : nullptr;
  engine::GameObject* at = front ? front->gameObject() : counter.cashCounter;
  hints.Add("counter", HintTargets::Fixed(at));
  hints.Add("queue", [front = engine::Ref<engine::GameObject>(at)]() -> engine::GameObject* {
    const CashRegister* reg = engine::GameObject::FindObjectOfType<CashRegister>();
    return reg && reg->TotalClients > 0 ? front.get() : nullptr;
  });
}

}  // namespace

void AddCustomers(PlayContext& ctx) {
  ctx.On(Step::Fixtures, [](PlayContext& c) {
    ShopGround& ground = c.Get<ShopGround>();
    const CheckoutLayout& counter = c.Provide(BuildCheckout(c.scene, c.plan, ground.root, ground.nav));
    AddHintTargets(c.Shared<HintTargets>(), counter);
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
    CustomerLayout& people = c.Get<CustomerLayout>();
    WireCustomers(people, c.Get<HubLayout>().controller, c.Get<ToviCharacter*>());
    // The register's evening panel gets the button that ends the day.
    WireDayEnd(c.Get<ProgressLayout>(), people.endDayPanel);
  });
}

}  // namespace game

/*
 * Registers the stock's share of building the play scene as callbacks on the build steps and the
 * HUD layer. The templates, fixtures and price panel callbacks each leave their result in the
 * PlayContext by type, and the wiring callback fetches those results and joins them to the hub. It
 * therefore needs the others to have run first. Wiring also registers tutorial hint targets,
 * looked up afresh on each call.
 */
#include "game/stock/StockFeature.h"

#include "game/core/HubBuilder.h"
#include "game/core/ToviController.h"
#include "game/player/ToviReference.h"
#include "game/stock/SetPrice.h"
#include "game/stock/StockBuilder.h"
#include "game/stock/ToviBox.h"
#include "game/stock/TriggerShelf.h"

namespace game {
namespace {

// The boxes, the shelves and their price tags the tutorial's hints point at, and the arrow they
// point with.
void AddHintTargets(HintTargets& hints, const PrefabSet& prefabs, ToviController* controller) {
  hints.arrow = prefabs.waypointIndicator;
  // The lambdas outlive this call, so they capture a Ref by value and test it before each use.
  const engine::Ref<ToviController> c(controller);
  hints.Add("box", [c]() -> engine::GameObject* {
    if (c && c->spawnBoxRef) return c->spawnBoxRef.get();
    ToviBox* box = engine::GameObject::FindObjectOfType<ToviBox>();
    return box ? box->gameObject() : nullptr;
  });
  hints.Add("shelf", [c]() -> engine::GameObject* {
    if (c && c->shelfTutorial) return c->shelfTutorial.get();
    ToviReference* shelf = engine::GameObject::FindObjectOfType<ToviReference>();
    return shelf ? shelf->gameObject() : nullptr;
  });
  // The price tag of a row that holds goods, on the tutorial's shelf when there is one: the thing
  // to look at before PRICE is offered.
  hints.Add("pricetag", [c]() -> engine::GameObject* {
    engine::Transform* shelf = c && c->shelfTutorial ? c->shelfTutorial->transform() : nullptr;
    for (SetPrice* tag : engine::GameObject::FindObjectsOfType<SetPrice>()) {
      // Rows without a unit are skipped. With stocked tags A, on another shelf, then B, on the
      // tutorial's shelf, B is returned; with no tutorial shelf, A is.
      if (!tag->Shelf || !tag->Shelf->FirstUnit()) continue;
      if (!shelf || tag->transform()->IsChildOf(shelf)) return tag->gameObject();
    }
    return nullptr;
  });
}

}  // namespace

void AddStock(PlayContext& ctx) {
  ctx.On(Step::Templates, [](PlayContext& c) {
    const PrefabSet& prefabs = c.Provide(BuildPrefabs(c.scene, *Catalogue::instance()));
    ProductModels& goods = c.Provide(ProductModels{});
    // Still reads prefabs after the second Provide, so Provide must not move values stored
    // earlier. Units follow the map's name order.
    for (const auto& [name, unit] : prefabs.unitTemplates) goods.units.push_back(unit);
  });
  ctx.On(Step::Fixtures, [](PlayContext& c) {
    // Taken by mutable reference because BuildTrashBin receives nav as non-const.
    ShopGround& ground = c.Get<ShopGround>();
    const BinLayout& bin = c.Provide(BuildTrashBin(c.scene, c.plan, ground.root, ground.nav));
    c.Shared<HintTargets>().Add("bin", HintTargets::Fixed(bin.BoxDestroyer));
  });
  ctx.OnHud(HudLayer::PricePanel,
            [](PlayContext& c) { c.Provide(BuildPricePanel(c.scene, c.Get<HudCanvas>().canvas->transform())); });
  ctx.On(Step::Wire, [](PlayContext& c) {
    const HubLayout& hub = c.Get<HubLayout>();
    WireStock(c.Get<PrefabSet>(), hub.mods);
    WirePricePanel(c.Get<PricePanelLayout>(), hub.ui, hub.controller);
    WireBin(c.Get<BinLayout>());
    AddHintTargets(c.Shared<HintTargets>(), c.Get<PrefabSet>(), hub.controller);
  });
}

}  // namespace game

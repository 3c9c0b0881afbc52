/*
 * Registers the steps that build the HUD and the hub and then join them. Each step provides a
 * layout that later steps fetch from the context, so the canvas must come before the walking view,
 * and the walking view before the messages.
 */
#include "game/core/CoreFeature.h"

#include "game/computer/ComputerBuilder.h"
#include "game/core/HubBuilder.h"
#include "game/core/HudFrameBuilder.h"
#include "game/shop/ShopBuilder.h"
#include "game/stock/StockBuilder.h"

namespace game {

void AddCore(PlayContext& ctx) {
  ctx.OnHud(HudLayer::Canvas, [](PlayContext& c) {
    // The walking view stays null here until the WalkingView layer fills it in.
    c.Provide(HudCanvas{BuildHudCanvas(c.scene), nullptr});
    c.Provide(NamedButtons{});
  });
  ctx.OnHud(HudLayer::WalkingView, [](PlayContext& c) {
    HudCanvas& hud = c.Get<HudCanvas>();
    hud.walkingView = c.Provide(BuildHudReadouts(c.scene, hud.canvas->transform())).hudRoot;
  });
  ctx.OnHud(HudLayer::Messages,
            [](PlayContext& c) { c.Provide(BuildHudMessages(c.scene, c.Get<HudCanvas>().walkingView->transform())); });
  ctx.OnHud(HudLayer::FirstStart,
            [](PlayContext& c) { c.Provide(BuildFirstStartScreens(c.scene, c.Get<HudCanvas>().canvas->transform())); });
  // Notices raised on a panel ("MAX ORDER 5 ITEMS", "NO ENOUGH MONEY") show above it.
  ctx.OnHud(HudLayer::Notifications, [](PlayContext& c) {
    const HudMessagesLayout& messages = c.Get<HudMessagesLayout>();
    if (messages.NotificationPref)
      if (engine::Transform* list = messages.NotificationPref->transform()->parent()) {
        // The list is built under the walking view. As the last child of the canvas it draws over
        // its siblings and no longer depends on the walking view being active.
        list->SetParent(c.Get<HudCanvas>().canvas->transform(), false);
        list->SetAsLastSibling();
      }
  });
  // The hub, with the shop's places and its colour on it before any feature wires to them.
  ctx.On(Step::Hub, [](PlayContext& c) {
    const HubLayout& hub = c.Provide(BuildHub(c.scene));
    WireShop(c.Get<ShopPlaces>(), c.Get<ShopAppearance>(), c.Get<PrefabSet>(), hub);
  });
  // The computer panel's layout must already be provided when this runs.
  ctx.On(Step::Wire, [](PlayContext& c) {
    const HubLayout& hub = c.Get<HubLayout>();
    WireHudFrame(c.Get<HudFrameLayout>(), c.Get<HudMessagesLayout>(), c.Get<FirstStartLayout>(),
                 c.Get<ComputerPanelLayout>().PanelComputer, hub.controller, hub.ui);
  });
}

}  // namespace game

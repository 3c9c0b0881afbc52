/*
 * Registers the builders of the advertisement features with the play scene's build, each at the
 * layer where the panel it extends is available.
 */
#include "game/adtriggers/AdTriggersFeature.h"

#include "game/adtriggers/AdTriggersBuilder.h"
#include "game/computer/ComputerBuilder.h"
#include "game/core/HubBuilder.h"
#include "game/settings/SettingsBuilder.h"

namespace game {

void AddAdTriggers(PlayContext& ctx) {
  ctx.OnHud(HudLayer::Notices, [](PlayContext& c) {
    // Provides the shared layout that the later callbacks fetch with Get, so this one must run
    // before them.
    BuildNetworkNotice(c.scene, c.Get<HudCanvas>().walkingView->transform(), c.Provide(AdTriggersHudLayout{}));
  });
  ctx.OnHud(HudLayer::OnComputerPanel, [](PlayContext& c) {
    BuildRewardOffers(c.scene, c.Get<ComputerPanelLayout>().bankPage, c.Get<AdTriggersHudLayout>());
  });
  ctx.OnHud(HudLayer::OnSettingsPanel, [](PlayContext& c) {
    BuildUpdateButton(c.scene, c.Get<SettingsHudLayout>().settingsFrame, c.Get<AdTriggersHudLayout>());
  });
  ctx.OnHud(HudLayer::AdBreak, [](PlayContext& c) {
    BuildIdleBreakPanel(c.scene, c.Get<HudCanvas>().canvas->transform(), c.Get<AdTriggersHudLayout>());
  });
  ctx.On(Step::Last, [](PlayContext& c) {
    const AdTriggersHudLayout& hud = c.Get<AdTriggersHudLayout>();
    // Provide keeps the new components' layout in the context and returns it for the wiring.
    WireAdTriggers(hud, c.Provide(BuildAdTriggers(c.scene, hud)), c.Get<HubLayout>().ui);
  });
}

}  // namespace game

/*
 * Hooks the settings into the play scene by registering callbacks for its build steps. The layouts
 * travel between steps through the context: the corner buttons provide SettingsHudLayout, the
 * panel step completes it, the sound step derives SettingsLayout from it, and the wiring step
 * reads both.
 */
#include "game/settings/SettingsFeature.h"

#include "game/core/HubBuilder.h"
#include "game/settings/GameSounds.h"
#include "game/settings/SettingsBuilder.h"
#include "game/shop/ShopBuilder.h"

class ToviCharacter;

namespace game {

void AddSettings(PlayContext& ctx) {
  // The clips every sound source of the scene plays.
  ctx.On(Step::Templates, [](PlayContext&) { DefineGameSounds(); });
  ctx.OnHud(HudLayer::CornerButtons, [](PlayContext& c) {
    // Provided while still empty and filled through the reference, so the panel step adds to this
    // same stored layout.
    SettingsHudLayout& hud = c.Provide(SettingsHudLayout{});
    BuildSettingsButtons(c.scene, c.Get<HudCanvas>().walkingView->transform(), hud);
    NamedButtons& named = c.Get<NamedButtons>();
    named.Add("SettingBtn", hud.SettingBtn);
    named.Add("SoundBtn", hud.SoundBtn);
  });
  ctx.OnHud(HudLayer::SettingsPanel, [](PlayContext& c) {
    BuildSettingsPanel(c.scene, c.Get<HudCanvas>().canvas->transform(), c.Get<SettingsHudLayout>());
  });
  ctx.On(Step::Sounds, [](PlayContext& c) { c.Provide(BuildSettings(c.scene, c.Get<SettingsHudLayout>())); });
  ctx.On(Step::WirePeople, [](PlayContext& c) {
    const HubLayout& hub = c.Get<HubLayout>();
    WireSettings(c.Get<SettingsHudLayout>(), c.Get<SettingsLayout>(), c.Get<ShopSounds>(), hub.controller,
                 c.Get<ToviCharacter*>(), hub.ui);
  });
}

}  // namespace game

/*
 * Registers the progress part of the play scene with the context; AddProgress itself builds
 * nothing, as each function runs later at its HUD layer or step. The HelpButton function provides
 * the ProgressHudLayout that the other HUD parts fetch and fill, so it has to run before them. The
 * Day step comes last in this chain: it builds the managers and wires them to the finished layout,
 * the shop's entrance door and the hub.
 */
#include "game/progress/ProgressFeature.h"

#include "game/core/HubBuilder.h"
#include "game/progress/ProgressBuilder.h"
#include "game/shop/ShopBuilder.h"

namespace game {
namespace {

TutorialTargets Targets(PlayContext& c) {
  return {c.Get<HudCanvas>().walkingView, &c.Get<NamedButtons>(), &c.Shared<HintTargets>()};
}

// A part of the HUD built into the walking view or the canvas.
using HudPart = void (*)(engine::Scene&, engine::Transform*, ProgressHudLayout&);
// `part` is a plain function pointer captured by value, so the stored function stays valid after
// AddProgress returns.
PlayContext::Fn IntoWalkingView(HudPart part) {
  return [part](PlayContext& c) {
    part(c.scene, c.Get<HudCanvas>().walkingView->transform(), c.Get<ProgressHudLayout>());
  };
}
PlayContext::Fn IntoCanvas(HudPart part) {
  return [part](PlayContext& c) { part(c.scene, c.Get<HudCanvas>().canvas->transform(), c.Get<ProgressHudLayout>()); };
}

}  // namespace

void AddProgress(PlayContext& ctx) {
  ctx.OnHud(HudLayer::HelpButton, [](PlayContext& c) {
    ProgressHudLayout& hud = c.Provide(ProgressHudLayout{});
    BuildTutorialButton(c.scene, c.Get<HudCanvas>().walkingView->transform(), hud);
    c.Get<NamedButtons>().Add("TutorialBtn", hud.TutorialBtn);
  });
  ctx.OnHud(HudLayer::Objectives, IntoWalkingView(BuildObjectiveCards));
  ctx.OnHud(HudLayer::DayEnd, IntoWalkingView(BuildDayEndButton));
  ctx.OnHud(HudLayer::TutorialCards, IntoCanvas(BuildTutorialHintLayer));
  ctx.OnHud(HudLayer::TutorialBoards, IntoCanvas(BuildTutorialBoards));
  ctx.OnHud(HudLayer::CardsOverPanels, IntoCanvas(BuildTutorialHints));
  ctx.On(Step::Day, [](PlayContext& c) {
    const ProgressLayout& progress = c.Provide(BuildProgress(c.scene));
    const HubLayout& hub = c.Get<HubLayout>();
    WireProgress(c.Get<ProgressHudLayout>(), Targets(c), progress, c.Get<ShopDoors>().entranceDoor, hub.controller,
                 hub.ui);
  });
}

}  // namespace game

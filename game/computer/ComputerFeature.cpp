/*
 * Registers the computer's share of the play scene as steps on the PlayContext, which run after
 * AddComputer has returned. Each building step stores its layout with Provide, and later steps
 * fetch it with Get: the Fixtures step yields the desk and the expansion walls, the HUD layers
 * yield the panels and the screen, and the Wire step joins them to the hub's controller. Every
 * layout must therefore be provided before a step that reads it.
 */
#include "game/computer/ComputerFeature.h"

#include <memory>
#include <vector>

#include "game/computer/ComputerBuilder.h"
#include "game/computer/ComputerHooks.h"
#include "game/computer/ComputerScreenBuilder.h"
#include "game/computer/ExpansionBuilder.h"
#include "game/core/HubBuilder.h"
#include "game/progress/ObjectiveManager.h"
#include "game/progress/ObjectiveState.h"
#include "game/stock/StockBuilder.h"

namespace game {

void AddComputer(PlayContext& ctx) {
  // Parts of the expansions' rooms that other features raise, kept until the walls stand.
  struct Rooms {
    const ExpansionLayout* walls = nullptr;
    std::vector<ShowsWithExpansion> waiting;
  };
  // Shared ownership, because the listener and the Fixtures step both outlive this call and must
  // see the same walls pointer and the same waiting list.
  auto rooms = std::make_shared<Rooms>();
  ctx.Listen<ShowsWithExpansion>([rooms](const ShowsWithExpansion& e) {
    if (rooms->walls)
      ShowWithExpansion(*rooms->walls, e.expansion, e.holder, e.part);
    else
      rooms->waiting.push_back(e);
  });

  ctx.On(Step::Fixtures, [rooms](PlayContext& c) {
    ShopGround& ground = c.Get<ShopGround>();
    const ComputerDeskLayout& desk = c.Provide(BuildComputerDesk(c.scene, c.plan, ground.root, ground.nav));
    c.Shared<HintTargets>().Add("computer", HintTargets::Fixed(desk.InteractComputer));
    // Set before the queue is drained. It points into the layout held by the context, which must
    // stay in place for as long as events can arrive.
    rooms->walls = &c.Provide(BuildExpansionBlockers(c.scene, c.plan, ground.root));
    for (const ShowsWithExpansion& e : rooms->waiting) ShowWithExpansion(*rooms->walls, e.expansion, e.holder, e.part);
    rooms->waiting.clear();
  });
  ctx.OnHud(HudLayer::ComputerPanel, [](PlayContext& c) {
    const ComputerPanelLayout& panel = c.Provide(BuildComputerPanel(c.scene, c.Get<HudCanvas>().canvas->transform()));
    NamedButtons& buttons = c.Get<NamedButtons>();
    buttons.Add("TurnOff", panel.TurnOff);
    buttons.Add("Shop", panel.Shop);
    buttons.Add("Customization", panel.Customization);
    // The top bar's X is no button of the HUD's registry; the tutorial marks it after the first order.
    engine::Transform* cross = panel.computerCrossBtn ? panel.computerCrossBtn->transform()->Find("Hint") : nullptr;
    c.Shared<HintTargets>().AddMarker("computerCross", cross ? cross->gameObject() : nullptr);
  });
  ctx.OnHud(HudLayer::ColourPanel,
            [](PlayContext& c) { c.Provide(BuildColourPanel(c.scene, c.Get<HudCanvas>().canvas->transform())); });
  ctx.OnHud(HudLayer::PanelContents, [](PlayContext& c) {
    // Reads both panel layouts, so the ComputerPanel and ColourPanel layers have to run first.
    c.Provide(BuildComputerScreen(c.scene, c.Get<ComputerPanelLayout>(), c.Get<ColourPanelLayout>()));
  });
  ctx.On(Step::Wire, [](PlayContext& c) {
    const HubLayout& hub = c.Get<HubLayout>();
    WireExpansions(c.Get<ExpansionLayout>(), hub.controller);
    WireComputer(c.Get<ComputerDeskLayout>(), c.Get<ComputerPanelLayout>(), c.Get<ColourPanelLayout>(),
                 c.Get<ComputerScreenLayout>(), c.Get<PrefabSet>(), hub.controller, hub.ui);
    // Ordering, licences and expansions complete their objectives themselves and ask for the next
    // screen by name.
    computerhooks::showObjective = [](std::string_view name) {
      ObjectiveState state;
      // The manager is looked up on each call, so a request made when there is none does nothing,
      // and neither does an unknown name.
      if (ObjectiveManager* m = ObjectiveManager::instance.get())
        if (ObjectiveStateFromName(name, &state)) m->ShowObjective(state);
    };
  });
}

}  // namespace game

#include "game/computer/ComputerFeature.h"

#include <memory>
#include <vector>

#include "game/computer/ComputerBuilder.h"
#include "game/computer/ComputerScreenBuilder.h"
#include "game/computer/ExpansionBuilder.h"
#include "game/core/HubBuilder.h"
#include "game/stock/StockBuilder.h"

namespace game {

void AddComputer(PlayContext& ctx) {
  // Parts of the expansions' rooms that other features raise, kept until the walls stand.
  struct Rooms {
    const ExpansionLayout* walls = nullptr;
    std::vector<ShowsWithExpansion> waiting;
  };
  auto rooms = std::make_shared<Rooms>();
  ctx.Listen<ShowsWithExpansion>([rooms](const ShowsWithExpansion& e) {
    if (rooms->walls)
      ShowWithExpansion(*rooms->walls, e.expansion, e.holder, e.part);
    else
      rooms->waiting.push_back(e);
  });

  ctx.On(Step::Fixtures, [rooms](PlayContext& c) {
    ShopGround& ground = c.Get<ShopGround>();
    c.Provide(BuildComputerDesk(c.scene, c.plan, ground.root, ground.nav));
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
  });
  ctx.OnHud(HudLayer::ColourPanel,
            [](PlayContext& c) { c.Provide(BuildColourPanel(c.scene, c.Get<HudCanvas>().canvas->transform())); });
  ctx.OnHud(HudLayer::PanelContents, [](PlayContext& c) {
    c.Provide(BuildComputerScreen(c.scene, c.Get<ComputerPanelLayout>(), c.Get<ColourPanelLayout>()));
  });
  ctx.On(Step::Wire, [](PlayContext& c) {
    const HubLayout& hub = c.Get<HubLayout>();
    WireExpansions(c.Get<ExpansionLayout>(), hub.controller);
    WireComputer(c.Get<ComputerDeskLayout>(), c.Get<ComputerPanelLayout>(), c.Get<ColourPanelLayout>(),
                 c.Get<ComputerScreenLayout>(), c.Get<PrefabSet>(), hub.controller, hub.ui);
  });
}

}  // namespace game

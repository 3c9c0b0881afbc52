/*
 * Registers the callbacks that build and connect the player's part of the play scene. They share
 * results through the play context: each layout is provided under its type and fetched by later
 * callbacks, so it has to be provided before it is read. Buttons travel by name instead, added to
 * NamedButtons while the HUD is built and looked up again at the Wire step. The player is built at
 * Step::People and its interactions are wired at Step::WirePeople.
 */
#include "game/player/PlayerFeature.h"

#include <array>
#include <string>

#include "game/computer/ComputerBuilder.h"
#include "game/core/HubBuilder.h"
#include "game/core/ToviUI.h"
#include "game/customers/CheckoutBuilder.h"
#include "game/player/InteractionWiring.h"
#include "game/player/PlayerBuilder.h"
#include "game/shop/ShopBuilder.h"

namespace game {
namespace {

// Filled by position, so the order must follow the fields of PlayerSurroundings. Four of the five
// are GameObject pointers, and swapping two of those would still compile.
PlayerSurroundings Surroundings(PlayContext& c) {
  const ShopDoors& doors = c.Get<ShopDoors>();
  return {c.Get<ShopPlaces>().playerStart, c.Get<CheckoutLayout>().CashierTrigger,
          c.Get<ComputerDeskLayout>().InteractComputer, doors.entranceDoor, doors.storageDoor};
}

}  // namespace

void AddPlayer(PlayContext& ctx) {
  // Parented to the canvas itself, whereas the action buttons and the hint go under walkingView.
  ctx.OnHud(HudLayer::TouchAreas,
            [](PlayContext& c) { c.Provide(BuildTouchControls(c.scene, c.Get<HudCanvas>().canvas->transform())); });
  ctx.OnHud(HudLayer::ActionButtons, [](PlayContext& c) {
    const ActionButtonsLayout& b = c.Provide(BuildActionButtons(c.scene, c.Get<HudCanvas>().walkingView->transform()));
    NamedButtons& named = c.Get<NamedButtons>();
    // The names must match kLinkerButtonNames letter for letter, because the Wire step searches by
    // them. These fourteen leave six of the twenty, such as Shop and SoundBtn, for other features
    // to add.
    for (const auto& [name, button] : {std::pair{"DataPrompt", b.DataPrompt},
                                       {"BtnInteract", b.BtnInteract},
                                       {"LeaveCash", b.LeaveCash},
                                       {"PickUp", b.PickUp},
                                       {"DropBtn", b.DropBtn},
                                       {"FillShelfBtn", b.FillShelfBtn},
                                       {"UnpackItem", b.UnpackItem},
                                       {"MoveBtn", b.MoveBtn},
                                       {"ChangePriceBtn", b.ChangePriceBtn},
                                       {"PlaceBtn", b.PlaceBtn},
                                       {"RotateLeft", b.RotateLeft},
                                       {"RotateRight", b.RotateRight},
                                       {"EmptyHand", b.EmptyHand},
                                       {"ActiveEraser", b.ActiveEraser}})
      named.Add(name, button);
  });
  ctx.OnHud(HudLayer::Hints,
            [](PlayContext& c) { c.Provide(BuildGhostHint(c.scene, c.Get<HudCanvas>().walkingView->transform())); });
  ctx.On(Step::Wire, [](PlayContext& c) {
    const HubLayout& hub = c.Get<HubLayout>();
    hub.ui->PanelController = c.Get<TouchControlsLayout>().PanelController;  // only the stick goes at the counter
    // The registry takes its twenty buttons in its own order, whichever feature made them.
    const NamedButtons& named = c.Get<NamedButtons>();
    std::array<engine::Button*, 20> buttons{};
    // One index serves the names, this array and the slots in WireActionButtons: index 4 is
    // LeaveCash in all three. A change of order has to be made in both lists.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      buttons[i] = named.Find(kLinkerButtonNames[i]);
      // Reports a missing button by its name, before the linker's slots are filled.
      if (!buttons[i]) PlayContext::Fail("no feature made the button " + std::string(kLinkerButtonNames[i]));
    }
    WireActionButtons(buttons, hub.linker);
  });
  ctx.On(Step::People,
         [](PlayContext& c) { c.Provide(BuildPlayer(c.scene, Surroundings(c), c.Get<HubLayout>().controller)); });
  // Gathers the surroundings afresh from the context, since the People step does not store its
  // copy there.
  ctx.On(Step::WirePeople,
         [](PlayContext& c) { WireInteraction(Surroundings(c), c.Get<GhostHintLayout>(), c.Get<HubLayout>().ui); });
}

}  // namespace game

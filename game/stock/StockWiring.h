#pragma once
// How the stock components join the play scene: the game components on the box and furniture
// templates, the bin, the price panel's contents, and the tutorial deliveries.
namespace game {

struct PrefabSet;
struct ShopLayout;
struct HudLayout;
}  // namespace game
class ToviController;
namespace game {

// On the templates, so every copy carries them.
void DressStockTemplates(PrefabSet& prefabs);
// Once the hub (the controller and its siblings) exists.
void WireStock(const PrefabSet& prefabs, const ShopLayout& shop, const HudLayout& hud, ToviController* controller);

}  // namespace game

/*
 * Puts the hub's components on one object and copies the shop's places onto them. BuildHub has to
 * run first, because WireShop writes straight through the spots and controller pointers of its
 * layout.
 */
#include "game/core/HubBuilder.h"

#include "game/core/ToviController.h"
#include "game/core/ToviCustomColor.h"
#include "game/core/ToviMods.h"
#include "game/core/ToviTransform.h"
#include "game/core/ToviUI.h"
#include "game/core/Tovidata.h"
#include "game/player/ToviLinker.h"
#include "game/shop/ShopBuilder.h"
#include "game/stock/StockBuilder.h"

namespace game {

HubLayout BuildHub(engine::Scene&) {
  HubLayout h;
  h.hub = engine::GameObject::Create("GameController");
  h.controller = h.hub->AddComponent<ToviController>();
  h.ui = h.hub->AddComponent<ToviUI>();
  // The layout has no field for this component, so it has to be looked up on the hub object.
  h.hub->AddComponent<Tovidata>();
  h.linker = h.hub->AddComponent<ToviLinker>();
  h.spots = h.hub->AddComponent<ToviTransform>();
  h.mods = h.hub->AddComponent<ToviMods>();
  return h;
}

void WireShop(const ShopPlaces& places, const ShopAppearance& shop, const PrefabSet& prefabs, const HubLayout& hub) {
  // Assigning replaces what a list held, so spots are not doubled; the colour component below,
  // however, is added anew on each call.
  hub.spots->ListSmallBox.assign(places.ListSmallBox.begin(), places.ListSmallBox.end());
  hub.spots->ListBigBox.assign(places.ListBigBox.begin(), places.ListBigBox.end());
  hub.spots->ListInsideRoom.assign(places.ListInsideRoom.begin(), places.ListInsideRoom.end());
  hub.controller->shopSignGameObject = shop.shopSign;
  hub.controller->tutorialShelfTransform = places.tutorialShelfTransform;
  hub.controller->waypointIndicatorPrefab = prefabs.waypointIndicator;
  // The shop's recolourable surfaces.
  if (shop.root) shop.root->AddComponent<ToviCustomColor>()->SetRenders(shop.recolourable);
}

}  // namespace game

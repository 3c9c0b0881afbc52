#pragma once
// The hub of the play scene: the "GameController" object with ToviController and its sibling
// components, and the wiring of the shop's places (delivery spots, the sign, the recolourable
// surfaces) onto it.
#include "engine/core/Scene.h"

class ToviController;
class ToviLinker;
class ToviMods;
class ToviTransform;
class ToviUI;

namespace game {

struct PrefabSet;
struct ShopAppearance;
struct ShopPlaces;

struct HubLayout {
  engine::GameObject* hub = nullptr;
  ToviController* controller = nullptr;
  ToviUI* ui = nullptr;
  ToviLinker* linker = nullptr;
  ToviTransform* spots = nullptr;
  ToviMods* mods = nullptr;
};

HubLayout BuildHub(engine::Scene& s);
// The delivery spots, the sign and the tutorial shelf's place to the hub; the shop colour onto its surfaces.
void WireShop(const ShopPlaces& places, const ShopAppearance& shop, const PrefabSet& prefabs, const HubLayout& hub);

}  // namespace game

#pragma once
// The catalogue as this play scene sells it: every tab's products as records bound to the
// scene's templates, in catalogue order. It is the one place that looks a product up, by name,
// by name and icon, or over all of them; a name or icon listed in two tabs is found in the
// earlier tab first, as the world save and the shelves expect (every tab in order).
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/stock/ShopItem.h"

class ShopCatalogue : public engine::Component {
  TOVI_COMPONENT(ShopCatalogue)

 public:
  // The catalogue of the scene being played; null outside the play scene.
  static inline engine::Ref<ShopCatalogue> instance;
  std::vector<std::vector<game::ShopItem>> tabs;

  // Puts the scene's records on `host` and makes them the instance.
  static ShopCatalogue* Bind(engine::GameObject* host, std::vector<std::vector<game::ShopItem>> tabs);

  // Every product, tab by tab in order; empty without a catalogue in the scene.
  static std::vector<const game::ShopItem*> All();
  static const game::ShopItem* Find(std::string_view name);
  static const game::ShopItem* Find(std::string_view name, std::string_view icon);

  void Awake() override;
  void OnDestroy() override;
};

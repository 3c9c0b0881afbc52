#pragma once
// The stock's part of the play scene. Templates ("prefabs"), built under an inactive "Templates"
// root: Instantiate(template, parent) gives an active copy. Product units, the small and big
// delivery boxes, the furniture of the catalogue, the box drop marker and landing puff. The
// builders add engine components only (renderers, colliders, bodies, clips); WireStock puts the
// game components on the templates, so a template and its copies carry them alike.
//
// Furniture template, children in this order (what shelves, customers and the tutorial rely on):
//   0..3 "Row0".."Row3"   one row of slots each (layer 11; a trigger volume in front)
//          0 "Slots"        the slots, named "Slot<row>_<i>" (unique within the unit)
//          1 "Toggle"       selection marker (inactive)
//          2 "Eraser"       (inactive, empty)
//          3 "arrow"        tutorial hint over the row (inactive)
//          4 "PriceTag"     price tag with a volume; child 0 "PriceBG" (world canvas), whose
//                           child 0 "PriceText" is the main price text
//   4 "Body"            the visible model
//   5 "PointTarget"     where a customer stands to pick, facing the unit
//   6 "Ghost"           the placement ghost's model (inactive, layer 2, a disabled box volume)
//   7 "IndicatorAnchor" over the top, for the tutorial's pointer
// The root holds the unit's box volume. Its front faces local +Z; its pivot is 0.25 m above the
// floor at the scale furniture is placed with (1.4, 1.38, 1.35). One builder makes every kind;
// its measures come from content/scene.json (`furniture`), only the body's dressing is per kind.
//
// Also here: the bin boxes are thrown into (a fixture of the storage room), the price panel of the
// HUD, and the wiring of the stock's components onto the templates.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"
#include "game/kit/SceneKit.h"
#include "game/stock/Catalogue.h"
#include "game/stock/ShopItem.h"

namespace engine {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine

class ToviController;
class ToviMods;
class ToviUI;

namespace game {

// Local scale of a unit inside a box slot and on a shelf slot.
inline constexpr float kBoxSlotScale = 1.5f;
inline constexpr float kShelfSlotScale = 0.62f;

struct FurnitureTemplate {
  const ProductDef* product = nullptr;
  engine::GameObject* root = nullptr;  // named as the product's template
  std::array<engine::GameObject*, 4> rows{};
  std::array<std::vector<engine::Transform*>, 4> slots{};
  std::array<engine::GameObject*, 4> priceTags{};
  std::array<engine::Text*, 4> priceTexts{};
  engine::GameObject* pointTarget = nullptr;
  engine::GameObject* ghost = nullptr;  // the placement ghost's source ("Interactable")
  engine::GameObject* indicatorAnchor = nullptr;
};

struct BoxTemplate {
  engine::GameObject* root = nullptr;
  engine::GameObject* model = nullptr;    // the visible box (RenderObject)
  std::vector<engine::Transform*> slots;  // small box: 8 places for units
  engine::GameObject* canvas = nullptr;   // big box: "Canvas"; child 0 shows the product icon
  std::vector<engine::Image*> iconFaces;  // small box: the product's icon on both long sides
};

struct PrefabSet {
  engine::GameObject* templatesRoot = nullptr;      // "Templates", inactive
  BoxTemplate BoxSmall;                             // "Interactive Box", layer 6
  BoxTemplate BoxLarg;                              // "BigBox", layer 12
  engine::GameObject* dropMarker = nullptr;         // where a carried box would land (its pivot 0.37 m up)
  engine::GameObject* dropEffect = nullptr;         // dust puff where a dropped box lands
  engine::GameObject* waypointIndicator = nullptr;  // screen marker for tutorial targets
  std::map<std::string, engine::GameObject*, std::less<>> unitTemplates;  // by product name
  std::vector<FurnitureTemplate> furniture;
  // The catalogue tabs as records bound to these templates, in catalogue order.
  std::vector<std::string> tabNames;
  std::vector<std::vector<ShopItem>> tabs;

  // Template of a product (unit model or furniture), or null.
  engine::GameObject* TemplateOf(std::string_view productName) const;
  const FurnitureTemplate* Furniture(std::string_view templateName) const;
  const ShopItem* Item(std::string_view productName) const;
};

// Builds every template into `scene` (the current scene). Product icons are registered as sprites
// under their catalogue names the first time.
PrefabSet BuildPrefabs(engine::Scene& scene, const Catalogue& catalogue);

// The sprite name of a product's icon picture (registered by BuildPrefabs).
void RegisterProductIcons(const Catalogue& catalogue);

// Game components on the templates, so every copy carries them; the box templates to the hub.
void WireStock(PrefabSet& prefabs, ToviMods* mods);

struct ShopPlan;

// The bin in the storage room. Other code finds its trigger by the name "BoxDestroyer".
struct BinLayout {
  engine::GameObject* BoxDestroyer = nullptr;  // trigger at the bin's mouth
  engine::GameObject* TriggerTrash = nullptr;  // floor volume in front of the bin
  std::vector<engine::GameObject*> binLids;    // with "OpenLid" / "CloseLid01" states
};
BinLayout BuildTrashBin(engine::Scene& s, const ShopPlan& plan, engine::Transform* shop, modelkit::NavInputs& nav);

// The bin's lids open while the player stands in front of it.
void WireBin(const BinLayout& bin);

// The price panel of the HUD: a titled frame with the product's icon and its market price, price,
// unit cost and profit (labels the panel finds by name under the frame's second child, "Content"),
// a slider with minus and plus keys, the energy a price change costs, and the confirm button (the
// first button found in the panel, so it comes before the close button).
struct PricePanelLayout {
  engine::GameObject* PanelPrices = nullptr;
  engine::Button* pricesCloseButton = nullptr;
  engine::Text* EnergyOfPrice = nullptr;  // energy a price change costs
  engine::Slider* priceSlider = nullptr;
  engine::Button* plusButton = nullptr;
  engine::Button* minusButton = nullptr;
  engine::Button* confirmButton = nullptr;
};
PricePanelLayout BuildPricePanel(engine::Scene& s, engine::Transform* canvas);
void WirePricePanel(const PricePanelLayout& panel, ToviUI* ui, ToviController* controller);

}  // namespace game

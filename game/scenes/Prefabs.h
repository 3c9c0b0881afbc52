#pragma once
// Templates ("prefabs") of the play scene, built under an inactive "Templates" root:
// Instantiate(template, parent) gives an active copy. Product units, the small and big delivery
// boxes, the furniture of the catalogue, the box drop marker and landing puff. Only engine
// components are added here (renderers, colliders, bodies, clips); the game components go on in
// the scene assembly, so a template and its copies carry them alike.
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
// floor at the scale furniture is placed with (1.4, 1.38, 1.35).
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"
#include "game/stock/Catalogue.h"
#include "game/stock/ShopItem.h"

namespace engine {
class BoxCollider;
class MeshRenderer;
class Text;
}  // namespace engine

namespace game {

// Layers the shop's objects are put on.
namespace layers {
inline constexpr int kDefault = 0;
inline constexpr int kHeld = 2;  // ghosts and markers: left out of the aiming rays
inline constexpr int kDeliveryBox = 6;
inline constexpr int kFurniture = 11;
inline constexpr int kBigBox = 12;
inline constexpr int kFixture = 15;
}  // namespace layers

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
  engine::GameObject* model = nullptr;  // the visible box (RenderObject)
  std::vector<engine::Transform*> slots;  // small box: 8 places for units
  engine::GameObject* canvas = nullptr;  // big box: "Canvas"; child 0 shows the product icon
};

struct PrefabSet {
  engine::GameObject* templatesRoot = nullptr;  // "Templates", inactive
  BoxTemplate BoxSmall;  // "Interactive Box", layer 6
  BoxTemplate BoxLarg;   // "BigBox", layer 12
  engine::GameObject* dropMarker = nullptr;  // where a carried box would land (its pivot 0.37 m up)
  engine::GameObject* dropEffect = nullptr;  // dust puff where a dropped box lands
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

// Low-poly model building, shared by the shop builder.
namespace modelkit {

using engine::GameObject;
using engine::Scene;
using engine::Transform;

// Meshes and pictures the models use; safe to call more than once.
void RegisterAssets();
// An empty object at a local pose.
GameObject* Group(Scene& s, std::string name, Transform* parent, glm::vec3 pos = glm::vec3(0.f),
                  glm::vec3 euler = glm::vec3(0.f), glm::vec3 scale = glm::vec3(1.f));
// A mesh of unit size (every kit mesh spans -0.5..0.5) scaled to `size`, centred at `pos`.
engine::MeshRenderer* Part(Scene& s, std::string name, Transform* parent, std::string_view mesh, glm::vec3 pos,
                           glm::vec3 size, glm::vec4 colour, glm::vec3 euler = glm::vec3(0.f));
engine::BoxCollider* Volume(GameObject* g, glm::vec3 center, glm::vec3 size, bool trigger = false);
void SetLayer(GameObject* g, int layer);  // the object and everything below it
glm::vec4 Shade(glm::vec4 c, float f);    // darker (f < 1) or lighter (f > 1)

}  // namespace modelkit
}  // namespace game

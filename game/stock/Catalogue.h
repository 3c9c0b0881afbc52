#pragma once
// The shop's catalogue, licences and expansions as the content files describe them, checked
// when they are loaded. Loaded once per run; every play scene turns the entries into ShopItem
// records bound to its own templates (see game/stock/StockBuilder.h).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/data/DataValue.h"
#include "game/kit/SceneLook.h"
#include "game/stock/ShopItem.h"

namespace game {

// Same values as the shelf and box category the player must match when filling a row.
enum class ProductCategory { Sweet = 0, General = 1, Snacks = 2 };
const char* CategoryName(ProductCategory c);

// How a product unit or a piece of furniture is modelled.
enum class ModelKind { Bottle, Can, Carton, Bag, Jar, Box, Shelf, Fridge, Freezer };
const char* ModelKindName(ModelKind k);
inline bool IsFurnitureKind(ModelKind k) {
  return k == ModelKind::Shelf || k == ModelKind::Fridge || k == ModelKind::Freezer;
}

struct ProductDef {
  std::string name;
  std::string description;
  float unitCost = 0;
  float marketPrice = 0;
  float salePrice = 0;
  int licence = 0;
  std::string icon;      // icon sprite name, unique
  std::string initials;  // letters drawn on the icon
  ModelKind kind = ModelKind::Box;
  std::vector<glm::vec4> colors;  // 1 to 3: body, label/cap, accent
  int unitsPerBox = 8;
  bool addToBasket = false;
  bool isBigBox = false;
  bool shouldPlaceInside = false;
  ProductCategory category = ProductCategory::General;
  // Name of the template object: the furniture's own name (saved in the world record), or the
  // product name for a unit model.
  std::string templateName;
  std::string tab;  // the catalogue tab it is listed in

  bool IsFurniture() const { return IsFurnitureKind(kind); }
  glm::vec4 Colour(std::size_t i) const;  // colour i, falling back to the last one given
  // The catalogue record for this product, with `obj` as its template.
  ShopItem ToShopItem(engine::GameObject* obj) const;
};

struct CatalogueTab {
  std::string name;
  std::optional<ProductCategory> category;  // none for the furniture tab
  std::vector<ProductDef> products;
};

struct LicenceDef {
  int id = 0;
  std::string name;
  int storeLevel = 1;
  float price = 0;
};

struct ExpansionDef {
  int number = 0;  // 1..8; 0 for the colour entry
  std::string name;
  std::string description;
  int storeLevel = 1;
  int price = 0;
};

class Catalogue {
 public:
  // Loads catalogue.json, licences.json and expansions.json from `contentDir` and makes the
  // result the instance. On any fault returns false and puts every problem, one a line, as
  // "<file>: <field>: <problem>" into `error`; the previous instance stays.
  static bool Load(const std::string& contentDir, std::string* error);
  // Reads and checks the three documents; problems go to the readers (one per file).
  static std::optional<Catalogue> Read(const engine::DataValue& catalogue, engine::DataReader& catalogueReader,
                                       const engine::DataValue& licences, engine::DataReader& licencesReader,
                                       const engine::DataValue& expansions, engine::DataReader& expansionsReader);
  // The loaded catalogue, or null before a successful Load.
  static const Catalogue* instance();
  static void SetInstance(std::optional<Catalogue> c);

  std::vector<CatalogueTab> tabs;        // in display order; the furniture tab last
  std::vector<LicenceDef> licences;      // by id, from 0
  std::vector<ExpansionDef> expansions;  // expansion 1..8
  ExpansionDef colour;                   // the entry that opens the colour editor
  std::string tutorialSmallBox;          // product of the first small delivery
  std::string tutorialBigBox;            // furniture of the first big delivery

  const ProductDef* Find(std::string_view name) const;
  const ProductDef* FindByIcon(std::string_view icon) const;
  const ProductDef* FindByTemplate(std::string_view templateName) const;
  // Every entry, tab by tab in order.
  std::vector<const ProductDef*> All() const;
};

// Initials drawn on an icon: first letters of the first two words, or the first two letters.
std::string DefaultInitials(std::string_view name);

}  // namespace game

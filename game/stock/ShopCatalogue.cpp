/*
 * Holds the scene's products tab by tab and answers look-ups through one shared instance. Bind
 * replaces that instance, while Awake fills it only when it is empty. The results point into
 * `tabs`, so replacing that vector leaves earlier pointers dangling.
 */
#include "game/stock/ShopCatalogue.h"

ShopCatalogue* ShopCatalogue::Bind(engine::GameObject* host, std::vector<std::vector<game::ShopItem>> tabs) {
  if (!host) return nullptr;
  ShopCatalogue* c = host->GetComponent<ShopCatalogue>();
  if (!c) c = host->AddComponent<ShopCatalogue>();
  // A host that already has a catalogue keeps its component and only gets new records.
  c->tabs = std::move(tabs);
  instance = c;
  return c;
}

std::vector<const game::ShopItem*> ShopCatalogue::All() {
  std::vector<const game::ShopItem*> out;
  if (const ShopCatalogue* c = instance.get())
    for (const auto& tab : c->tabs)
      for (const game::ShopItem& item : tab) out.push_back(&item);
  return out;
}

namespace {

// The first product, tab by tab in order, that `match` accepts; walked in place, with no list made.
template <class Match>
const game::ShopItem* First(Match match) {
  if (const ShopCatalogue* c = ShopCatalogue::instance.get())
    for (const auto& tab : c->tabs)
      for (const game::ShopItem& item : tab)
        if (match(item)) return &item;
  return nullptr;
}

}  // namespace

const game::ShopItem* ShopCatalogue::Find(std::string_view name) {
  return First([&](const game::ShopItem& item) { return item.NameItem == name; });
}

const game::ShopItem* ShopCatalogue::Find(std::string_view name, std::string_view icon) {
  return First([&](const game::ShopItem& item) { return item.NameItem == name && item.ImageIcon == icon; });
}

void ShopCatalogue::Awake() {
  if (!instance) instance = this;
}

void ShopCatalogue::OnDestroy() {
  // A catalogue that a later Bind has replaced must not clear its successor.
  if (instance.get() == this) instance = nullptr;
}

#include "game/stock/ShopCatalogue.h"

ShopCatalogue* ShopCatalogue::Bind(engine::GameObject* host, std::vector<std::vector<game::ShopItem>> tabs) {
  if (!host) return nullptr;
  ShopCatalogue* c = host->GetComponent<ShopCatalogue>();
  if (!c) c = host->AddComponent<ShopCatalogue>();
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

const game::ShopItem* ShopCatalogue::Find(std::string_view name) {
  for (const game::ShopItem* item : All())
    if (item->NameItem == name) return item;
  return nullptr;
}

const game::ShopItem* ShopCatalogue::Find(std::string_view name, std::string_view icon) {
  for (const game::ShopItem* item : All())
    if (item->NameItem == name && item->ImageIcon == icon) return item;
  return nullptr;
}

void ShopCatalogue::Awake() {
  if (!instance) instance = this;
}

void ShopCatalogue::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

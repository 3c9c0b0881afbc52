#pragma once
// A furniture unit of the running play scene, copied from its template, placed on the floor and
// filled with product units through its rows, as the player's shelving leaves it.
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/core/WorldSave.h"
#include "game/stock/Catalogue.h"
#include "game/stock/ItemInfo.h"
#include "game/stock/ToviReference.h"
#include "game/stock/ToviShelf.h"
#include "game/stock/TriggerShelf.h"

namespace stockedshelf {

inline engine::GameObject* Template(const std::string& name) {
  engine::GameObject* root = engine::GameObject::Find("Templates", true);
  if (!root) return nullptr;
  for (engine::Transform* group : root->transform()->children())
    for (engine::Transform* c : group->children())
      if (c->gameObject()->name == name) return c->gameObject();
  return nullptr;
}

// `units` of `product` spread over the rows in order; yaw 180 faces the unit towards -Z.
inline ToviShelf* Place(const std::string& furniture, const std::string& product, glm::vec3 at, float yawDeg,
                        int units) {
  engine::GameObject* tmpl = Template(furniture);
  engine::GameObject* unitTmpl = Template(product);
  if (!tmpl || !unitTmpl) return nullptr;
  engine::GameObject* copy =
      engine::Instantiate(tmpl, glm::vec3(at.x, 0.25f, at.z), glm::angleAxis(glm::radians(yawDeg), glm::vec3(0, 1, 0)));
  copy->transform()->SetLocalScale({1.4f, 1.38f, 1.35f});
  auto* shelf = copy->GetComponent<ToviShelf>();
  if (!shelf) return nullptr;
  // Known to the world save as a placed piece, so it and its rows' records come back.
  if (auto* ref = copy->GetComponent<ToviReference>()) {
    for (const game::ProductDef* d : game::Catalogue::instance()->All())
      if (d->templateName == furniture) {
        ref->ItemName = d->name;
        ref->IconItem = d->icon;
      }
    // Pieces of one kind are told apart by their count, as unpacking numbers them.
    int count = 0;
    for (ToviReference* r : engine::GameObject::FindObjectsOfType<ToviReference>())
      if (r->IconItem == ref->IconItem) ++count;
    ref->IsUsed = 1;
    ref->CountItems = count;
    ref->IDIInformation = worldsave::MakeRecord(copy->name, ref->ItemName, ref->IconItem, 1, count,
                                                copy->transform()->position(), copy->transform()->eulerAngles());
  }
  int left = units;
  for (auto& row : shelf->Shelfs)
    for (auto& slot : row->SlotsMenu) {
      if (left <= 0) break;
      engine::GameObject* u = engine::Instantiate(unitTmpl, slot.get());
      u->transform()->SetLocalPosition(glm::vec3(0.f));
      u->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
      u->transform()->SetLocalScale(glm::vec3(0.62f));
      auto* info = u->GetComponent<ItemInfo>();
      if (!info) info = u->AddComponent<ItemInfo>();
      info->ItemName = product;
      info->Priceitem = 1.f;
      for (const game::ProductDef* d : game::Catalogue::instance()->All())
        if (d->name == product) {
          info->IconItem = d->icon;
          info->Priceitem = d->unitCost;
        }
      row->UpdateShelfData(u);
      --left;
    }
  return shelf;
}

}  // namespace stockedshelf

/*
 * Builds a delivery box from a template and one order line. Make copies the template, writes the
 * product's data onto the copy's ToviBox and passes it to one of two packers, chosen by IsBigBox.
 * Both packers append copies of the line's model to box.Items, and pack nothing when the line has
 * no model.
 */
#include "game/stock/BoxFactory.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "game/stock/ItemInfo.h"
#include "game/stock/ToviBox.h"

namespace boxes {
namespace {

using engine::GameObject;

void PackUnits(ToviBox& box, const game::ManagerSpawning& line) {
  // The smaller of order and slots wins: 12 items for 8 slots packs 8. A zero or negative order
  // packs none.
  const int units = std::min<int>(line.ItemsToSpawn, static_cast<int>(box.Slots.size()));
  for (int i = 0; i < units && line.ModelTovi; ++i) {
    engine::Transform* slot = box.Slots[static_cast<std::size_t>(i)].get();
    // Parented to its slot, so the zero position and identity rotation below line the unit up with
    // it.
    GameObject* unit = engine::Instantiate(line.ModelTovi.get(), slot);
    unit->name = line.ModelTovi->name;
    box.Items.emplace_back(unit);
    unit->transform()->SetLocalPosition(glm::vec3(0.f));
    unit->transform()->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    unit->transform()->SetLocalScale(glm::vec3(ToviBox::kUnitScale));
    ItemInfo* info = unit->GetComponent<ItemInfo>();
    if (!info) info = unit->AddComponent<ItemInfo>();
    info->Priceitem = line.PriceValue;
    info->MarketItemPrice = line.MarketValue;
    info->salePrice = line.salePrice;
    info->ItemName = line.NameItem;
    info->IconItem = line.IconItem;
    unit->SetActive(true);
  }
}

void PackFurniture(ToviBox& box, const game::ManagerSpawning& line) {
  if (line.ItemsToSpawn >= 1 && line.ModelTovi) {
    // Created without a parent, unlike the units; in this function its entry in box.Items is what
    // ties it to the box.
    GameObject* model = engine::Instantiate(line.ModelTovi.get());
    model->name = line.ModelTovi->name;
    // The packed furniture stays out of sight until the box is unpacked.
    model->SetActive(false);
    model->transform()->SetLocalScale(glm::vec3(0.37f));
    model->transform()->SetLocalPosition(glm::vec3(0.f));
    model->transform()->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    box.Items.emplace_back(model);
  }
  // The big box shows its product's icon on its side.
  if (engine::Transform* canvas = box.gameObject()->transform()->Find("Canvas"))
    if (canvas->childCount() > 0)
      if (auto* img = canvas->GetChild(0)->gameObject()->GetComponent<engine::Image>()) img->sprite = line.IconItem;
}

}  // namespace

ToviBox* Make(GameObject* tpl, const game::ManagerSpawning& line, int count, int used) {
  if (!tpl) return nullptr;
  GameObject* boxObject = engine::Instantiate(tpl);
  boxObject->SetActive(false);
  boxObject->name = tpl->name;
  ToviBox* box = boxObject->GetComponent<ToviBox>();
  if (!box) box = boxObject->AddComponent<ToviBox>();
  box->ItemName = line.NameItem;
  box->IconItem = line.IconItem;
  box->PriceItem = line.PriceValue;
  box->MarketPriceItem = line.MarketValue;
  box->salePriceItem = line.salePrice;
  // Taken from the caller and not compared with the number packed, so the caller has to keep the
  // two in step.
  box->CountItems = count;
  box->IsUsed = used;
  if (line.IsBigBox)
    PackFurniture(*box, line);
  else
    PackUnits(*box, line);
  return box;
}

}  // namespace boxes

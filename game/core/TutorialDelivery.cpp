// The tutorial's delivery at the very first start: one line becomes a box at the delivery spot,
// which arrives at once.
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "game/core/ToviController.h"
#include "game/core/ToviMods.h"
#include "game/core/ToviTransform.h"
#include "game/stock/StockBuilder.h"
#include "game/stock/ItemInfo.h"
#include "game/stock/ManagerSpawning.h"
#include "game/stock/ToviBox.h"

void ToviController::SpawnNotificationNew(std::vector<std::string>, const ManagerSpawning& line) {
  ToviMods* mods = ModsController ? ModsController.get() : gameObject()->GetComponent<ToviMods>();
  ToviTransform* spots = TransformController ? TransformController.get() : gameObject()->GetComponent<ToviTransform>();
  if (line.ShouldPlaceInside || !mods || !spots) return;
  engine::GameObject* templ = line.IsBigBox ? mods->BoxLarg.get() : mods->BoxSmall.get();
  const auto& list = line.IsBigBox ? spots->ListBigBox : spots->ListSmallBox;
  const std::size_t index = line.IsBigBox ? 1 : 0;
  if (!templ || index >= list.size() || !list[index]) {
    engine::Log::Error("Tutorial delivery: no box template or delivery spot for " + line.NameItem);
    return;
  }
  int sameProduct = 0;
  if (line.IsBigBox)
    for (ToviBox* b : engine::GameObject::FindObjectsOfType<ToviBox>())
      if (b->ItemName == line.NameItem) ++sameProduct;
  engine::GameObject* boxObject = engine::Instantiate(templ);
  boxObject->SetActive(false);
  boxObject->name = templ->name;
  boxObject->transform()->SetPosition(list[index]->position());
  boxObject->transform()->SetRotation(list[index]->rotation());
  ToviBox* box = boxObject->GetComponent<ToviBox>();
  if (!box) box = boxObject->AddComponent<ToviBox>();
  box->ItemName = line.NameItem;
  box->IconItem = line.IconItem;
  box->PriceItem = line.PriceValue;
  box->MarketPriceItem = line.MarketValue;
  box->salePriceItem = line.salePrice;
  box->CountItems = line.IsBigBox ? sameProduct : line.ItemsToSpawn;
  for (int i = 0; i < line.ItemsToSpawn && line.ModelTovi; ++i) {
    engine::GameObject* copy = nullptr;
    if (line.IsBigBox) {
      copy = engine::Instantiate(line.ModelTovi.get());
      copy->SetActive(false);
      if (engine::Transform* canvas = boxObject->transform()->Find("Canvas"))
        if (canvas->childCount() > 0)
          if (auto* img = canvas->GetChild(0)->gameObject()->GetComponent<engine::Image>()) img->sprite = line.IconItem;
    } else {
      if (static_cast<std::size_t>(i) >= box->Slots.size() || !box->Slots[static_cast<std::size_t>(i)]) break;
      copy = engine::Instantiate(line.ModelTovi.get(), box->Slots[static_cast<std::size_t>(i)].get());
      ItemInfo* info = copy->GetComponent<ItemInfo>();
      if (!info) info = copy->AddComponent<ItemInfo>();
      info->Priceitem = line.PriceValue;
      info->MarketItemPrice = line.MarketValue;
      info->salePrice = line.salePrice;
      info->ItemName = line.NameItem;
      info->IconItem = line.IconItem;
      copy->SetActive(true);
    }
    copy->name = line.ModelTovi->name;
    box->Items.emplace_back(copy);
    copy->transform()->SetLocalPosition(glm::vec3(0.f));
    copy->transform()->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    // Units sit in a box at the same size as in a box rebuilt from the save.
    copy->transform()->SetLocalScale(glm::vec3(line.IsBigBox ? 0.37f : ToviBox::kUnitScale));
  }
  const int c = orderCounter;
  orderCounter = c + 1;
  if (c == -2) spawnBoxRef = boxObject;
  // The first tutorial deliveries take no time: they arrive on the next frame.
  StartCoroutine(DeliverNow(boxObject));
}

engine::Coroutine ToviController::DeliverNow(engine::Ref<engine::GameObject> box) {
  co_await engine::NextFrame();
  if (!box) co_return;
  box->SetActive(true);
  SpawnNotification({"Order has arrived!"});
}

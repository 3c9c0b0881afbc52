#pragma once
// The running play scene set up for customers: stocked shelf units on the sales floor, the
// register locked by a cashier whose hands scan what lies on the counter and take card payments
// as soon as they can, and rows refilled as they empty.
#include <cstdio>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "game/core/BooleanManager.h"
#include "game/customers/CashRegister.h"
#include "game/customers/NPC.h"
#include "game/player/ToviCharacter.h"
#include "game/stock/ItemInfo.h"
#include "game/stock/ToviShelf.h"
#include "game/stock/TriggerShelf.h"
#include "tests/game/StockedShelf.h"

namespace benchshop {

constexpr const char* kProduct = "VANILLA YOGURT";

struct ServingShop {
  std::vector<ToviShelf*> shelves;
  CashRegister* reg = nullptr;
  BooleanManager* flags = nullptr;
  ToviCharacter* player = nullptr;

  // Ten units in two rows in front of the counter, the register staffed.
  void Furnish() {
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 5; ++c)
        shelves.push_back(
            stockedshelf::Place("GeneralShelf", kProduct, {-5.5f + 2.5f * c, 0.f, 5.f + 3.f * r}, 180.f, 32));
    reg = engine::GameObject::FindObjectOfType<CashRegister>();
    flags = engine::GameObject::FindObjectOfType<BooleanManager>(true);
    player = ToviCharacter::instance.get();
    if (reg) reg->IsLocked = true;
    if (flags) flags->IsLocked = true;
  }

  void Restock() {
    for (ToviShelf* s : shelves) {
      if (!s || s->TotalItems > 8 || s->IsOnUse) continue;
      engine::GameObject* unit = stockedshelf::Template(kProduct);
      for (auto& row : s->Shelfs)
        for (auto& slot : row->SlotsMenu) {
          if (TriggerShelf::SlotUnit(slot.get())) continue;
          engine::GameObject* u = engine::Instantiate(unit, slot.get());
          u->transform()->SetLocalScale(glm::vec3(0.62f));
          auto* info = u->AddComponent<ItemInfo>();
          info->ItemName = kProduct;
          info->Priceitem = 1.f;
          row->UpdateShelfData(u);
        }
    }
  }

  // The cashier's hands: scan what lies on the counter, type the total when the card is offered.
  void Serve() {
    if (!reg || !player || !flags) return;
    if (flags->IsBusyWithItems && !flags->IsCheckingMethode)
      for (auto& slot : reg->Slots)
        if (slot && slot->childCount() > 0) player->InteractWithItem(slot->GetChild(0)->gameObject());
    NPC* npc = reg->Serving();
    if (flags->IsCheckingMethode && npc && !flags->IsMoveCameraForPay) {
      npc->Mode = ModePayement::MasterCard;
      player->InteractWithCard(npc->Bankcard ? npc->Bankcard->gameObject() : nullptr);
      char text[32];
      std::snprintf(text, sizeof text, "%.2f", static_cast<double>(reg->RunningTotal()));
      for (const char* c = text; *c; ++c) player->Input(std::string(1, *c));
      player->CheckCardAmount();
    }
  }
};

}  // namespace benchshop

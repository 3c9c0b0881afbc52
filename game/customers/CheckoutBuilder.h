#pragma once
// The checkout's part of the play scene: the cash counter with its belt, scanner, register screen,
// card terminal and cash drawer, and the places the payment uses. Other code finds the
// counter's trigger by its name, "CashierTrigger", so that name is fixed.
#include <vector>

#include "engine/core/Scene.h"
#include "game/kit/SceneKit.h"

class ToviController;

namespace game {

struct ShopPlan;

struct CheckoutLayout {
  engine::GameObject* cashCounter = nullptr;
  engine::GameObject* CashierTrigger = nullptr;     // layer 15 trigger over the counter's front
  engine::Transform* BankInput = nullptr;           // the card terminal
  engine::GameObject* ScanTrigger = nullptr;        // trigger over the scanner plate
  std::vector<engine::Transform*> counterSlots;     // where a customer's goods are laid out (6)
  std::vector<engine::Transform*> counterEndSlots;  // where scanned goods go (3)
  engine::Transform* flyingCardPos = nullptr;
  engine::Transform* userCashPos = nullptr;
  std::vector<engine::Transform*> userCoinsRandomPositions;  // 3
  engine::GameObject* registerScreen = nullptr;              // world canvas facing the cashier
  engine::GameObject* cashDrawer = nullptr;
  // The side checkout, when the plan has one: its counter (always standing) and its employee with
  // the SideCashier, shown once its expansion is open.
  engine::GameObject* sideCheckout = nullptr;
  engine::GameObject* sideCashier = nullptr;
};

// Builds the counter under `shop` at the plan's place; its body blocks the walkable area.
CheckoutLayout BuildCheckout(engine::Scene& s, const ShopPlan& plan, engine::Transform* shop, modelkit::NavInputs& nav);
// The register on the counter (with the payment view) and the counter's places on the hub.
void WireCheckout(const CheckoutLayout& checkout, engine::Transform* cameraReference, ToviController* controller);

}  // namespace game

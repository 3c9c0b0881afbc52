#pragma once
// The expansions' part of the play scene: the walls of stacked boxes (BoxOne .. BoxFour) that
// close the wings until they are bought, the four held markers BoxFive .. BoxEight, and their
// wiring to the controller, which hides a bought wing's wall.
#include <array>

#include "engine/core/Scene.h"

class ToviController;

namespace game {

struct ShopPlan;

struct ExpansionLayout {
  // BoxOne .. BoxEight (the last four stand nowhere in particular).
  std::array<engine::GameObject*, 8> blockers{};
};

ExpansionLayout BuildExpansionBlockers(engine::Scene& s, const ShopPlan& plan, engine::Transform* shop);
void WireExpansions(const ExpansionLayout& expansions, ToviController* controller);
// `part` (under `holder`, which stays active) shows from when expansion `number` (1..4) is open.
void ShowWithExpansion(const ExpansionLayout& expansions, int number, engine::GameObject* holder,
                       engine::GameObject* part);

}  // namespace game

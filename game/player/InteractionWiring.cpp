/*
 * Gives the scene's fixtures the tap component that the player's targeting subscribes to, and
 * writes a snapshot of the player's interaction into a state reply. The wiring has to run before
 * the gaze reaches a fixture, because targeting throws on one without a MarketItem. The snapshot
 * only reads the player, its flags and the tutorial manager, and copes with each of them being
 * absent.
 */
#include "game/player/InteractionWiring.h"

#include <string>

#include "engine/data/DataValue.h"
#include "game/computer/MarketItem.h"
#include "game/core/ToviUI.h"
#include "game/player/BooleanManager.h"
#include "game/player/PlayerBuilder.h"
#include "game/player/ToviCharacter.h"
#include "game/player/ToviReference.h"
#include "game/progress/TutorialManager.h"
#include "game/stock/ToviBox.h"

namespace game {
namespace {

// Walks up the parents and prepends each name, so a Row under Shelf under Room gives
// "Room/Shelf/Row".
std::string PathOf(const engine::GameObject* g) {
  std::string path = g->name;
  for (const engine::Transform* t = g->transform()->parent(); t; t = t->parent())
    path = t->gameObject()->name + "/" + path;
  return path;
}

}  // namespace

void WireInteraction(const PlayerSurroundings& around, const GhostHintLayout& ghost, ToviUI* ui) {
  for (engine::GameObject* fixture :
       {around.CashierTrigger, around.InteractComputer, around.entranceDoor, around.storageDoor})
    if (fixture && !fixture->GetComponent<MarketItem>()) fixture->AddComponent<MarketItem>();
  if (ui) ui->PanelGhost = ghost.PanelGhost;
}

void AddInteractionState(engine::DataValue& game) {
  using engine::DataValue;
  ToviCharacter* player = ToviCharacter::instance.get();
  DataValue target;
  if (engine::GameObject* hit = player ? player->PrimaryTarget() : nullptr) {
    target = DataValue::MakeObject();
    target.Set("path", PathOf(hit));
    target.Set("layer", hit->layer);
  }
  game.Set("target", std::move(target));

  DataValue held;
  BooleanManager* flags = player ? player->BOOL.get() : nullptr;
  // BoxHolding alone is no proof of carrying, since looking at a big box also sets it; the flag
  // decides.
  if (flags && flags->IsHoldingBox && player->BoxHolding) {
    held = DataValue::MakeObject();
    held.Set("product", player->BoxHolding->ItemName);
    held.Set("units", static_cast<int>(player->BoxHolding->Items.size()));
  }
  game.Set("held", std::move(held));

  DataValue moving;
  if (flags && flags->IsMovingObject && player->OBJMoving) {
    ToviReference* ref = player->OBJMoving->gameObject()->GetComponentInParent<ToviReference>();
    // The reference may sit above or below the moved transform, so children, inactive ones
    // included, are the fallback.
    if (!ref) ref = player->OBJMoving->gameObject()->GetComponentInChildren<ToviReference>(true);
    moving = DataValue::MakeObject();
    moving.Set("object", ref ? ref->gameObject()->name : player->OBJMoving->gameObject()->name);
    moving.Set("free", ref ? ref->IsTranscripted : true);
  }
  game.Set("moving", std::move(moving));

  TutorialManager* tutorial = TutorialManager::instance.get();
  game.Set("tutorialStep",
           tutorial ? DataValue(std::string(TutorialStateName(tutorial->_currentTutorialState))) : DataValue());
}

}  // namespace game

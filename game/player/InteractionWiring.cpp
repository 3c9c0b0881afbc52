#include "game/player/InteractionWiring.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/data/DataValue.h"
#include "game/player/BooleanManager.h"
#include "game/player/MarketItem.h"
#include "game/player/ToviCharacter.h"
#include "game/player/ToviReference.h"
#include "game/progress/TutorialManager.h"
#include "game/scenes/ShopBuilder.h"
#include "game/settings/ToviAudioManager.h"
#include "game/stock/ToviBox.h"

namespace game {
namespace {

std::string PathOf(const engine::GameObject* g) {
  std::string path = g->name;
  for (const engine::Transform* t = g->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name + "/" + path;
  return path;
}

}  // namespace

void WireInteraction(const ShopLayout& shop, ToviAudioManager* sounds, ToviCharacter* player) {
  // The carried box sits low and ahead, open toward the camera, so the view and the buttons stay clear.
  if (player && player->HolderBox) {
    player->HolderBox->SetLocalPosition(glm::vec3(0.f, -0.5f, 0.95f));
    player->HolderBox->SetLocalEulerAngles(glm::vec3(-28.f, 0.f, 0.f));
  }
  for (engine::GameObject* fixture : {shop.CashierTrigger, shop.InteractComputer, shop.entranceDoor, shop.storageDoor})
    if (fixture && !fixture->GetComponent<MarketItem>()) fixture->AddComponent<MarketItem>();

  if (sounds) {
    const std::pair<engine::Ref<engine::AudioSource> ToviAudioManager::*, const char*> clips[] = {
        {&ToviAudioManager::pickUpAudioSource, "pop"},
        {&ToviAudioManager::boxOpenAudioSource, "box_open"},
        {&ToviAudioManager::droppingBoxAudioSource, "thud"},
        {&ToviAudioManager::itemPlaceInRackAudioSource, "click_soft"},
        {&ToviAudioManager::noMoreProductsAudioSource, "error"},
        {&ToviAudioManager::bigBoxAudioSource, "whoosh"},
        {&ToviAudioManager::sliderAudioSource, "click_soft"},
        {&ToviAudioManager::shopOpenCloseAudioSource, "door"}};
    for (const auto& [member, clip] : clips) {
      if (sounds->*member) continue;
      engine::GameObject* g = engine::GameObject::Create(clip, sounds->transform());
      auto* a = g->AddComponent<engine::AudioSource>();
      a->clip = clip;
      sounds->*member = a;
    }
  }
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
  if (flags && flags->IsHoldingBox && player->BoxHolding) {
    held = DataValue::MakeObject();
    held.Set("product", player->BoxHolding->ItemName);
    held.Set("units", static_cast<int>(player->BoxHolding->Items.size()));
  }
  game.Set("held", std::move(held));

  DataValue moving;
  if (flags && flags->IsMovingObject && player->OBJMoving) {
    ToviReference* ref = player->OBJMoving->gameObject()->GetComponentInParent<ToviReference>();
    if (!ref) ref = player->OBJMoving->gameObject()->GetComponentInChildren<ToviReference>(true);
    moving = DataValue::MakeObject();
    moving.Set("object", ref ? ref->gameObject()->name : player->OBJMoving->gameObject()->name);
    moving.Set("free", ref ? ref->IsTranscripted : true);
  }
  game.Set("moving", std::move(moving));

  TutorialManager* tutorial = TutorialManager::instance.get();
  game.Set("tutorialStep", tutorial ? DataValue(std::string(TutorialStateName(tutorial->_currentTutorialState)))
                                    : DataValue());
}

}  // namespace game

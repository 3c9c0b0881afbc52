#pragma once
// Marks a laid-out product on the counter: a tap scans it.
#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEvents.h"
#include "game/player/ToviCharacter.h"

class InteractWithItem : public engine::Behaviour, public engine::IPointerClickHandler {
  TOVI_COMPONENT(InteractWithItem)

 public:
  InteractWithItem() = default;
  InteractWithItem(const InteractWithItem& o) : engine::Behaviour(o) {}
  void OnPointerClick(engine::PointerEventData&) override {
    if (ToviCharacter* player = ToviCharacter::instance.get()) player->InteractWithItem(gameObject());
  }
};

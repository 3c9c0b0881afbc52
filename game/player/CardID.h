#pragma once
// Marks a customer's bank card: a tap takes the card payment.
#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEvents.h"
#include "game/player/ToviCharacter.h"

class CardID : public engine::Behaviour, public engine::IPointerClickHandler {
  TOVI_COMPONENT(CardID)

 public:
  CardID() = default;
  CardID(const CardID& o) : engine::Behaviour(o) {}
  void OnPointerClick(engine::PointerEventData&) override {
    if (ToviCharacter* player = ToviCharacter::instance.get()) player->InteractWithCard(gameObject());
  }
};

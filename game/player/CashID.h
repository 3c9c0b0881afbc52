#pragma once
// Marks a customer's cash in hand: a tap takes the cash payment.
#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEvents.h"
#include "game/player/ToviCharacter.h"

class CashID : public engine::Behaviour, public engine::IPointerClickHandler {
  TOVI_COMPONENT(CashID)

 public:
  CashID() = default;
  CashID(const CashID& o) : engine::Behaviour(o) {}
  void OnPointerClick(engine::PointerEventData&) override {
    if (ToviCharacter* player = ToviCharacter::instance.get()) player->InteractWithCash(gameObject());
  }
};

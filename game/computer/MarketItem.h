#pragma once
// A tappable object in the shop (door, counter, computer): a press released without moving the
// pointer more than 5 pixels runs `onclick`; a longer drag is a look-around and runs nothing.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"

class MarketItem : public engine::Behaviour,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IDragHandler {
  TOVI_COMPONENT(MarketItem)

 public:
  static constexpr float kDragPixels = 5.f;
  engine::Event<> onclick;
  glm::vec2 startMousePosition{0.f};

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("startMousePosition", startMousePosition);
  }
};

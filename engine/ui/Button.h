#pragma once
// A push button: onClick runs when a press that began on it is released over it.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button final : public Selectable, public IPointerClickHandler {
  TOVI_COMPONENT(Button)
 public:
  Event<> onClick;

  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine

#pragma once
// The phone's back key (Escape on a keyboard): closes the open panel through its own close
// button, else opens the settings through the settings button.
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

class BackKey final : public engine::Behaviour {
  TOVI_COMPONENT(BackKey)

 public:
  // Panels with their close buttons, the one drawn on top first.
  std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Ref<engine::Button>>> panels;
  engine::Ref<engine::Button> settingsButton;

  void Update() override;
  // What one press of the key does; false when nothing answered it.
  bool Back();
};

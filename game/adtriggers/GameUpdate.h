#pragma once
// The button that offers a newer version: opens the game's page in the app store.
#include <string>

#include "engine/core/Behaviour.h"

class GameUpdate : public engine::Behaviour {
  TOVI_COMPONENT(GameUpdate)

 public:
  std::string applicationIdentifier = "com.tovimart.game";

  void OnUpdateButtonPressed();
  // The store link for `applicationIdentifier`; "" when it holds anything but letters, digits,
  // '.' and '_' (it becomes part of a link).
  std::string StoreLink() const;

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("applicationIdentifier", applicationIdentifier);
  }
};

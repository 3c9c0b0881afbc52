#pragma once
// The button that offers a newer version: opens the game's page in the app store.
#include <string>

#include "engine/core/Behaviour.h"

class GameUpdate : public engine::Behaviour {
  TOVI_COMPONENT(GameUpdate)

 public:
  std::string applicationIdentifier = "com.tovimart.game";

  void OnUpdateButtonPressed();
  // The store's details link with the identifier as the value of "id".
  std::string StoreLink() const;

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("applicationIdentifier", applicationIdentifier);
  }
};

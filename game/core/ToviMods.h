#pragma once
// The box templates the deliveries and the world rebuild copy, and the focus glow: an object the
// player aims at glows, and the glow fades over a few frames once the aim moves on.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class ToviMods : public engine::Behaviour {
  TOVI_COMPONENT(ToviMods)

 public:
  engine::Ref<engine::GameObject> BoxSmall;  // "Interactive Box"
  engine::Ref<engine::GameObject> BoxLarg;   // "BigBox"
  // Every object that was ever given a glow; kept for the scene's life.
  std::vector<engine::Ref<engine::GameObject>> modsHighDone;

  // Moves the glow of Model and its children 30 % of the way toward the target: grey while aimed
  // at (red for an object whose first child is "CloseStatus"), black otherwise.
  void SetHigh(engine::GameObject* Model, bool Up);
  void Update() override;

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("BoxSmall", BoxSmall);
    v("BoxLarg", BoxLarg);
    v("modsHighDone", modsHighDone);
  }
};

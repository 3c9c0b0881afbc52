#pragma once
// Something of an expansion's room that only works once the room is open: `part` shows while the
// room's blocker is gone (bought in an earlier visit or just now), and hides while it stands.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class ExpansionPart final : public engine::Behaviour {
  TOVI_COMPONENT(ExpansionPart)

 public:
  engine::Ref<engine::GameObject> blocker;
  engine::Ref<engine::GameObject> part;

  void Update() override {
    if (!part) return;
    const bool open = !blocker || !blocker->activeInHierarchy();
    if (part->activeSelf() != open) part->SetActive(open);
  }

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("blocker", blocker);
    v("part", part);
  }
};

#pragma once
// Where deliveries appear: small boxes and big boxes by basket position, directly placed
// furniture at a random spot in the storage room.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class ToviTransform : public engine::Component {
  TOVI_COMPONENT(ToviTransform)

 public:
  std::vector<engine::Ref<engine::Transform>> ListSmallBox;
  std::vector<engine::Ref<engine::Transform>> ListBigBox;
  std::vector<engine::Ref<engine::Transform>> ListInsideRoom;

  void Fields(engine::FieldVisitor& v) override {
    engine::Component::Fields(v);
    v("ListSmallBox", ListSmallBox);
    v("ListBigBox", ListBigBox);
    v("ListInsideRoom", ListInsideRoom);
  }
};

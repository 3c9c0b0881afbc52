#pragma once
// Remembers whether the eraser was in hand ("true" or "false"), so that leaving the cash counter
// can give it back.
#include <string>

#include "engine/core/Component.h"

class StringsManager : public engine::Component {
  TOVI_COMPONENT(StringsManager)

 public:
  std::string ModeActiveErased = "false";

  void Fields(engine::FieldVisitor& v) override {
    engine::Component::Fields(v);
    v("ModeActiveErased", ModeActiveErased);
  }
};

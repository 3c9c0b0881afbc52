#pragma once
// Appends typed characters to a text (the first one created is the instance).
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class GetInput : public engine::Behaviour {
  TOVI_COMPONENT(GetInput)

 public:
  static inline engine::Ref<GetInput> instance;
  engine::Ref<engine::Text> inputText;

  void Awake() override {
    if (!instance) instance = this;
  }
  void Input(std::string_view value);

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("inputText", inputText);
  }
};

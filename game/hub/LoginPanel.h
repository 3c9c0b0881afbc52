#pragma once
// The shop-name entry, placed on the name panel. It pre-fills the saved name (or "Super Market"),
// saves the field's text at once and on confirm, and shows the confirm button only while the
// field is not empty.
#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

class LoginPanel : public engine::Behaviour {
  TOVI_COMPONENT(LoginPanel)

 public:
  engine::Ref<engine::Button> BtnVerifie;
  engine::Ref<engine::InputField> fieldValue;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void NextTutorial();

  void Fields(engine::FieldVisitor& v) override {
    engine::Behaviour::Fields(v);
    v("BtnVerifie", BtnVerifie);
    v("fieldValue", fieldValue);
  }

 private:
  void SaveName();
};

/*
 * Carries the shop name from the saved value into the input field and back. Awake fills the field
 * before Start saves it, so the name is stored and IsStoreStart is set even if nobody confirms.
 * Each save also updates the controller's read-out, when there is one.
 */
#include "game/hub/LoginPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/core/BooleanManager.h"
#include "game/core/ToviBackend.h"
#include "game/core/ToviRef.h"
#include "game/hub/ToviController.h"

using Tovimont::DataType;
using Tovimont::ToviBackend;

void LoginPanel::Awake() {
  BtnVerifie = gameObject()->GetComponentInChildren<engine::Button>(true);
  fieldValue = gameObject()->GetComponentInChildren<engine::InputField>(true);
  const std::string saved = ToviBackend::GetValueFromString(ToviRef::NameStore);
  if (fieldValue) fieldValue->SetText(saved.empty() ? std::string("Super Market") : saved);
  if (BtnVerifie) {
    // The listener holds a Ref, so a click after the panel is destroyed finds it null and does
    // nothing.
    const engine::Ref<LoginPanel> me(this);
    BtnVerifie->onClick.AddListener([me] {
      if (me) me->NextTutorial();
    });
  }
}

void LoginPanel::Start() { SaveName(); }

void LoginPanel::LateUpdate() {
  if (BtnVerifie && fieldValue) BtnVerifie->gameObject()->SetActive(!fieldValue->text().empty());
}

void LoginPanel::NextTutorial() { SaveName(); }

void LoginPanel::SaveName() {
  const std::string name = fieldValue ? fieldValue->text() : std::string();
  ToviBackend::SaveData(ToviRef::NameStore, name, DataType::stringV);
  if (auto* flags = engine::GameObject::FindObjectOfType<BooleanManager>(true)) flags->IsStoreStart = true;
  if (ToviController* c = ToviController::instance.get())
    if (c->NameStore) c->NameStore->text = name;
}

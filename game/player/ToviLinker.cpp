/*
 * Gives the targeting code a small set of operations on the action buttons, all of which accept a
 * missing button. Visibility lives in the button object's active state and pressability in its
 * interactable flag, so the two change independently. Hints and badges are child objects, found by
 * index or by name.
 */
#include "game/player/ToviLinker.h"

#include "engine/core/GameObject.h"

void ToviLinker::Fields(engine::FieldVisitor& v) {
  engine::Component::Fields(v);
  v("BtnInteract", BtnInteract);
  v("TurnOff", TurnOff);
  v("Shop", Shop);
  v("Customization", Customization);
  v("LeaveCash", LeaveCash);
  v("SettingBtn", SettingBtn);
  v("TutorialBtn", TutorialBtn);
  v("ActiveEraser", ActiveEraser);
  v("EmptyHand", EmptyHand);
  v("SoundBtn", SoundBtn);
  v("PickUp", PickUp);
  v("DataPrompt", DataPrompt);
  v("DropBtn", DropBtn);
  v("UnpackItem", UnpackItem);
  v("RotateLeft", RotateLeft);
  v("RotateRight", RotateRight);
  v("PlaceBtn", PlaceBtn);
  v("MoveBtn", MoveBtn);
  v("FillShelfBtn", FillShelfBtn);
  v("ChangePriceBtn", ChangePriceBtn);
}

// Names and order repeat those in Fields; a new button has to be added to both lists.
void ToviLinker::ForEachButton(const std::function<void(std::string_view, engine::Button*)>& f) const {
  f("BtnInteract", BtnInteract);
  f("TurnOff", TurnOff);
  f("Shop", Shop);
  f("Customization", Customization);
  f("LeaveCash", LeaveCash);
  f("SettingBtn", SettingBtn);
  f("TutorialBtn", TutorialBtn);
  f("ActiveEraser", ActiveEraser);
  f("EmptyHand", EmptyHand);
  f("SoundBtn", SoundBtn);
  f("PickUp", PickUp);
  f("DataPrompt", DataPrompt);
  f("DropBtn", DropBtn);
  f("UnpackItem", UnpackItem);
  f("RotateLeft", RotateLeft);
  f("RotateRight", RotateRight);
  f("PlaceBtn", PlaceBtn);
  f("MoveBtn", MoveBtn);
  f("FillShelfBtn", FillShelfBtn);
  f("ChangePriceBtn", ChangePriceBtn);
}

// Looks at the button's own active state, so one under an inactive parent still counts as shown.
bool ToviLinker::IsShown(const engine::Button* b) { return b && b->gameObject()->activeSelf(); }

void ToviLinker::Show(engine::Button* b, bool on) {
  if (b) b->gameObject()->SetActive(on);
}

bool ToviLinker::IsPressable(const engine::Button* b) { return b && b->interactable; }

void ToviLinker::SetPressable(engine::Button* b, bool on) {
  if (b) b->interactable = on;
}

void ToviLinker::BindSolely(engine::Button* b, std::function<void()> handler) {
  if (!b) return;
  // Clearing first matters because buttons are bound again and again; otherwise handlers would
  // pile up and one press would run them all.
  b->onClick.RemoveAllListeners();
  b->onClick.AddListener(std::move(handler));
}

void ToviLinker::ClearHandlers(engine::Button* b) {
  if (b) b->onClick.RemoveAllListeners();
}

engine::GameObject* ToviLinker::HintMarker(const engine::Button* b, int childIndex) {
  if (!b) return nullptr;
  engine::Transform* t = b->gameObject()->transform();
  // With two children only 0 and 1 are valid; index 2 gives null, and ShowHint then does nothing.
  if (childIndex < 0 || childIndex >= t->childCount()) return nullptr;
  return t->GetChild(childIndex)->gameObject();
}

void ToviLinker::ShowHint(const engine::Button* b, bool on, int childIndex) {
  if (engine::GameObject* g = HintMarker(b, childIndex)) g->SetActive(on);
}

void ToviLinker::ShowBadge(engine::Button* b, bool on) {
  if (!b) return;
  // Called every frame by the character, so the state is set only when it differs.
  if (engine::Transform* t = b->gameObject()->transform()->Find("State"))
    if (t->gameObject()->activeSelf() != on) t->gameObject()->SetActive(on);
}

#include "game/settings/BackKey.h"

#include "engine/input/Input.h"

namespace {

bool Pressable(engine::Button* b) { return b && b->gameObject()->activeInHierarchy() && b->IsInteractable(); }

}  // namespace

void BackKey::Update() {
  // A focused text field takes Escape itself.
  if (engine::Input::keyboardCaptured()) return;
  if (engine::Input::GetKeyDown(engine::Key::Escape) || engine::Input::GetKeyDown(engine::Key::AcBack)) Back();
}

bool BackKey::Back() {
  for (auto& [panel, close] : panels) {
    if (!panel || !panel->activeInHierarchy()) continue;
    // An open panel without a way out now (its close button hidden or locked) keeps the key.
    if (!Pressable(close.get())) return false;
    close->onClick.Invoke();
    return true;
  }
  if (!Pressable(settingsButton.get())) return false;
  settingsButton->onClick.Invoke();
  return true;
}

/*
 * Forwards static calls to the current scene's UiSystem, so callers need not hold one; without a
 * scene or that system, Visible gives an empty list.
 */
#include "engine/ui/Toast.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Toast::Show(std::string text, float seconds) {
  Scene* s = Scene::Current();
  if (!s) {
    Log::Warning("Toast::Show without a scene: " + text);
    return;
  }
  s->GetSystem<UiSystem>()->ShowToast(std::move(text), seconds);
}

std::vector<std::string> Toast::Visible() {
  Scene* s = Scene::Current();
  UiSystem* ui = s ? s->FindSystem<UiSystem>() : nullptr;
  return ui ? ui->visibleToasts() : std::vector<std::string>{};
}

}  // namespace engine

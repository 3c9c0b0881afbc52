#include "game/core/SceneLoadMode.h"

#include "engine/core/Scene.h"
#include "game/core/ToviBackend.h"

namespace Tovimont {

// next: the active scene's index + 1; back: - 1; target: Value; refesh: the active scene again.
// The change happens at the end of the frame; an index with no scene is refused with a log line.
void ToviBackend::LoadSceneMode(SceneLoadMode Mode, int Value) {
  engine::Scene* scene = engine::Scene::Current();
  if (!scene) return;
  const int active = scene->activeSceneIndex();
  switch (Mode) {
    case SceneLoadMode::next: scene->LoadScene(active + 1); break;
    case SceneLoadMode::back: scene->LoadScene(active - 1); break;
    case SceneLoadMode::target: scene->LoadScene(Value); break;
    case SceneLoadMode::refesh: scene->LoadScene(active); break;
    default: break;
  }
}

}  // namespace Tovimont

/*
 * Start launches a coroutine, so frames keep running during the wait before the scene change.
 */
#include "game/core/ToviLoading.h"

#include "game/core/ToviBackend.h"

void ToviLoading::Start() { StartCoroutine(LoadAfterDelay()); }

engine::Coroutine ToviLoading::LoadAfterDelay() {
  co_await engine::Wait(3.0);
  Tovimont::ToviBackend::LoadSceneMode(Tovimont::SceneLoadMode::target, Tovimont::scenes::kHomeLoading);
}

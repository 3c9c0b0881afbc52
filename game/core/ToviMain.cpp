/*
 * Asks the backend to load the next scene when play starts.
 */
#include "game/core/ToviMain.h"

#include "game/core/ToviBackend.h"

void ToviMain::StartGame() { Tovimont::ToviBackend::LoadSceneMode(Tovimont::SceneLoadMode::next); }

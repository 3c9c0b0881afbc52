/*
 * Joins applicationIdentifier to the store's link prefix and opens the result on a press.
 */
#include "game/adtriggers/GameUpdate.h"

#include "engine/services/Application.h"

std::string GameUpdate::StoreLink() const { return "market://details?id=" + applicationIdentifier; }

void GameUpdate::OnUpdateButtonPressed() { engine::Application::OpenURL(StoreLink()); }

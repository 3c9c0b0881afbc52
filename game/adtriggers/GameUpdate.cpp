#include "game/adtriggers/GameUpdate.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/services/Application.h"

std::string GameUpdate::StoreLink() const {
  if (applicationIdentifier.empty()) return "";
  for (unsigned char c : applicationIdentifier)
    if (!std::isalnum(c) && c != '.' && c != '_') return "";
  return "market://details?id=" + applicationIdentifier;
}

void GameUpdate::OnUpdateButtonPressed() {
  const std::string link = StoreLink();
  if (link.empty()) {
    engine::Log::Error("Update: not a store identifier: \"" + applicationIdentifier + "\"");
    return;
  }
  engine::Application::OpenURL(link);
}

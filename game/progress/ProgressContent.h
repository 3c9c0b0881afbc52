#pragma once
// Designer texts and numbers of the day and the tutorial (content/progress.json).
#include <string>
#include <vector>

#include "game/progress/TutorialState.h"

namespace game {

struct TutorialHint {
  TutorialState step = TutorialState::LookAround;
  std::string title;
  std::string text;
  std::string button;       // HUD button whose hint marker shows with the hint ("" for none)
  std::string target;       // world object the waypoint arrow points at: box, shelf, bin, door, counter,
                            // computer, delivery ("" for none)
  bool overPanels = false;  // shown over the full-screen panels (the computer), not under them
};

struct ProgressContent {
  float shopOpenDuration = 720.f;
  std::vector<TutorialHint> tutorial;

  // Reads progress.json from `contentDir`; on a fault fills `error` (file, field, problem) and
  // leaves `instance()` as it was.
  static bool Load(const std::string& contentDir, std::string* error);
  static const ProgressContent* instance();
};

}  // namespace game

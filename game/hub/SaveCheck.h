#pragma once
// Checks the values the play scene keeps against what the game itself could have written, before
// anything reads them. A value that fails is copied aside under "<key>Broken" (or "<key>Broken2",
// ... when that is taken, so an earlier copy is never written over), with a log line and a notice,
// and the game goes on from a sound value: the default, or what the kept part of a list says.
// Lists are cut to the most the game ever keeps, and what was left out is said once.
#include <string>
#include <vector>

#include "game/core/SaveBounds.h"

namespace engine {
class PreferenceStore;
}

namespace savecheck {

struct Report {
  std::vector<std::string> setAside;  // keys whose value went aside
  std::vector<std::string> notes;     // what the log said, one line each
};

// Checks every kept value of `store` and repairs what fails; see above. Safe to run on every start:
// a sound save is left as it is and nothing is written.
Report Check(engine::PreferenceStore& store);

}  // namespace savecheck

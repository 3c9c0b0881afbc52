#pragma once
// Rich-text tags of UI texts: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name> ... </color>
// change the colour of a run; <b>, <i> and <size=n> are accepted and dropped. A tag that is
// malformed, unknown or closes nothing stays in the text as written.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UiDraw.h"

namespace engine {

std::vector<UiTextRun> ParseRichText(std::string_view text, const glm::vec4& baseColor);
// The text without its tags (what is drawn), for measuring.
std::string StripRichText(std::string_view text);
// "#RRGGBB", "#RRGGBBAA" or a colour name ("green", "red", ...); false when not a colour.
bool ParseUiColor(std::string_view s, glm::vec4& out);

}  // namespace engine

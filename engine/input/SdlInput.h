#pragma once
// Turns the window's SDL events into InputEvents for Input::Feed. Mouse positions come in window
// coordinates and touches in 0..1; both are scaled to drawable pixels (which differ on high-DPI
// windows). Mouse events that SDL makes up from touches, and touches it makes up from the mouse,
// are dropped so that one finger is never two pointers.
#include <glm/glm.hpp>

#include "engine/input/InputEvent.h"

union SDL_Event;

namespace engine {

// False when the event is not input (or is one of SDL's duplicates).
bool TranslateSdlEvent(const SDL_Event& e, glm::vec2 windowSize, glm::vec2 drawableSize, InputEvent& out);

}  // namespace engine

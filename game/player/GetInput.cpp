/*
 * Appends input to the bound text, if any, and logs it.
 */
#include "game/player/GetInput.h"

#include <string>

#include "engine/core/Log.h"

void GetInput::Input(std::string_view value) {
  if (!inputText) return;
  inputText->text.append(value);
  engine::Log::Error(inputText->text + "ShowText");
}

/*
 * Passes posted lines straight to the listeners; nothing is stored for later ones.
 */
#include "game/core/Notices.h"

namespace notices {

void Post(std::vector<std::string> lines) { Posted().Invoke(lines); }

engine::Event<const std::vector<std::string>&>& Posted() {
  static engine::Event<const std::vector<std::string>&> posted;
  return posted;
}

}  // namespace notices

// Saved-number text: whatever parses must come back exactly through the game's own formatting.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/prefs/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // ParseInt gives an optional, and an empty one differs from every number, so a failed second
  // parse aborts too.
  if (auto i = engine::ParseInt(text))
    if (engine::ParseInt(engine::FormatInt(*i)) != i) std::abort();
  if (auto f = engine::ParseFloat(text)) {
    const auto back = engine::ParseFloat(engine::FormatFloat(*f));
    if (!back) std::abort();
    // Comparing bits tells -0 from 0, which == would not. NaN only has to stay NaN, with its
    // payload free to change.
    if (std::isnan(*f) ? !std::isnan(*back) : std::bit_cast<uint32_t>(*back) != std::bit_cast<uint32_t>(*f))
      std::abort();
  }
  if (auto f = engine::ParseFloat(text, /*allowNonFinite=*/false))
    if (!std::isfinite(*f)) std::abort();
  return 0;
}

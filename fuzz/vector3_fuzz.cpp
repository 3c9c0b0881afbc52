// "(x, y, z)" texts of the world save: any bytes parse to three finite numbers or to nothing,
// and what the game writes for a parsed vector parses again.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "game/core/WorldSave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::SetEcho(false), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto v = worldsave::TryParseVector3(text);
  const glm::vec3 w = worldsave::StringToVector3(text);
  if (!v) {
    if (w != glm::vec3(0.f)) std::abort();
    return 0;
  }
  if (*v != w) std::abort();
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite((*v)[i])) std::abort();
  const auto again = worldsave::TryParseVector3(worldsave::FormatVector3(*v));
  if (!again) std::abort();
  for (int i = 0; i < 3; ++i)
    if (std::fabs((*again)[i] - (*v)[i]) > 0.005f + std::fabs((*v)[i]) * 1e-6f) std::abort();
  return 0;
}

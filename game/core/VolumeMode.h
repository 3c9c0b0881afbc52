#pragma once
// Which volume a toggle switches; each is a float preference, 0 off and 1 on.
#include <cstdint>

namespace Tovimont {

enum class VolumeMode : int32_t { music = 0, sound = 1, effect = 2 };

}  // namespace Tovimont

#pragma once
// Scene changes by build index: 0 splash, 1 home loading, 2 main menu, 3 play. The operation
// itself is ToviBackend::LoadSceneMode.
#include <cstdint>

namespace Tovimont {

enum class SceneLoadMode : int32_t { next = 0, back = 1, target = 2, refesh = 3 };

namespace scenes {
inline constexpr int kSplash = 0;
inline constexpr int kHomeLoading = 1;
inline constexpr int kMainMenu = 2;
inline constexpr int kPlay = 3;
}  // namespace scenes

}  // namespace Tovimont

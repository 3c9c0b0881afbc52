#pragma once
// The drawable size in pixels. The window (or the headless runner) keeps it current.
namespace engine {

struct Screen {
  static inline int width = 1280;
  static inline int height = 720;
  static inline float dpi = 160.f;
  static inline bool fullScreen = false;
};

}  // namespace engine

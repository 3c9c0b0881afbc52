#pragma once
// The drawable size in pixels. The window (or the headless runner) keeps it current.
namespace engine {

struct Screen {
  static inline int width = 1280;
  static inline int height = 720;
  static inline float dpi = 160.f;
  static inline bool fullScreen = false;
  // Edges kept clear of the game's own marks (a banner's height), pixels; set with the UI's safe area.
  static inline float safeLeft = 0.f, safeTop = 0.f, safeRight = 0.f, safeBottom = 0.f;
};

}  // namespace engine

#pragma once
// Frame timing. During FixedUpdate, deltaTime reads as fixedDeltaTime.
namespace engine {

struct Time {
  static inline float deltaTime = 0.f;
  static inline float unscaledDeltaTime = 0.f;
  static inline float fixedDeltaTime = 0.02f;
  static inline float maximumDeltaTime = 1.f / 3.f;
  static inline double time = 0.0;          // scaled seconds since start
  static inline double unscaledTime = 0.0;  // real seconds since start
  static inline double fixedTime = 0.0;
  static inline float timeScale = 1.f;
  static inline long long frameCount = 0;
  static inline bool inFixedTimeStep = false;
  static inline int fixedStepsThisFrame = 0;  // fixed steps the current frame runs (known before input)

  static double realtimeSinceStartup() { return unscaledTime; }
  static void Reset() {
    deltaTime = unscaledDeltaTime = 0.f;
    fixedDeltaTime = 0.02f;
    time = unscaledTime = fixedTime = 0.0;
    timeScale = 1.f;
    frameCount = 0;
    inFixedTimeStep = false;
    fixedStepsThisFrame = 0;
  }
};

}  // namespace engine

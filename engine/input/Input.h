#pragma once
// Input state the game reads: named axes, keys, the mouse and touches.
//
// Axes "Horizontal" and "Vertical" come from the on-screen Joystick plus W/A/S/D and the arrow
// keys (summed, within -1..1); "RotationX" and "RotationY" from the TouchPad; "Depth" has no
// source of its own. Any axis can be held at a value for a number of frames (automation).
//
// Events fed between frames are applied at the start of the next frame (InputSystem::BeginFrame),
// so GetKeyDown/GetKeyUp are true for exactly one frame.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"

namespace engine {

class Input {
 public:
  static void Feed(const InputEvent& e);
  // Applies the queued events to the state and hands them over for routing (InputSystem does this).
  static std::vector<InputEvent> BeginFrame();

  static float GetAxis(std::string_view name);
  static bool HasAxis(std::string_view name);
  // Holds an axis at `value` for the next `frames` frames (frames <= 0 releases it); false for an
  // unknown axis name.
  static bool SetAxisOverride(std::string_view name, float value, int frames);
  static void ClearAxisOverrides();
  // On-screen controls publish their values here (this also makes the name a known axis).
  static void SetVirtualAxis(std::string_view name, float value);

  static bool GetKey(Key k);
  static bool GetKeyDown(Key k);
  static bool GetKeyUp(Key k);
  static bool anyKey();      // a key, the mouse button or a finger is down
  static bool anyKeyDown();  // ... went down this frame

  static int touchCount();  // fingers on the screen (the mouse is not a touch)
  static glm::vec2 mousePosition();
  static bool GetMouseButton(int button);  // 0 = left, the only one tracked
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  // While a text field has the keyboard, keys still register but do not move the axes.
  static void SetKeyboardCaptured(bool captured);
  static bool keyboardCaptured();

  static void Reset();  // forget everything (tests, scene restarts)
};

}  // namespace engine

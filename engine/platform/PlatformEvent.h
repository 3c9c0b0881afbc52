#pragma once
// What the window hands to the input module each frame (Window::PumpEvents), as plain data.
//
// Positions are in window pixels (drawable pixels on high-DPI screens, the same space as
// Screen::width/height), (0,0) top-left, y down.
// Pointers: the mouse is pointer 0 (button says which: 0 left, 1 right, 2 middle); touch fingers
// are pointers 1, 2, ... numbered by the lowest free slot while the finger is down, so an id is
// reused only after its finger went up. Touches the OS synthesised from the mouse and mouse
// events synthesised from touches are dropped: each contact arrives once.
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

namespace engine {

enum class PlatformEventType : uint8_t {
  PointerDown,
  PointerMove,    // also mouse hover with no button held (buttons == 0)
  PointerUp,
  PointerCancel,  // the contact ended without a release (focus lost while held)
  KeyDown,
  KeyUp,
  Wheel,
  TextInput,      // typed text, UTF-8 (after the OS keyboard layout and IME)
  Resize,         // the drawable size changed; Screen::width/height already hold the new size
  FocusLost,
  FocusGained,
  Quit,           // the window was closed
};

// Keys the engine names; everything else is Unknown (the SDL keycode is still in `keycode`).
enum class PlatformKey : uint16_t {
  Unknown = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Space, Return, Escape, Backspace, Delete, Tab, Insert,
  Left, Right, Up, Down, Home, End, PageUp, PageDown,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Back,  // the phone's back button (AC Back)
};

// Modifier bits in PlatformEvent::mods.
enum KeyMod : uint16_t { kModShift = 1, kModCtrl = 2, kModAlt = 4, kModGui = 8 };

struct PlatformEvent {
  PlatformEventType type = PlatformEventType::PointerMove;
  double time = 0;  // seconds since the window opened

  // Pointer events
  int pointerId = 0;  // 0 mouse, 1.. fingers
  bool touch = false;
  int button = 0;            // mouse button of a down/up
  uint32_t buttons = 0;      // mouse buttons held after this event (bit 0 left, 1 right, 2 middle)
  glm::vec2 position{0.f};   // window pixels
  glm::vec2 delta{0.f};      // movement since this pointer's previous event
  float pressure = 1.f;

  // Keys
  PlatformKey key = PlatformKey::Unknown;
  int32_t keycode = 0;  // SDL keycode
  uint16_t mods = 0;
  bool repeat = false;

  // Wheel: +y away from the user (scroll up), +x right; in notches.
  glm::vec2 wheel{0.f};

  // Text
  std::string text;

  // Resize: the new drawable size
  int width = 0, height = 0;
};

const char* KeyName(PlatformKey key);

}  // namespace engine

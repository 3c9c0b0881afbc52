#pragma once
// Keyboard keys. The values are SDL's key codes (checked in SdlInput.cpp), so a key code from the
// window converts with a cast; keys not named here still work as their code.
#include <cstdint>

namespace engine {

enum class Key : int32_t {
  Unknown = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Num0 = '0', Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  F1 = 0x4000003A, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Home = 0x4000004A,
  PageUp = 0x4000004B,
  End = 0x4000004D,
  PageDown = 0x4000004E,
  Right = 0x4000004F,
  Left = 0x40000050,
  Down = 0x40000051,
  Up = 0x40000052,
  KeypadEnter = 0x40000058,
  LeftCtrl = 0x400000E0,
  LeftShift = 0x400000E1,
  LeftAlt = 0x400000E2,
  RightCtrl = 0x400000E4,
  RightShift = 0x400000E5,
  RightAlt = 0x400000E6,
  AcBack = 0x4000010E,  // a phone's back key
};

}  // namespace engine

#pragma once
// One input event from the platform, in the form Input::Feed takes it.
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/input/Key.h"

namespace engine {

struct InputEvent {
  enum class Type : uint8_t { PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, KeyUp, Text, Wheel };
  static constexpr int64_t kMouse = -1;  // pointer id of the mouse; touches use their finger ids

  Type type = Type::PointerMove;
  int64_t pointerId = kMouse;
  glm::vec2 position{0.f};  // window pixels, (0,0) top-left, y down
  Key key = Key::Unknown;
  bool repeat = false;      // key held down long enough to repeat
  glm::vec2 wheel{0.f};     // +y scrolls up
  std::string text;         // UTF-8

  static InputEvent Pointer(Type t, int64_t id, glm::vec2 p) {
    InputEvent e;
    e.type = t;
    e.pointerId = id;
    e.position = p;
    return e;
  }
  static InputEvent KeyEvent(bool down, Key k, bool isRepeat = false) {
    InputEvent e;
    e.type = down ? Type::KeyDown : Type::KeyUp;
    e.key = k;
    e.repeat = isRepeat;
    return e;
  }
  static InputEvent TextEvent(std::string utf8) {
    InputEvent e;
    e.type = Type::Text;
    e.text = std::move(utf8);
    return e;
  }
  static InputEvent WheelEvent(glm::vec2 delta) {
    InputEvent e;
    e.type = Type::Wheel;
    e.wheel = delta;
    return e;
  }
};

}  // namespace engine

/*
 * Pins the engine's key values to SDL's at compile time, then turns one SDL event at a time into
 * an InputEvent. The asserts are what allow the keyboard case to use a plain cast instead of a
 * lookup table. Nothing is kept between calls: the caller passes the current sizes with each
 * event, and `out` is written only when the result is true.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

namespace engine {

// Both lists count up by one from a to z, so checking the two ends covers the letters between.
static_assert(static_cast<int32_t>(Key::A) == SDLK_a && static_cast<int32_t>(Key::Z) == SDLK_z);
static_assert(static_cast<int32_t>(Key::Num0) == SDLK_0 && static_cast<int32_t>(Key::Num9) == SDLK_9);
static_assert(static_cast<int32_t>(Key::Return) == SDLK_RETURN && static_cast<int32_t>(Key::Escape) == SDLK_ESCAPE);
static_assert(static_cast<int32_t>(Key::Backspace) == SDLK_BACKSPACE && static_cast<int32_t>(Key::Delete) == SDLK_DELETE);
static_assert(static_cast<int32_t>(Key::Space) == SDLK_SPACE && static_cast<int32_t>(Key::Tab) == SDLK_TAB);
static_assert(static_cast<int32_t>(Key::F1) == SDLK_F1 && static_cast<int32_t>(Key::F11) == SDLK_F11 &&
              static_cast<int32_t>(Key::F12) == SDLK_F12);
static_assert(static_cast<int32_t>(Key::Left) == SDLK_LEFT && static_cast<int32_t>(Key::Right) == SDLK_RIGHT &&
              static_cast<int32_t>(Key::Up) == SDLK_UP && static_cast<int32_t>(Key::Down) == SDLK_DOWN);
static_assert(static_cast<int32_t>(Key::Home) == SDLK_HOME && static_cast<int32_t>(Key::End) == SDLK_END &&
              static_cast<int32_t>(Key::PageUp) == SDLK_PAGEUP && static_cast<int32_t>(Key::PageDown) == SDLK_PAGEDOWN);
static_assert(static_cast<int32_t>(Key::KeypadEnter) == SDLK_KP_ENTER);
static_assert(static_cast<int32_t>(Key::AcBack) == SDLK_AC_BACK);
static_assert(static_cast<int32_t>(Key::LeftCtrl) == SDLK_LCTRL && static_cast<int32_t>(Key::LeftShift) == SDLK_LSHIFT &&
              static_cast<int32_t>(Key::LeftAlt) == SDLK_LALT && static_cast<int32_t>(Key::RightCtrl) == SDLK_RCTRL &&
              static_cast<int32_t>(Key::RightShift) == SDLK_RSHIFT && static_cast<int32_t>(Key::RightAlt) == SDLK_RALT);

bool TranslateSdlEvent(const SDL_Event& e, glm::vec2 windowSize, glm::vec2 drawableSize, InputEvent& out) {
  using T = InputEvent::Type;
  // A window of 800x600 with a drawable of 1600x1200 gives a factor of 2, so a click at (100, 50)
  // becomes (200, 100). A window without a size gets 1, which avoids dividing by zero.
  const glm::vec2 windowToPixels =
      (windowSize.x > 0 && windowSize.y > 0) ? drawableSize / windowSize : glm::vec2(1.f);
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      out = InputEvent::Pointer(e.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp, InputEvent::kMouse,
                                glm::vec2(e.button.x, e.button.y) * windowToPixels);
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      out = InputEvent::Pointer(T::PointerMove, InputEvent::kMouse, glm::vec2(e.motion.x, e.motion.y) * windowToPixels);
      return true;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
      glm::vec2 d(e.wheel.preciseX, e.wheel.preciseY);
      // SDL reports flipped scrolling with the sign reversed; negating it keeps +y as up.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) d = -d;
      out = InputEvent::WheelEvent(d);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
      const T t = e.type == SDL_FINGERDOWN ? T::PointerDown : e.type == SDL_FINGERUP ? T::PointerUp : T::PointerMove;
      // Fractions scale by the drawable size directly, without windowToPixels: 0.5 across a 1600
      // pixel drawable is 800.
      out = InputEvent::Pointer(t, static_cast<int64_t>(e.tfinger.fingerId),
                                glm::vec2(e.tfinger.x, e.tfinger.y) * drawableSize);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Keys without an enumerator pass through as their raw code.
      out = InputEvent::KeyEvent(e.type == SDL_KEYDOWN, static_cast<Key>(e.key.keysym.sym), e.key.repeat != 0);
      return true;
    case SDL_TEXTINPUT:
      // The text is copied into the event's own string, so it outlives the SDL event's buffer.
      out = InputEvent::TextEvent(e.text.text);
      return true;
    default: return false;
  }
}

}  // namespace engine

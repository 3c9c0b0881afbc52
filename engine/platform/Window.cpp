/*
 * Opens an SDL window with a GL context and turns SDL's events into PlatformEvents. Open tries the
 * requested GL flavour, then the other one, and publishes the size to Screen before returning.
 * Each pump drains SDL's queue: an event goes to the raw hook first and, unless swallowed, to
 * Translate, which converts positions to drawable pixels and updates the held mouse buttons, the
 * last mouse position and the finger slots. Those three carry over between pumps, so deltas and
 * button masks depend on events being handled in order.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace engine {
namespace {

// Letters, digits and function keys are mapped by offset, which works because both SDL's codes and
// the PlatformKey entries run consecutively: SDLK_c is 2 past SDLK_a, giving A + 2 = C. Inserting
// an entry inside one of those runs would shift the keys after it.
PlatformKey MapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<PlatformKey>(static_cast<int>(PlatformKey::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<PlatformKey>(static_cast<int>(PlatformKey::Num0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<PlatformKey>(static_cast<int>(PlatformKey::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE: return PlatformKey::Space;
    // Both Enter keys become Return; `keycode` in the event still tells them apart.
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return PlatformKey::Return;
    case SDLK_ESCAPE: return PlatformKey::Escape;
    case SDLK_BACKSPACE: return PlatformKey::Backspace;
    case SDLK_DELETE: return PlatformKey::Delete;
    case SDLK_TAB: return PlatformKey::Tab;
    case SDLK_INSERT: return PlatformKey::Insert;
    case SDLK_LEFT: return PlatformKey::Left;
    case SDLK_RIGHT: return PlatformKey::Right;
    case SDLK_UP: return PlatformKey::Up;
    case SDLK_DOWN: return PlatformKey::Down;
    case SDLK_HOME: return PlatformKey::Home;
    case SDLK_END: return PlatformKey::End;
    case SDLK_PAGEUP: return PlatformKey::PageUp;
    case SDLK_PAGEDOWN: return PlatformKey::PageDown;
    case SDLK_LSHIFT: return PlatformKey::LeftShift;
    case SDLK_RSHIFT: return PlatformKey::RightShift;
    case SDLK_LCTRL: return PlatformKey::LeftCtrl;
    case SDLK_RCTRL: return PlatformKey::RightCtrl;
    case SDLK_LALT: return PlatformKey::LeftAlt;
    case SDLK_RALT: return PlatformKey::RightAlt;
    case SDLK_AC_BACK: return PlatformKey::Back;
    default: return PlatformKey::Unknown;
  }
}

uint16_t MapMods(uint16_t m) {
  uint16_t out = 0;
  if (m & KMOD_SHIFT) out |= kModShift;
  if (m & KMOD_CTRL) out |= kModCtrl;
  if (m & KMOD_ALT) out |= kModAlt;
  if (m & KMOD_GUI) out |= kModGui;
  return out;
}

// SDL numbers the buttons left 1, middle 2, right 3, so right and middle swap places here. Further
// buttons just shift down: SDL's 4 becomes 3.
int MouseButtonIndex(uint8_t b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return b - 1;
  }
}

// Has to run before SDL_CreateWindow, since the window's pixel format is chosen from these values.
// The reset matters on a second attempt: without it the forward-compatible flag of a core attempt
// would carry over into the ES one.
void SetAttributes(bool gles) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  if (!gles) SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // The 3D view has its own depth and stencil in an offscreen target.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

}  // namespace

// The table is indexed by the enum's value, so its order must match PlatformKey entry for entry; a
// new key needs its name at the same position. Values past the end read as "Unknown".
const char* KeyName(PlatformKey key) {
  static const char* const kNames[] = {
      "Unknown", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
      "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Space", "Return",
      "Escape", "Backspace", "Delete", "Tab", "Insert", "Left", "Right", "Up", "Down", "Home", "End", "PageUp",
      "PageDown", "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt", "F1", "F2", "F3",
      "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "Back"};
  const auto i = static_cast<std::size_t>(key);
  return i < std::size(kNames) ? kNames[i] : "Unknown";
}

std::unique_ptr<Window> Window::Open(const WindowOptions& o, std::string* error) {
  auto fail = [&](const std::string& what) -> std::unique_ptr<Window> {
    if (error) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("cannot start SDL video");
  // Each contact arrives once: our own translation drops the synthesised duplicates.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

  std::unique_ptr<Window> w(new Window());
  uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

  bool gles = o.gles;
  // At most two rounds: with `gles` false the first asks for OpenGL 3.3 core and the second for
  // OpenGL ES 3.0. The window is made anew each time because its pixel format cannot change once
  // it exists.
  for (int attempt = 0; attempt < 2 && !w->context_; ++attempt) {
    SetAttributes(gles);
    w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(o.width, 1), std::max(o.height, 1), flags);
    if (!w->window_) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      return fail("cannot open the window");
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
      Log::Warning(std::string("no ") + (gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " context: " + SDL_GetError());
      SDL_DestroyWindow(w->window_);
      w->window_ = nullptr;
      if (attempt == 0) {
        // Flipped only after the first failure, so when a context is made `gles` names the kind
        // that was actually created.
        gles = !gles;
        Log::Warning(std::string("trying ") + (gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core"));
      }
    }
  }
  if (!w->context_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (error) *error = "no OpenGL 3.3 core or OpenGL ES 3.0 context could be created";
    return nullptr;
  }
  w->gles_ = gles;
  w->fullscreen_ = o.fullscreen;
  // The context must be current before SetVsync, because the swap interval applies to the current
  // context.
  SDL_GL_MakeCurrent(w->window_, w->context_);
  w->SetVsync(o.vsync);
  // Zero point for the `time` of every event.
  w->startTicks_ = SDL_GetPerformanceCounter();
  w->UpdateScreen();
  return w;
}

Window::~Window() {
  // The context goes before the window it was made for.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

const char* Window::driverName() const { return SDL_GetCurrentVideoDriver(); }

void Window::SetVsync(bool on) {
  // Adaptive sync (-1) is refused by some drivers; a refusal falls through to plain vsync.
  if (on && SDL_GL_SetSwapInterval(-1) == 0) return;  // adaptive when offered
  SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(window_); }

void Window::StartTextInput() { SDL_StartTextInput(); }
void Window::StopTextInput() { SDL_StopTextInput(); }

void* Window::GetProcAddress(const char* name) const { return SDL_GL_GetProcAddress(name); }

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 Window::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

void Window::SetSize(int width, int height) {
  SDL_SetWindowSize(window_, std::max(width, 1), std::max(height, 1));
  UpdateScreen();
}

void Window::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("full screen switch failed: ") + SDL_GetError());
    return;
  }
  // Changed only after SDL reports success, so after a failed switch the next toggle tries the
  // same direction again.
  fullscreen_ = on;
  UpdateScreen();
}

// Width and height are kept at 1 or more, so code dividing by them never meets zero. When the
// display or its DPI cannot be read, Screen::dpi keeps its former value.
void Window::UpdateScreen() {
  const glm::ivec2 d = drawableSize();
  Screen::width = std::max(d.x, 1);
  Screen::height = std::max(d.y, 1);
  Screen::fullScreen = fullscreen_;
  float ddpi = 0;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) {
    const glm::ivec2 ws = windowSize();
    // Scaled from screen points to drawable pixels: 96 dpi with 2560 pixels across 1280 points
    // gives 192.
    Screen::dpi = ddpi * (ws.x > 0 ? float(d.x) / float(ws.x) : 1.f);
  }
}

std::vector<PlatformEvent> Window::PumpEvents() {
  std::vector<PlatformEvent> out;
  PumpEvents(out);
  return out;
}

void Window::PumpEvents(std::vector<PlatformEvent>& out) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // A swallowed event skips Translate altogether, so it changes neither the tracked pointers nor
    // the quit flag.
    if (rawEventHook && rawEventHook(e)) continue;
    Translate(e, out);
  }
}

void Window::Translate(const SDL_Event& e, std::vector<PlatformEvent>& out) {
  PlatformEvent ev;
  // Stamped at translation, so events that waited in the queue get the time of the pump.
  ev.time = double(SDL_GetPerformanceCounter() - startTicks_) / double(SDL_GetPerformanceFrequency());
  const glm::ivec2 ws = windowSize();
  const glm::ivec2 ds = drawableSize();
  // SDL gives mouse positions in screen points. With 1280 points over 2560 pixels the scale is 2,
  // and a mouse at 100 lands on pixel 200.
  const glm::vec2 pointScale(ws.x > 0 ? float(ds.x) / float(ws.x) : 1.f, ws.y > 0 ? float(ds.y) / float(ws.y) : 1.f);

  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      ev.type = PlatformEventType::Quit;
      out.push_back(ev);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: {
          const int oldW = Screen::width, oldH = Screen::height;
          UpdateScreen();
          // SDL can send both size events for one change; comparing with the stored size lets only
          // the first through as a Resize.
          if (Screen::width != oldW || Screen::height != oldH) {
            ev.type = PlatformEventType::Resize;
            ev.width = Screen::width;
            ev.height = Screen::height;
            out.push_back(ev);
          }
          break;
        }
        case SDL_WINDOWEVENT_FOCUS_LOST: {
          // Releases that happen while unfocused never arrive: end held contacts here.
          for (int b = 0; b < 3; ++b)
            if (mouseButtons_ & (1u << b)) {
              PlatformEvent c = ev;
              c.type = PlatformEventType::PointerCancel;
              c.pointerId = 0;
              c.button = b;
              c.position = mouse_;
              out.push_back(c);
            }
          mouseButtons_ = 0;
          for (const PointerSlots::Contact& f : fingers_.contacts()) {
            PlatformEvent c = ev;
            c.type = PlatformEventType::PointerCancel;
            c.pointerId = f.slot;
            c.touch = true;
            c.position = f.position;
            out.push_back(c);
          }
          // Emptied only after the loop has read it. Later motion from such a finger finds no slot
          // and is dropped until it goes down again.
          fingers_.Clear();
          ev.type = PlatformEventType::FocusLost;
          out.push_back(ev);
          break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          ev.type = PlatformEventType::FocusGained;
          out.push_back(ev);
          break;
        case SDL_WINDOWEVENT_CLOSE:
          // Sets just the flag; the Quit event comes from SDL_QUIT, which SDL sends when the last
          // window closes.
          quit_ = true;
          break;
        default: break;
      }
      break;
    case SDL_MOUSEMOTION: {
      // A mouse event made from a touch; the finger cases below report that contact.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      const glm::vec2 p = glm::vec2(float(e.motion.x), float(e.motion.y)) * pointScale;
      ev.type = PlatformEventType::PointerMove;
      ev.pointerId = 0;
      ev.position = p;
      // Taken before `mouse_` moves on, or the delta would come out as zero.
      ev.delta = p - mouse_;
      mouse_ = p;
      ev.buttons = mouseButtons_;
      out.push_back(ev);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const glm::vec2 p = glm::vec2(float(e.button.x), float(e.button.y)) * pointScale;
      ev.type = down ? PlatformEventType::PointerDown : PlatformEventType::PointerUp;
      ev.pointerId = 0;
      ev.button = MouseButtonIndex(e.button.button);
      ev.position = p;
      ev.delta = p - mouse_;
      mouse_ = p;
      // Keeps the shift inside the 32-bit mask. Pressing left and then right takes the mask from 1
      // to 3.
      if (ev.button >= 0 && ev.button < 32) {
        if (down)
          mouseButtons_ |= 1u << ev.button;
        else
          mouseButtons_ &= ~(1u << ev.button);
      }
      // Read after the update, so a press includes its own button and the last release reports 0.
      ev.buttons = mouseButtons_;
      out.push_back(ev);
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      ev.type = PlatformEventType::Wheel;
      ev.pointerId = 0;
      ev.position = mouse_;
      glm::vec2 w(e.wheel.preciseX, e.wheel.preciseY);
      // Flipped scrolling arrives with reversed signs; negating restores +y as away from the user.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) w = -w;
      ev.wheel = w;
      out.push_back(ev);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      // Finger coordinates run from 0 to 1 across the window, so 0.5 on a 2560-pixel width is
      // 1280.
      const glm::vec2 p(e.tfinger.x * float(ds.x), e.tfinger.y * float(ds.y));
      const int slot = fingers_.Acquire(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (slot < 0) break;  // motion or release of a finger we never saw go down
      // Cannot be null here, since Acquire has just returned a slot for this id.
      PointerSlots::Contact* it = fingers_.Find(e.tfinger.fingerId);
      ev.type = e.type == SDL_FINGERDOWN   ? PlatformEventType::PointerDown
                : e.type == SDL_FINGERUP ? PlatformEventType::PointerUp
                                         : PlatformEventType::PointerMove;
      ev.pointerId = slot;
      ev.touch = true;
      ev.position = p;
      // A new contact's stored position is still (0, 0), so subtracting it would report a jump
      // from the corner.
      ev.delta = e.type == SDL_FINGERDOWN ? glm::vec2(0.f) : p - it->position;
      ev.pressure = e.tfinger.pressure;
      it->position = p;
      // Must follow the last use of `it`, which the erase invalidates. The event already holds its
      // slot number.
      if (e.type == SDL_FINGERUP) fingers_.Release(e.tfinger.fingerId);
      out.push_back(ev);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      ev.type = e.type == SDL_KEYDOWN ? PlatformEventType::KeyDown : PlatformEventType::KeyUp;
      ev.keycode = e.key.keysym.sym;
      ev.key = MapKey(e.key.keysym.sym);
      ev.mods = MapMods(e.key.keysym.mod);
      ev.repeat = e.key.repeat != 0;
      // Auto-repeat is left out, so holding F11 switches once.
      if (ev.type == PlatformEventType::KeyDown && ev.key == PlatformKey::F11 && !ev.repeat) ToggleFullscreen();
      out.push_back(ev);
      break;
    case SDL_TEXTINPUT:
      ev.type = PlatformEventType::TextInput;
      ev.text = e.text.text;
      out.push_back(ev);
      break;
    default: break;
  }
}

}  // namespace engine

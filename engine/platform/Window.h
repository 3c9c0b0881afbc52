#pragma once
// The SDL2 window with its GL context (OpenGL 3.3 core, or OpenGL ES 3.0), and the event pump.
// Works under SDL_VIDEODRIVER=offscreen (Mesa EGL) for screenshots and GUI tests.
//
//   std::string error;
//   auto window = engine::Window::Open({.width = 1280, .height = 720, .gles = false}, &error);
//   if (!window) { report error; }
//   for (;;) {
//     for (const engine::PlatformEvent& e : window->PumpEvents()) { ... }
//     if (window->quitRequested()) break;
//     ...
//   }
//
// The window keeps Screen::width/height (drawable pixels), Screen::dpi and Screen::fullScreen
// current. F11 toggles full screen (the key event is still delivered).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/PlatformEvent.h"
#include "engine/platform/PointerSlots.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowOptions {
  std::string title;               // the application names its window
  int width = 1280, height = 720;  // window size in screen points
  bool gles = false;               // OpenGL ES 3.0 instead of OpenGL 3.3 core
  bool resizable = true;
  bool highDpi = true;
  bool fullscreen = false;
  bool vsync = true;
};

class Window {
 public:
  // Null and a message in `error` when SDL, the window or the GL context cannot be made.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Everything that happened since the last call, oldest first.
  std::vector<PlatformEvent> PumpEvents();
  void PumpEvents(std::vector<PlatformEvent>& out);  // appends
  bool quitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }

  // Window size in screen points (ignored while full screen).
  void SetSize(int width, int height);
  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  bool fullscreen() const { return fullscreen_; }

  glm::ivec2 drawableSize() const;  // pixels
  glm::ivec2 windowSize() const;    // screen points
  bool gles() const { return gles_; }
  const char* driverName() const;
  void SetVsync(bool on);
  void SwapBuffers();

  // The OS keyboard (phones) and IME: the input module starts text input while a field has focus.
  void StartTextInput();
  void StopTextInput();

  // GL entry points of the current context.
  void* GetProcAddress(const char* name) const;
  SDL_Window* sdlWindow() const { return window_; }
  void* glContext() const { return context_; }

  // Sees every raw SDL event before it is translated (the debug inspector); returning true
  // swallows it.
  std::function<bool(const SDL_Event&)> rawEventHook;

 private:
  Window() = default;
  void Translate(const SDL_Event& e, std::vector<PlatformEvent>& out);
  void UpdateScreen();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
  bool quit_ = false;
  bool fullscreen_ = false;
  glm::vec2 mouse_{0.f};
  uint32_t mouseButtons_ = 0;
  PointerSlots fingers_;
  uint64_t startTicks_ = 0;
};

}  // namespace engine

// The windowed frontend: SDL window, GL renderer, sound device, pointer and key events.
#include <chrono>

#include "app/Frontend.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Inspector.h"
#include "engine/render/Renderer.h"
#include "engine/services/Application.h"
#include "engine/ui/UiSystem.h"

namespace app {
namespace {

// Runs the game in a real window: opens the window, renderer and sound, times the frames and turns
// platform events into engine input. CreateWindowFrontend hands out an object only once Open has
// succeeded, so the frame methods use window_ without a null check. NextFrameDelta measures from
// last_, which Open starts, while PumpInput passes the window's events on and then matches text
// input to what the scene's UI wants.
class WindowFrontend final : public Frontend {
 public:
  bool Open(const Options& o, std::string* error) {
    engine::WindowOptions wo;
    wo.title = kWindowTitle;
    wo.width = o.width;
    wo.height = o.height;
    wo.gles = o.gles;
    // A screenshot run draws as fast as it can and needs no sound.
    wo.vsync = o.screenshot.empty();
    window_ = engine::Window::Open(wo, error);
    if (!window_) return false;
    renderer_ = engine::CreateGlRenderer(*window_, error);
    if (!renderer_) return false;
    engine::Inspector::listPreferenceKeys = [] { return engine::PreferenceStore::Instance().Keys(); };
    if (o.screenshot.empty())
      engine::Audio::UseDevice();
    else
      engine::Audio::UseNull();
    // Started last, so the time spent opening the window, renderer and sound does not count
    // towards the first frame.
    last_ = std::chrono::steady_clock::now();
    return true;
  }
  // renderer_ belongs to the base class, whose members are destroyed after this class's own.
  // Without the explicit reset the window would go first, under a renderer that was created from
  // it.
  ~WindowFrontend() override {
    renderer_.reset();
    engine::Audio::Shutdown();
    window_.reset();
  }

  double NextFrameDelta() override {
    const auto now = std::chrono::steady_clock::now();
    double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    // A long stall is cut short, not caught up later: after 3 s the frame gets 0.25 s, and the
    // other 2.75 s are dropped because last_ has already moved on.
    return std::min(dt, 0.25);
  }
  bool quitRequested() const override { return window_->quitRequested(); }
  bool headless() const override { return false; }

 protected:
  void PumpInput() override {
    using engine::InputEvent;
    using engine::PlatformEventType;
    for (const engine::PlatformEvent& e : window_->PumpEvents()) {
      // The mouse is one pointer id, each finger another.
      const int64_t id = e.touch ? static_cast<int64_t>(e.pointerId) : InputEvent::kMouse;
      switch (e.type) {
        case PlatformEventType::PointerDown:
          if (!e.touch && e.button != 0) break;  // only the left button presses
          engine::Input::Feed(InputEvent::Pointer(InputEvent::Type::PointerDown, id, e.position));
          break;
        case PlatformEventType::PointerMove:
          engine::Input::Feed(InputEvent::Pointer(InputEvent::Type::PointerMove, id, e.position));
          break;
        case PlatformEventType::PointerUp:
          // Same filter as for the press, so letting go of the right button does not end a drag
          // held with the left.
          if (!e.touch && e.button != 0) break;
          engine::Input::Feed(InputEvent::Pointer(InputEvent::Type::PointerUp, id, e.position));
          break;
        case PlatformEventType::PointerCancel:
          engine::Input::Feed(InputEvent::Pointer(InputEvent::Type::PointerCancel, id, e.position));
          break;
        case PlatformEventType::KeyDown:
        case PlatformEventType::KeyUp:
          engine::Input::Feed(InputEvent::KeyEvent(e.type == PlatformEventType::KeyDown,
                                                   static_cast<engine::Key>(e.keycode), e.repeat));
          break;
        case PlatformEventType::Wheel: {
          InputEvent w = InputEvent::WheelEvent(e.wheel);
          w.position = e.position;
          engine::Input::Feed(w);
          break;
        }
        case PlatformEventType::FocusLost:
        case PlatformEventType::FocusGained:
          engine::Application::SetFocus(e.type == PlatformEventType::FocusGained);
          break;
        case PlatformEventType::TextInput:
          engine::Input::Feed(InputEvent::TextEvent(e.text));
          break;
        default:
          break;
      }
    }
    // The OS keyboard shows while a text field has focus.
    const bool wantText = scene_->GetSystem<engine::UiSystem>()->wantsTextInput();
    // Only a change reaches the window, so a field that keeps focus does not restart text input
    // every frame.
    if (wantText != textInput_) {
      textInput_ = wantText;
      if (wantText)
        window_->StartTextInput();
      else
        window_->StopTextInput();
    }
  }

 private:
  std::unique_ptr<engine::Window> window_;
  std::chrono::steady_clock::time_point last_;
  bool textInput_ = false;
};

}  // namespace

std::unique_ptr<Frontend> CreateWindowFrontend(const Options& options, std::string* error) {
  auto f = std::make_unique<WindowFrontend>();
  // On failure the half-opened frontend is destroyed here, and its destructor copes with a window
  // or renderer that is still null.
  if (!f->Open(options, error)) return nullptr;
  return f;
}

}  // namespace app

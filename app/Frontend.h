#pragma once
// Where frames go: a window with GL and sound, or nothing at all (--headless). Either way the
// frontend installs the scene's input and render hooks and the UI's world picking.
#include <memory>
#include <string>

#include "app/Options.h"

namespace engine {
class Scene;
class Renderer;
class UiSystem;
class GameObject;
}  // namespace engine

namespace app {

class Frontend {
 public:
  // Null and a message when the window or GL cannot be had.
  static std::unique_ptr<Frontend> Create(const Options& options, std::string* error);
  virtual ~Frontend();

  void Install(engine::Scene& scene);
  // Real seconds since the previous frame for a window, 1/60 headless.
  virtual double NextFrameDelta() = 0;
  virtual bool quitRequested() const = 0;
  virtual bool headless() const = 0;

  // "" or a reason.
  std::string Screenshot(const std::string& file);
  // A real press and release at an object's place on screen (UI element or world object).
  std::string PressObject(const std::string& target, bool world);

  engine::Renderer& renderer() { return *renderer_; }

 protected:
  virtual void PumpInput() = 0;
  virtual void AfterRender() {}
  engine::Scene* scene_ = nullptr;
  std::unique_ptr<engine::Renderer> renderer_;
};

}  // namespace app

#include "app/Frontend.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>

#include "app/Automation.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CameraPicking.h"
#include "engine/ui/UiSystem.h"

namespace app {

std::unique_ptr<Frontend> CreateWindowFrontend(const Options& options, std::string* error);

namespace {

// Frame lengths of a phone that is busy: mostly between 11 and 50 ms, now and then a hitch of
// 0.1 to 0.25 s (a garbage collection, a notification). Its own source, so the game's random
// draws stay those of the even run.
class UnevenFrames {
 public:
  explicit UnevenFrames(uint64_t seed) : random_(seed ^ 0x9e3779b97f4a7c15ull) {}
  double Next() {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    if (unit(random_) < 1.0 / 40.0) return 0.1 + 0.15 * unit(random_);
    return 1.0 / 90.0 + (1.0 / 20.0 - 1.0 / 90.0) * unit(random_);
  }

 private:
  std::mt19937_64 random_;
};

class HeadlessFrontend final : public Frontend {
 public:
  // The screen keeps the size asked for, so the layout, the aiming and `find`'s screen points are
  // those of that window.
  explicit HeadlessFrontend(const Options& options) {
    engine::Screen::width = options.width;
    engine::Screen::height = options.height;
    renderer_ = engine::CreateNullRenderer();
    engine::Audio::UseNull();
    if (options.unevenFrames) uneven_.emplace(options.seed);
  }
  double NextFrameDelta() override { return uneven_ ? uneven_->Next() : 1.0 / 60.0; }
  bool quitRequested() const override { return false; }
  bool headless() const override { return true; }

 protected:
  void PumpInput() override {}

 private:
  std::optional<UnevenFrames> uneven_;
};

}  // namespace

// This body runs before the members are destroyed, so audio is shut down while renderer_ still
// exists.
Frontend::~Frontend() { engine::Audio::Shutdown(); }

std::unique_ptr<Frontend> Frontend::Create(const Options& options, std::string* error) {
  if (options.headless) return std::make_unique<HeadlessFrontend>(options);
  engine::BakeFontsAhead();  // alongside opening the window and its GL context
  return CreateWindowFrontend(options, error);
}

void Frontend::Install(engine::Scene& scene) {
  scene_ = &scene;
  auto* ui = scene.GetSystem<engine::UiSystem>();
  ui->SetWorldPicking(engine::CameraPhysicsPicking());
  ui->SetPainted(!renderer_->isNull());
  engine::UiSystem::SetTextMetrics(&renderer_->textMetrics());
  // PumpInput goes first so that what it gathers is there when the input system begins its frame.
  scene.inputHook = [this] {
    PumpInput();
    scene_->GetSystem<engine::InputSystem>()->BeginFrame();
  };
  scene.renderHook = [this] {
    if (renderer_->isNull()) return;
    renderer_->Render(*scene_, scene_->GetSystem<engine::UiSystem>()->drawLists());
    AfterRender();
  };
}

std::string Frontend::Screenshot(const std::string& file) {
  if (renderer_->isNull()) return "screenshots need a window (run without --headless; SDL_VIDEODRIVER=offscreen works)";
  if (!renderer_->SaveScreenshot(file)) return "the screenshot could not be written to " + file;
  return "";
}

std::string Frontend::PressObject(const std::string& target, bool world) {
  engine::GameObject* obj = scene_->Find(target, false);
  if (!obj) {
    engine::GameObject* hidden = scene_->Find(target, true);
    return hidden ? "'" + target + "' is not active" : "no object '" + target + "'";
  }
  auto* ui = scene_->GetSystem<engine::UiSystem>();
  glm::vec2 point{0.f};
  if (!world) {
    auto p = ui->ScreenPointOf(obj);
    if (!p) return "'" + target + "' is not on screen";
    point = *p;
  } else {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return "no camera";
    const glm::vec3 s = cam->WorldToScreenPoint(obj->transform()->position());
    if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > engine::Screen::width || s.y > engine::Screen::height)
      return "'" + target + "' is not in view";
    point = {s.x, s.y};
  }
  // Look before pressing: a covered target is refused instead of pressing whatever covers it.
  if (std::string miss = PressMisses(*scene_, obj, target, point); !miss.empty()) return miss;
  ui->Press(point);
  return "";
}

}  // namespace app

/*
 * Gives each UI test its own scene with a known clock, random seed, input state and screen, and
 * resets input and screen size afterwards. Tests build elements with the helpers, run a layout
 * through ui->Rebuild() or Frames(), and read the result back with PixelBox(). The builders and
 * PixelBox() both count from the top left with y going down, so on an unscaled canvas expected
 * boxes use the same numbers as the placements. Button clicks arrive as names in `clicks`, in the
 * order they happened.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

// A fresh scene on a 1920x1080 screen, where canvas units are window pixels.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    engine::Random::InitState(1);
    engine::Input::Reset();
    engine::Screen::width = 1920;
    engine::Screen::height = 1080;
    engine::Screen::dpi = 160.f;
    scene = std::make_unique<engine::Scene>();
    // Borrowed from the scene, so it must not be used once TearDown has reset `scene`.
    ui = scene->GetSystem<engine::UiSystem>();
  }
  void TearDown() override {
    scene.reset();
    engine::Input::Reset();
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
  }
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) scene->Frame(dt);
  }

  engine::GameObject* MakeCanvas(const std::string& name, int sortOrder = 0) {
    engine::GameObject* g = engine::CreateUiObject(name);
    g->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
    return g;
  }
  // An element placed by its top-left corner, in pixels from the parent's top-left.
  static engine::GameObject* Box(const std::string& name, engine::GameObject* parent, glm::vec2 topLeft, glm::vec2 size) {
    engine::GameObject* g = engine::CreateUiObject(name, parent->transform());
    // Anchored y points up, so the downward offset is negated: topLeft {100, 700} becomes {100,
    // -700} from the parent's top-left anchor {0, 1}.
    g->GetComponent<engine::RectTransform>()->Place({0, 1}, {topLeft.x, -topLeft.y}, size);
    return g;
  }
  static engine::Image* Panel(const std::string& name, engine::GameObject* parent, glm::vec2 topLeft, glm::vec2 size) {
    return Box(name, parent, topLeft, size)->AddComponent<engine::Image>();
  }
  // A button with an image and a label; clicks are appended to `clicks` by name.
  engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, glm::vec2 topLeft, glm::vec2 size) {
    engine::GameObject* g = Box(name, parent, topLeft, size);
    g->AddComponent<engine::Image>();
    auto* b = g->AddComponent<engine::Button>();
    engine::GameObject* label = engine::CreateUiObject("Text", g->transform());
    label->GetComponent<engine::RectTransform>()->Stretch();
    label->AddComponent<engine::Text>()->text = name;
    // The name is copied into the listener, but `clicks` is reached through the fixture, which
    // therefore has to outlive the button.
    b->onClick.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }
  static engine::RectTransform* RT(engine::GameObject* g) { return g->GetComponent<engine::RectTransform>(); }
  static engine::RectTransform* RT(engine::Component* c) { return RT(c->gameObject()); }
  // Top-left and size in window pixels after a layout.
  static glm::vec4 PixelBox(engine::GameObject* g) {
    const engine::UiRect r = RT(g)->screenRect();
    // z and w carry width and height, not the far corner.
    return {r.min.x, r.min.y, r.width(), r.height()};
  }

  std::unique_ptr<engine::Scene> scene;
  engine::UiSystem* ui = nullptr;
  std::vector<std::string> clicks;
};

// Null gets a printable name, so a press that hits nothing compares like any other result.
inline std::string NameOf(engine::GameObject* g) { return g ? g->name : std::string("(none)"); }

}  // namespace uitest

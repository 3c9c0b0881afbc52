// Automation request lines: any bytes must give a reply or nothing, never a crash. Requests that
// play input over frames get a few frames after each line, so their later steps are reached too.
#include <cstdint>
#include <string>

#include "app/Automation.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

namespace {

// Gives the requests something to act on: a plain object, a player with a camera as its child, and
// a canvas with a slider and a text entry placed apart from each other.
void Build(engine::Scene& sc) {
  sc.CreateGameObject("Thing");
  engine::GameObject* body = sc.CreateGameObject("Player");
  body->AddComponent<engine::CharacterController>();
  sc.CreateGameObject("Camera", body->transform())->AddComponent<engine::Camera>();
  engine::GameObject* canvas = engine::CreateUiObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* slider = engine::CreateUiObject("Slider", canvas->transform());
  slider->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {800, 40});
  slider->AddComponent<engine::Image>();
  slider->AddComponent<engine::Slider>();
  engine::GameObject* entry = engine::CreateUiObject("Entry", canvas->transform());
  entry->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, 200}, {600, 100});
  entry->AddComponent<engine::Image>();
  entry->AddComponent<engine::InputField>();
}

}  // namespace

// Scene and server are built on the first input and kept for the whole process, so what one line
// changes is still there for the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::Scene* scene = [] {
    auto* s = new engine::Scene();
    s->inputHook = [s] { s->GetSystem<engine::InputSystem>()->BeginFrame(); };
    // Build has to be registered under index 0 before LoadSceneNow(0) can run it.
    s->RegisterScene(0, "only", Build);
    s->LoadSceneNow(0);
    return s;
  }();
  static app::AutomationServer* server = [] {
    auto* a = new app::AutomationServer(*scene, {});
    a->replySink = [](const app::Json&) {};
    return a;
  }();
  std::string line(reinterpret_cast<const char*>(data), size);
  // A line is dropped whole if these four letters occur anywhere in it, even inside a longer word.
  if (line.find("quit") != std::string::npos) return 0;
  (void)server->HandleLine(line);
  // Three steps of 1/60 make 0.05 seconds of game time, and FrameDone follows each Frame.
  for (int i = 0; i < 3; ++i) {
    scene->Frame(1.0 / 60);
    server->FrameDone();
  }
  return 0;
}

// render_viewer [--gles] [--scale S] [--msaa N] [--frames N] [--inspector [--tab I]] [--no-hud] [--size WxH] [out.png]: draws the
// demo scene offscreen or in a window and writes a screenshot.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/core/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Inspector.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "tests/render/DemoScene.h"

// Returns 0 only when the screenshot was saved, and 1 when the window, the renderer or the save
// fails. Window, renderer and scene are declared in that order so that they are destroyed in
// reverse, the window last, since the renderer was created on it.
int main(int argc, char** argv) {
  engine::WindowOptions wo;
  wo.vsync = false;
  std::string out = "viewer.png";
  int frames = 3;
  bool inspector = false;
  int tab = 0;
  bool hud = true;
  // Options with a value check that another argument follows before stepping on to it. Whatever
  // matches no branch becomes the output path, and the last one wins.
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--gles")) wo.gles = true;
    else if (!std::strcmp(argv[i], "--scale") && i + 1 < argc) engine::RenderSettings::renderScale = std::stof(argv[++i]);
    else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--msaa") && i + 1 < argc) engine::RenderSettings::antiAliasing = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--inspector")) inspector = true;
    else if (!std::strcmp(argv[i], "--no-hud")) hud = false;
    else if (!std::strcmp(argv[i], "--tab") && i + 1 < argc) tab = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--size") && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &wo.width, &wo.height);
    else out = argv[i];
  }
  std::string error;
  auto window = engine::Window::Open(wo, &error);
  if (!window) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  auto renderer = engine::CreateGlRenderer(*window, &error);
  if (!renderer) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // Must come before BuildShop, whose Create calls are not told which scene to use.
  engine::Scene scene;
  demo::BuildShop();
  engine::PreferenceStore::Instance().SetInt("coins", 150);
  engine::PreferenceStore::Instance().SetString("player.name", "Tovi");
  // The keys are listed by hand, so a preference added above needs its name here too.
  engine::Inspector::listPreferenceKeys = [] { return std::vector<std::string>{"coins", "player.name"}; };
  if (inspector) {
    renderer->inspector()->open = true;
    renderer->inspector()->selected = engine::GameObject::Find("Crate");
    renderer->inspector()->ShowTab(engine::Inspector::Tab(tab));
  }
  // A negative count runs until the window is asked to close; zero draws nothing before the
  // screenshot.
  for (int f = 0; f < frames || frames < 0; ++f) {
    window->PumpEvents();
    if (window->quitRequested()) break;
    scene.Frame(1.0 / 60);
    // Read again in each frame, so the HUD is laid out for the current size after a resize.
    const glm::vec2 screen(engine::Screen::width, engine::Screen::height);
    // The red box's front face is at z 2 - 0.5 = 1.5, so 1.49 holds the tag just in front of it
    // instead of in the same plane.
    std::vector<engine::UiDrawList> ui{demo::PriceTag({-2.6f, 0.35f, 1.49f})};
    if (hud) ui.push_back(demo::Hud(screen));
    renderer->Render(scene, ui);
  }
  const auto& s = renderer->stats();
  std::printf("%d draw calls, %d meshes, %d culled, %.2f ms\n", s.drawCalls, s.meshesDrawn, s.meshesCulled, s.cpuMs);
  return renderer->SaveScreenshot(out) ? 0 : 1;
}

// Frame rates of a representative shop scene at 1280x720 offscreen, and the cost of painting a
// 500-element UI. Runs under SDL_VIDEODRIVER=offscreen (set here when unset).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include <imgui.h>

#include "engine/core/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiPainter.h"
#include "tests/render/DemoScene.h"

using namespace engine;

namespace {

// The renderer is created from the window, so it is declared second and destroyed first.
struct Gl {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
};

// Opens the window and renderer on the first call and shares them between the GL benchmarks. A
// failure is kept too, not retried: renderer stays null, and callers must check it before drawing.
Gl& Context() {
  static Gl gl = [] {
    // The final 0 keeps a driver the caller has already set. This has to run before Window::Open.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Gl g;
    WindowOptions o;
    o.width = 1280;
    o.height = 720;
    // Waiting for vertical sync would cap the frame rate being measured.
    o.vsync = false;
    o.highDpi = false;
    std::string error;
    g.window = Window::Open(o, &error);
    if (g.window) g.renderer = CreateGlRenderer(*g.window, &error);
    if (!g.renderer) std::fprintf(stderr, "no GL: %s\n", error.c_str());
    return g;
  }();
  return gl;
}

// Declared early because ShopFrame uses it before its definition.
UiDrawList UiGrid(glm::vec2 origin, glm::vec2 size, int cols, int rows);

// 300 boxes on shelves, a few labels, two outlines, a waypoint.
void BuildBenchShop() {
  // Must come first: the next line looks the camera up by name and uses the result unchecked.
  demo::CameraAndLight();
  GameObject::Find("Main Camera")->transform()->SetPosition({0.f, 1.7f, -6.f});
  demo::Shape("Floor", "plane", {0, 0, 5}, {3, 1, 3}, {0.8f, 0.78f, 0.72f, 1});
  const glm::vec4 colors[] = {{0.9f, 0.2f, 0.1f, 1}, {0.2f, 0.5f, 0.9f, 1}, {0.95f, 0.8f, 0.2f, 1}, {0.3f, 0.7f, 0.3f, 1}};
  // Counts across all three loops, 0 to 299, so item names stay unique and colours cycle.
  int n = 0;
  for (int shelf = 0; shelf < 5; ++shelf)
    for (int level = 0; level < 4; ++level)
      for (int i = 0; i < 15; ++i, ++n) {
        // Item 77 is shelf 1, level 1, place 2: x = -4.2 + 1.2 = -3, y = 0.25 + 0.55 = 0.8, z = 1
        // + 2.5 = 3.5.
        const glm::vec3 p(-4.2f + float(i) * 0.6f, 0.25f + float(level) * 0.55f, 1.f + float(shelf) * 2.5f);
        auto* g = demo::Shape("Item" + std::to_string(n), "box", p, {0.4f, 0.45f, 0.4f}, colors[n % 4]);
        if (n == 20 || n == 77) g->AddComponent<Outline>();
      }
  for (int i = 0; i < 5; ++i) {
    auto* l = GameObject::Create("Label" + std::to_string(i));
    l->transform()->SetPosition({-3.f + 1.5f * float(i), 2.6f, 1.f});
    auto* t = l->AddComponent<TextMesh>();
    t->text = "Aisle " + std::to_string(i + 1);
    t->characterSize = 0.2f;
  }
  // At z = -10, on the opposite side of the camera (z = -6) from the shelves.
  auto* far = demo::Shape("Far", "box", {20, 0.5f, -10}, {1, 1, 1}, {1, 0, 1, 1});
  GameObject::Create("Waypoint")->AddComponent<WaypointArrow>()->target = far;
}

void ShopFrame(benchmark::State& state) {
  Gl& gl = Context();
  if (!gl.renderer) {
    state.SkipWithError("no GL context");
    return;
  }
  // Multisampled as asked even on a software rasteriser, which the game itself does not do.
  RenderSettings::antiAliasing = RenderSettings::softwareAntiAliasing = int(state.range(0));
  // Benchmark arguments are integers, so the scale arrives as a percentage: 50 becomes 0.5.
  RenderSettings::renderScale = float(state.range(1)) / 100.f;
  Scene scene;
  BuildBenchShop();
  const glm::vec2 screen(Screen::width, Screen::height);
  // The HUD and a 100-button panel in the top-right corner.
  std::vector<UiDrawList> ui{demo::Hud(screen, 4), UiGrid({screen.x - 420, 140}, {400, 300}, 10, 10)};
  for (int i = 0; i < 3; ++i) {  // uploads and target creation out of the way
    scene.Frame(1.0 / 60);
    gl.renderer->Render(scene, ui);
  }
  for (auto _ : state) {
    scene.Frame(1.0 / 60);
    gl.renderer->Render(scene, ui);
  }
  // Read once after the loop, so the draw, mesh and command counters are what the last Render
  // left, not averages.
  const RenderStats& s = gl.renderer->stats();
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = s.drawCalls;
  state.counters["meshes"] = s.meshesDrawn;
  state.counters["uiCmds"] = s.uiCommands;
  // These settings are global; UiFrame sets none of its own and would otherwise inherit the last
  // case's values.
  RenderSettings::antiAliasing = 4;
  RenderSettings::softwareAntiAliasing = 0;
  RenderSettings::renderScale = 1.f;
}
// The second and third cases each change one argument from the first, separating the cost of
// multisampling from that of resolution.
BENCHMARK(ShopFrame)->ArgNames({"msaa", "scale%"})->Args({4, 100})->Args({0, 100})->Args({4, 50})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// A grid of panels, icons and texts.
UiDrawList UiGrid(glm::vec2 origin, glm::vec2 size, int cols, int rows) {
  UiDrawList l;
  l.size = size;
  const glm::vec2 cell(size.x / float(cols), size.y / float(rows));
  for (int i = 0; i < cols * rows; ++i) {
    // Cells fill row by row, less 2 units at the right and bottom as a gap. With 20 x 25 cells on
    // 1280 x 720, a cell is 64 x 28.8, so element 23 (column 3, row 1) runs from (192, 28.8) to
    // (254, 55.6).
    const glm::vec2 a = origin + glm::vec2(float(i % cols) * cell.x, float(i / cols) * cell.y), b = a + cell - glm::vec2(2.f);
    UiCommand c;
    c.min = a;
    c.max = b;
    // The three kinds alternate, so 500 elements make 167 rectangles, 167 images and 166 texts.
    switch (i % 3) {
      case 0:
        c.type = UiCommandType::Rect;
        c.color = {0.9f, 0.9f, 0.95f, 0.9f};
        c.rounding = 4;
        break;
      case 1:
        c.type = UiCommandType::Image;
        // The last digit limits the grid to ten different sprite names, however many images it
        // has.
        c.sprite = "icon:circle:43a047:" + std::to_string(i % 10);
        break;
      default:
        c.type = UiCommandType::Text;
        c.runs = {{"Item " + std::to_string(i), {0.1f, 0.1f, 0.1f, 1}}};
        // Text shrinks with low cells and stops at 18: a height of 28.8 would give 20.16, so 18 is
        // used.
        c.fontSize = std::min(18.f, cell.y * 0.7f);
        c.align = UiTextAlign::MiddleCenter;
        break;
    }
    l.commands.push_back(std::move(c));
  }
  return l;
}

UiDrawList Ui500(glm::vec2 screen) { return UiGrid({0, 0}, screen, 20, 25); }

// Painting alone (UiDrawList -> ImGui geometry), no GPU.
void UiPaint500(benchmark::State& state) {
  FontLibrary& fonts = FontLibrary::Instance();
  // Every sprite resolves to the same made-up texture id, which suffices because the geometry is
  // never drawn.
  UiPainter painter(fonts, [](const std::string&) { return SpriteTexture{reinterpret_cast<ImTextureID>(intptr_t(2))}; });
  ImDrawList dl(fonts.drawListData());
  // Built outside the loop, so creating the commands and their strings is not timed.
  const UiDrawList ui = Ui500({1280, 720});
  state.counters["commands"] = double(ui.commands.size());
  for (auto _ : state) {
    painter.Paint(ui, dl, UiPainter::Options{{0, 0}, {1280, 720}, true});
    benchmark::DoNotOptimize(dl.VtxBuffer.Data);
  }
  state.counters["vertices"] = dl.VtxBuffer.Size;
}
BENCHMARK(UiPaint500)->Unit(benchmark::kMicrosecond);

// A whole frame of the 500-element UI over an empty 3D view, and the empty frame alone.
void UiFrame(benchmark::State& state) {
  Gl& gl = Context();
  if (!gl.renderer) {
    state.SkipWithError("no GL context");
    return;
  }
  Scene scene;
  demo::CameraAndLight();
  std::vector<UiDrawList> ui;
  // The argument only switches the UI on: any nonzero value gives the same 500 elements.
  if (state.range(0)) ui.push_back(Ui500({float(Screen::width), float(Screen::height)}));
  for (int i = 0; i < 3; ++i) gl.renderer->Render(scene, ui);
  // Unlike ShopFrame, this does not call scene.Frame, so only rendering is timed.
  for (auto _ : state) gl.renderer->Render(scene, ui);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
// The difference between the two cases is the cost of the UI.
BENCHMARK(UiFrame)->ArgName("elements")->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Context is opened on demand, so running UiPaint500 alone never opens a window here.
BENCHMARK_MAIN();

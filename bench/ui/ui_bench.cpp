// Cost of one frame of UI: laying out a HUD plus a scrolling catalogue (500 elements) and
// producing its draw lists; and of routing one press through it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

// The anchor is a fraction of the parent's rect, y up: {1, 0.5f} is the middle of its right edge
// and {0, 1} its top left corner, so a child hung from the top takes a negative y in pos.
GameObject* Element(const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
  GameObject* g = CreateUiObject(name, parent->transform());
  g->GetComponent<RectTransform>()->Place(anchor, pos, size);
  return g;
}

// The text gets its own child object stretched over the parent, so a label needs no position and
// follows the button's size.
Text* Label(GameObject* parent, const std::string& s, float size) {
  GameObject* g = CreateUiObject("Text", parent->transform());
  g->GetComponent<RectTransform>()->Stretch();
  auto* t = g->AddComponent<Text>();
  t->text = s;
  t->fontSize = size;
  return t;
}

struct UiScene {
  std::unique_ptr<Scene> scene = std::make_unique<Scene>();
  // Initialised from scene, so it must stay declared after it; the scene owns the system and this
  // pointer lasts as long as the UiScene.
  UiSystem* ui = scene->GetSystem<UiSystem>();
  int elements = 0;

  UiScene() {
    // The size is fixed before anything is built, so that layout and the press position below
    // refer to the same 1920 by 1080 screen.
    Screen::width = 1920;
    Screen::height = 1080;
    GameObject* canvas = CreateUiObject("Hud");
    canvas->AddComponent<Canvas>();
    // HUD: a column of 20 action buttons (button + label), with a vertical layout.
    GameObject* column = Element("Actions", canvas, {1, 0.5f}, {-20, 0}, {260, 1000});
    // Twenty buttons of 40 with 19 gaps of 8 need 952, which fits the column's height of 1000.
    column->AddComponent<VerticalLayoutGroup>()->spacing = 8;
    for (int i = 0; i < 20; ++i) {
      GameObject* b = Element("Action", column, {0, 1}, {0, 0}, {260, 40});
      b->AddComponent<Image>();
      // Every third button from 0 on is disabled, 7 of the 20, so both states are drawn.
      b->AddComponent<Button>()->interactable = i % 3 != 0;
      Label(b, "Action <color=#FFCC00>" + std::to_string(i) + "</color>", 28);
    }
    // Catalogue: a scroll view over a grid of 92 cards, each an image, a name, a price and an
    // add button with its label.
    GameObject* view = Element("Catalogue", canvas, {0, 0.5f}, {40, 0}, {1300, 900});
    view->AddComponent<Image>()->color = {0.1f, 0.1f, 0.1f, 0.8f};
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = CreateUiObject("Content", view->transform());
    auto* crt = content->GetComponent<RectTransform>();
    // Anchored along the view's top edge with a zero sizeDelta, the content is as wide as the
    // view. The pivot on that edge makes it grow downwards when the fitter sets its height.
    crt->anchorMin = {0, 1};
    crt->anchorMax = {1, 1};
    crt->pivot = {0.5f, 1};
    crt->sizeDelta = {0, 0};
    auto* grid = content->AddComponent<GridLayoutGroup>();
    // Four cells and three gaps take 1260 of the 1300 width, so 92 cards make 23 rows, 4580 high
    // against a view of 900.
    grid->cellSize = {300, 180};
    grid->spacing = {20, 20};
    content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    scroll->content = crt;
    for (int i = 0; i < 92; ++i) {
      GameObject* card = Element("Card", content, {0, 1}, {0, 0}, {300, 180});
      card->AddComponent<Image>()->sprite = "icon_" + std::to_string(i);
      GameObject* name = Element("Name", card, {0, 1}, {10, -10}, {280, 40});
      name->AddComponent<Text>()->text = "Product " + std::to_string(i);
      GameObject* price = Element("Price", card, {0, 1}, {10, -60}, {280, 40});
      price->AddComponent<Text>()->text = "$<color=green>" + std::to_string(i) + ".50</color>";
      GameObject* add = Element("Add", card, {0, 0}, {10, 10}, {280, 50});
      add->AddComponent<Image>();
      add->AddComponent<Button>();
      Label(add, "Add", 28);
    }
    // Adds up to 504: canvas, column, view and content, 40 objects for the actions and 5 for each
    // of the 92 cards.
    scene->ForEachObject([&](GameObject* g) { elements += g->GetComponent<RectTransform>() ? 1 : 0; });
    // Half way down, cards lie outside the view both above and below it. This comes last, once the
    // content has its cards.
    scroll->SetVerticalNormalizedPosition(0.5f);
  }
};

void BM_UiRebuild500(benchmark::State& state) {
  UiScene s;
  for (auto _ : state) {
    s.ui->Rebuild();
    // Uses the result, so the compiler can't drop the work as dead.
    benchmark::DoNotOptimize(s.ui->drawLists().data());
  }
  // Counted after the timed loop, from the lists the last Rebuild left; the scene doesn't change
  // between iterations.
  std::size_t commands = 0;
  for (auto& l : s.ui->drawLists()) commands += l.commands.size();
  state.counters["elements"] = s.elements;
  state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_UiRebuild500)->Unit(benchmark::kMicrosecond);

void BM_UiLayoutOnly500(benchmark::State& state) {
  UiScene s;
  for (auto _ : state) s.ui->Layout();
  state.counters["elements"] = s.elements;
}
BENCHMARK(BM_UiLayoutOnly500)->Unit(benchmark::kMicrosecond);

void BM_UiPress500(benchmark::State& state) {
  UiScene s;
  int clicks = 0;
  // Every button counts, the 20 actions and the 92 Add buttons, so the average reported below
  // shows whether each press reached a button: 1 means one click per press.
  for (Button* b : s.scene->FindObjectsOfType<Button>()) b->onClick.AddListener([&] { ++clicks; });
  // The second action button (the first one is disabled).
  for (auto _ : state) s.ui->Press({1770, 100});
  state.counters["clicks"] = benchmark::Counter(clicks, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UiPress500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

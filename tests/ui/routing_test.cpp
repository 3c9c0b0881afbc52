// Where presses go: topmost raycast target, canvases by sort order, masks, inactive objects,
// non-interactable controls, groups; and when a press counts as a click.
#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;
using uitest::NameOf;

namespace {

class RoutingTest : public uitest::UiTest {};

TEST_F(RoutingTest, PressReachesTopmostLiveTarget) {
  // Created first but sorted above the main canvas.
  GameObject* overlay = MakeCanvas("Overlay", 5);
  MakeButton("OverlayButton", overlay, {1500, 0}, {200, 200});
  GameObject* c = MakeCanvas("Main");
  MakeButton("Beneath", c, {1500, 0}, {200, 200});

  MakeButton("Back", c, {0, 0}, {400, 400});
  Button* front = MakeButton("Front", c, {100, 100}, {200, 200});
  Panel("Icon", front->gameObject(), {10, 10}, {50, 50});  // a child graphic bubbles up to its button
  GameObject* label = Box("Label", c, {300, 300}, {80, 80});
  label->AddComponent<Text>()->text = "labels let presses through";

  MakeButton("Hidden", c, {500, 0}, {200, 200})->gameObject()->SetActive(false);

  MakeButton("UnderDisabled", c, {800, 0}, {200, 200});
  MakeButton("Disabled", c, {800, 0}, {200, 200})->interactable = false;

  MakeButton("UnderGhost", c, {1100, 0}, {200, 200});
  GameObject* ghost = Box("Ghost", c, {1100, 0}, {200, 200});
  ghost->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  MakeButton("GhostButton", ghost, {0, 0}, {200, 200});

  GameObject* locked = Box("Locked", c, {0, 500}, {200, 200});
  locked->AddComponent<CanvasGroup>()->interactable = false;
  MakeButton("LockedButton", locked, {0, 0}, {200, 200});

  // A list whose second row lies below the visible window.
  GameObject* view = Box("List", c, {500, 500}, {300, 100});
  view->AddComponent<Image>();
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* content = Box("Content", view, {0, 0}, {300, 200});
  scroll->content = RT(content);
  MakeButton("Row0", content, {0, 0}, {300, 100});
  MakeButton("Row1", content, {0, 100}, {300, 100});

  MakeButton("Offscreen", c, {1900, 1000}, {200, 200});
  GameObject* off = MakeCanvas("Switched off", 9);
  MakeButton("OffCanvasButton", off, {1900, 1000}, {100, 100});
  off->GetComponent<Canvas>()->SetEnabled(false);

  struct Case {
    const char* what;
    glm::vec2 at;
    const char* hit;    // object the press lands on; nullptr: nothing
    const char* click;  // button clicked; nullptr: none
  };
  const Case cases[] = {
      {"later sibling on top", {250, 250}, "Front", "Front"},
      {"child graphic bubbles to its button", {120, 120}, "Icon", "Front"},
      {"earlier sibling where uncovered", {20, 20}, "Back", "Back"},
      {"non-target label passes through", {320, 320}, "Back", "Back"},
      {"inactive button is not there", {600, 100}, nullptr, nullptr},
      {"disabled button swallows the press", {900, 100}, "Disabled", nullptr},
      {"group that lets rays through", {1200, 100}, "UnderGhost", "UnderGhost"},
      {"non-interactable group", {100, 600}, "LockedButton", nullptr},
      {"higher sort order wins", {1600, 100}, "OverlayButton", "OverlayButton"},
      {"visible list row", {600, 550}, "Row0", "Row0"},
      {"row clipped away falls to what is behind", {600, 650}, nullptr, nullptr},
      {"part of a button that is on screen", {1910, 1070}, "Offscreen", "Offscreen"},
      {"edge is half-open", {400, 20}, nullptr, nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    clicks.clear();
    const UiHit hit = ui->Press(k.at);
    EXPECT_EQ(NameOf(hit.object), k.hit ? k.hit : "(none)");
    EXPECT_EQ(hit.ui, k.hit != nullptr);
    EXPECT_EQ(clicks, k.click ? std::vector<std::string>{k.click} : std::vector<std::string>{});
  }
  EXPECT_EQ(ui->pointersDown(), 0);
}

TEST_F(RoutingTest, ClickNeedsReleaseOverThePressedReceiver) {
  GameObject* c = MakeCanvas("Main");
  Button* a = MakeButton("A", c, {0, 0}, {200, 200});
  MakeButton("B", c, {300, 0}, {200, 200});
  auto* trig = a->gameObject()->AddComponent<EventTrigger>();
  std::vector<std::string> events;
  trig->AddListener(EventTriggerType::PointerDown, [&](PointerEventData&) { events.push_back("down"); });
  trig->AddListener(EventTriggerType::PointerUp, [&](PointerEventData&) { events.push_back("up"); });

  // Released over another button: neither clicks, but the pressed one hears the release.
  ui->PointerDown(1, {100, 100});
  ui->PointerUp(1, {400, 100});
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));

  // Wandering off and back before releasing still clicks (no drag receiver took over).
  ui->PointerDown(1, {100, 100});
  ui->PointerMove(1, {400, 100});
  ui->PointerUp(1, {150, 150});
  EXPECT_EQ(clicks, std::vector<std::string>{"A"});

  // Triggers keep firing on a non-interactable button; the button itself does not click.
  clicks.clear();
  events.clear();
  a->interactable = false;
  ui->Press({100, 100});
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));

  // Two fingers hold two buttons at once, released in the other order.
  a->interactable = true;
  ui->PointerDown(1, {100, 100});
  ui->PointerDown(2, {400, 100});
  EXPECT_TRUE(a->IsPressed());
  ui->PointerUp(2, {400, 100});
  ui->PointerUp(1, {100, 100});
  EXPECT_EQ(clicks, (std::vector<std::string>{"B", "A"}));
  EXPECT_FALSE(a->IsPressed());

  // A button hidden while held gets no click and does not come back pressed.
  clicks.clear();
  ui->PointerDown(1, {100, 100});
  a->gameObject()->SetActive(false);
  ui->PointerUp(1, {100, 100});
  a->gameObject()->SetActive(true);
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(a->IsPressed());
}

TEST_F(RoutingTest, DraggingAListScrollsInsteadOfClicking) {
  GameObject* c = MakeCanvas("Main");
  GameObject* view = Box("List", c, {0, 0}, {300, 200});
  view->AddComponent<Image>();
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* content = Box("Content", view, {0, 0}, {300, 1000});
  scroll->content = RT(content);
  for (int i = 0; i < 10; ++i) MakeButton("Row" + std::to_string(i), content, {0, 100.f * i}, {300, 100});
  ui->Rebuild();
  EXPECT_FLOAT_EQ(scroll->scrollRange().y, 800.f);

  // Small jitter stays a tap.
  ui->PointerDown(1, {150, 50});
  ui->PointerMove(1, {150, 45});
  ui->PointerUp(1, {150, 45});
  EXPECT_EQ(clicks, std::vector<std::string>{"Row0"});
  EXPECT_FLOAT_EQ(scroll->scrollOffset().y, 0.f);

  // Past the threshold the list takes the pointer: content follows, no click.
  clicks.clear();
  ui->PointerDown(1, {150, 150});
  ui->PointerMove(1, {150, 130});
  ui->PointerMove(1, {150, 30});
  ui->PointerUp(1, {150, 30});
  EXPECT_TRUE(clicks.empty());
  EXPECT_FLOAT_EQ(scroll->scrollOffset().y, 100.f);  // moved 100 px from where the drag began
  ui->Press({150, 50});
  EXPECT_EQ(clicks, std::vector<std::string>{"Row1"});

  // The wheel scrolls and stops at the ends.
  ui->Scroll({150, 100}, {0, -20});
  EXPECT_FLOAT_EQ(scroll->scrollOffset().y, 800.f);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.f);
  scroll->SetVerticalNormalizedPosition(0.5f);
  ui->Rebuild();
  EXPECT_FLOAT_EQ(RT(content)->screenRect().min.y, -400.f);
  clicks.clear();
  ui->Press({150, 50});
  EXPECT_EQ(clicks, std::vector<std::string>{"Row4"});
}

}  // namespace

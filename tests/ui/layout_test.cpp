// Positions: the anchor model on a scaled canvas, transform offsets and scales, layout groups,
// grids and content that sizes itself.
#include "UiFixture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

class LayoutTest : public uitest::UiTest {
 protected:
  // `expected` is x, y, width, height in window pixels; the trace names the element and the index
  // tells which of the four is off.
  void ExpectBox(GameObject* g, glm::vec4 expected) {
    SCOPED_TRACE(g->name);
    const glm::vec4 got = PixelBox(g);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], expected[i], 0.01f) << "component " << i;
  }
};

TEST_F(LayoutTest, AnchorsOnAScaledCanvas) {
  Screen::width = 1280;  // two thirds of the reference resolution
  Screen::height = 720;
  GameObject* c = MakeCanvas("Main");
  // 1280/1920 and 720/1080 are both 2/3, so the scale is the same however width and height are
  // blended. The boxes below are written in reference units and multiplied by k.
  const float k = 2.f / 3.f;

  GameObject* stretch = engine::CreateUiObject("Stretch", c->transform());
  // The first pair is left and bottom, the second right and top: 1920 - 10 - 30 = 1880 wide, 1080
  // - 20 - 40 = 1020 high, with the top edge at 40.
  RT(stretch)->Stretch({10, 20}, {30, 40});
  GameObject* corner = engine::CreateUiObject("TopRight", c->transform());
  RT(corner)->Place({1, 1}, {-50, -50}, {200, 100});
  GameObject* inCorner = engine::CreateUiObject("InCorner", corner->transform());
  // Measured up from the parent's bottom-left: the parent spans y 50 to 150, so the child's bottom
  // is at 140 and its top at 120.
  RT(inCorner)->Place({0, 0}, {10, 10}, {20, 20});
  GameObject* centre = engine::CreateUiObject("Centre", c->transform());
  RT(centre)->sizeDelta = {100, 100};
  GameObject* band = engine::CreateUiObject("BottomBand", c->transform());
  // With anchors apart, sizeDelta is added to the span between them: 0.25 to 0.75 of 1920 is 960,
  // less 100 gives 860, centred on 960 so the left edge is 530.
  RT(band)->anchorMin = {0.25f, 0};
  RT(band)->anchorMax = {0.75f, 0};
  RT(band)->pivot = {0.5f, 0};
  RT(band)->sizeDelta = {-100, 80};
  // A tweened element: its transform moves it and scales it about its pivot, children included.
  GameObject* popped = engine::CreateUiObject("Popped", c->transform());
  RT(popped)->sizeDelta = {100, 100};
  popped->transform()->SetLocalScale({2, 2, 1});
  // The offset is y-up from the canvas centre (960, 540), putting the pivot at (1060, 570).
  // Doubled to 200 about that pivot, the box starts at (960, 470).
  popped->transform()->SetLocalPosition({100, -30, 0});
  GameObject* poppedChild = engine::CreateUiObject("PoppedChild", popped->transform());
  RT(poppedChild)->Place({0, 1}, {0, 0}, {10, 10});
  ui->Rebuild();

  ExpectBox(stretch, glm::vec4(10, 40, 1880, 1020) * k);
  ExpectBox(corner, glm::vec4(1670, 50, 200, 100) * k);
  ExpectBox(inCorner, glm::vec4(1680, 120, 20, 20) * k);
  ExpectBox(centre, glm::vec4(910, 490, 100, 100) * k);
  ExpectBox(band, glm::vec4(530, 1000, 860, 80) * k);
  ExpectBox(popped, glm::vec4(960, 470, 200, 200) * k);
  ExpectBox(poppedChild, glm::vec4(960, 470, 20, 20) * k);
  EXPECT_FLOAT_EQ(RT(popped)->pixelsPerUnit().x, 2 * k);

  // Other window shapes blend width and height; matching height keeps the canvas 1080 high.
  EXPECT_NEAR(Canvas::ScaleFor({2400, 1080}, {1920, 1080}, 0.5f), std::sqrt(1.25f), 1e-5);
  // The blend of 0.5 above takes the width ratio 1.25 and the height ratio 1 to sqrt(1.25 * 1); a
  // match of 1 uses the height ratio alone.
  EXPECT_FLOAT_EQ(Canvas::ScaleFor({2400, 1080}, {1920, 1080}, 1.f), 1.f);
  // A window with no width falls back to a scale of 1 instead of collapsing the canvas to 0.
  EXPECT_FLOAT_EQ(Canvas::ScaleFor({0, 1080}, {1920, 1080}, 0.5f), 1.f);
}

TEST_F(LayoutTest, LinearGroupsPlaceActiveChildren) {
  GameObject* c = MakeCanvas("Main");
  GameObject* column = Box("Column", c, {0, 0}, {400, 600});
  auto* v = column->AddComponent<VerticalLayoutGroup>();
  v->padding = {10, 20, 30, 40};  // left, right, top, bottom
  v->spacing = 5;
  v->childAlignment = TextAnchor::UpperCenter;
  GameObject* a = Box("A", column, {0, 0}, {100, 50});
  // Inactive, so it takes neither height nor spacing: B starts at 30 + 50 + 5 = 85.
  Box("Off", column, {0, 0}, {100, 999})->SetActive(false);
  GameObject* b = Box("B", column, {0, 0}, {200, 60});
  GameObject* free = Box("Free", column, {333, 444}, {10, 10});
  free->AddComponent<LayoutElement>()->ignoreLayout = true;
  GameObject* d = Box("D", column, {0, 0}, {150, 70});
  // The preferred height wins over the 70 the box was built with.
  d->AddComponent<LayoutElement>()->preferredHeight = 20;

  GameObject* row = Box("Row", c, {500, 0}, {300, 100});
  auto* h = row->AddComponent<HorizontalLayoutGroup>();
  h->childControlWidth = h->childForceExpandWidth = true;
  h->childAlignment = TextAnchor::MiddleCenter;
  GameObject* r1 = Box("R1", row, {0, 0}, {50, 40});
  GameObject* r2 = Box("R2", row, {0, 0}, {50, 40});
  GameObject* r3 = Box("R3", row, {0, 0}, {50, 40});
  r3->AddComponent<LayoutElement>()->flexibleWidth = 2;
  ui->Rebuild();

  // Padding leaves 400 - 10 - 20 = 370 across, so A is centred at 10 + (370 - 100) / 2 = 145.
  ExpectBox(a, {10 + 135, 30, 100, 50});
  ExpectBox(b, {10 + 85, 85, 200, 60});
  ExpectBox(free, {333, 444, 10, 10});
  ExpectBox(d, {10 + 110, 150, 150, 20});
  // 150 spare shared 1:1:2.
  ExpectBox(r1, {500, 30, 87.5f, 40});
  // Three widths of 50 leave 150 of the row's 300, so R1 and R2 gain 37.5 each and R3 gains 75.
  ExpectBox(r2, {587.5f, 30, 87.5f, 40});
  ExpectBox(r3, {675, 30, 125, 40});

  // Children follow when the group changes: switching one on, stretching all across.
  GameObject* off = column->transform()->GetChild(1)->gameObject();
  off->SetActive(true);
  RT(off)->sizeDelta = {1, 10};
  v->childControlWidth = v->childForceExpandWidth = true;
  ui->Rebuild();
  // "Off" now adds its height of 10 and one more spacing, moving B from 85 to 100; the width is
  // the full 370 inside the padding.
  ExpectBox(b, {10, 100, 370, 60});
}

TEST_F(LayoutTest, GridsAndContentThatSizesItself) {
  GameObject* c = MakeCanvas("Main");
  GameObject* g = Box("Grid", c, {0, 0}, {700, 400});
  auto* grid = g->AddComponent<GridLayoutGroup>();
  grid->cellSize = {200, 100};
  grid->spacing = {10, 10};
  grid->childAlignment = TextAnchor::UpperCenter;
  std::vector<GameObject*> cells;
  for (int i = 0; i < 7; ++i) cells.push_back(Box("Cell" + std::to_string(i), g, {0, 0}, {1, 1}));
  ui->Rebuild();
  // Three columns fit; the block of three is centred.
  ExpectBox(cells[0], {40, 0, 200, 100});
  // Three columns take 3 * 200 + 2 * 10 = 620 of 700, and a fourth would need 830. Half of the
  // spare 80 is the left margin, so column 1 starts at 40 + 210.
  ExpectBox(cells[4], {250, 110, 200, 100});
  ExpectBox(cells[6], {40, 220, 200, 100});

  grid->constraint = GridConstraint::FixedColumnCount;
  grid->constraintCount = 2;
  grid->startCorner = GridCorner::UpperRight;
  grid->childAlignment = TextAnchor::UpperLeft;
  ui->Rebuild();
  // The two-column block is 410 wide and sits at the left, but filling starts from its right
  // column, at x 210.
  ExpectBox(cells[0], {210, 0, 200, 100});
  ExpectBox(cells[1], {0, 0, 200, 100});
  ExpectBox(cells[6], {210, 330, 200, 100});

  // A catalogue: a scroll view whose grid content grows with its items.
  GameObject* view = Box("View", c, {1000, 0}, {640, 300});
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* content = engine::CreateUiObject("Content", view->transform());
  // Anchored along the view's top edge with a top pivot, so the width follows the view and added
  // height grows downwards.
  RT(content)->anchorMin = {0, 1};
  RT(content)->anchorMax = {1, 1};
  RT(content)->pivot = {0.5f, 1};
  RT(content)->sizeDelta = {0, 0};
  auto* cg = content->AddComponent<GridLayoutGroup>();
  cg->cellSize = {200, 150};
  cg->spacing = {20, 20};
  content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  scroll->content = RT(content);
  for (int i = 0; i < 8; ++i) Box("Item" + std::to_string(i), content, {0, 0}, {1, 1});
  ui->Rebuild();
  // Three columns fill 640 exactly (3 * 200 + 2 * 20), so eight items make three rows: 3 * 150 + 2
  // * 20 = 490, which is 190 more than the view shows.
  ExpectBox(content, {1000, 0, 640, 490});
  EXPECT_FLOAT_EQ(scroll->scrollRange().y, 190.f);
  scroll->SetVerticalNormalizedPosition(0.f);
  Box("Item8", content, {0, 0}, {1, 1});
  // The ninth item only fills the third row; this tenth one opens the fourth, making 4 * 150 + 3 *
  // 20 = 660.
  Box("Item9", content, {0, 0}, {1, 1});
  ui->Rebuild();
  // Four rows now; the bottom end stays in view.
  ExpectBox(content, {1000, 300 - 660, 640, 660});
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.f);
}

// Easily predicted sizes: 10 per character wide and one font size high, whatever the third
// argument.
struct FixedMetrics : UiTextMetrics {
  glm::vec2 Measure(const std::string& s, float fontSize, float) override {
    return {10.f * static_cast<float>(s.size()), fontSize};
  }
};

TEST_F(LayoutTest, TextSizesComeFromThePainterWhenInstalled) {
  GameObject* c = MakeCanvas("Main");
  GameObject* t = Box("Label", c, {0, 0}, {1, 1});
  auto* text = t->AddComponent<Text>();
  text->text = "<color=red>abcd</color>";
  text->fontSize = 20;
  auto* fit = t->AddComponent<ContentSizeFitter>();
  fit->horizontalFit = fit->verticalFit = FitMode::PreferredSize;
  ui->Rebuild();
  // Only the four visible characters count, at 0.55 of the font size each: 44 wide. The tags are
  // left out of the measurement.
  EXPECT_NEAR(PixelBox(t).z, 4 * 0.55f * 20, 1e-3);  // the headless estimate
  FixedMetrics metrics;
  UiSystem::SetTextMetrics(&metrics);
  ui->Rebuild();
  // The installed pointer is static and `metrics` is a local, so it is removed before the test can
  // end. The box read below keeps the size from the last layout.
  UiSystem::SetTextMetrics(nullptr);
  EXPECT_EQ(PixelBox(t), glm::vec4(0, 0, 40, 20));
}

// A canvas under a live one is part of it; once no live canvas is above it, it is drawn on its own.
TEST_F(LayoutTest, ACanvasUnderALiveCanvasIsPartOfIt) {
  GameObject* outer = MakeCanvas("Outer", 1);
  GameObject* plain = Box("Plain", outer, {0, 0}, {400, 400});
  // An ordinary element stands between the two canvases, so the search for a live canvas above has
  // to look past the direct parent.
  GameObject* inner = engine::CreateUiObject("Inner", plain->transform());
  inner->AddComponent<Canvas>()->sortOrder = 5;
  Panel("Dot", inner, {10, 10}, {20, 20});
  GameObject* other = MakeCanvas("Other", 2);
  auto roots = [&] {
    ui->Rebuild();
    std::vector<int> orders;
    // Leaves out the last list, which belongs to the toasts; writing i + 1 avoids wrapping below
    // zero if there are no lists.
    for (std::size_t i = 0; i + 1 < ui->drawLists().size(); ++i) orders.push_back(ui->drawLists()[i].sortOrder);
    return orders;
  };
  EXPECT_EQ(roots(), (std::vector<int>{1, 2}));
  outer->GetComponent<Canvas>()->SetEnabled(false);
  // With the outer canvas off, the inner one is drawn under its own order, 5, which had no effect
  // while it was nested.
  EXPECT_EQ(roots(), (std::vector<int>{2, 5}));
  outer->GetComponent<Canvas>()->SetEnabled(true);
  inner->transform()->SetParent(other->transform());
  EXPECT_EQ(roots(), (std::vector<int>{1, 2}));
  // Only the component goes; the object stays as the inner canvas's parent, yet no longer counts
  // as a canvas above it.
  Destroy(other->GetComponent<Canvas>());  // going: no longer holds the inner one
  EXPECT_EQ(roots(), (std::vector<int>{1, 5}));
}

TEST_F(LayoutTest, UnpaintedFramesLayOutWithoutDrawing) {
  GameObject* c = MakeCanvas("Main");
  Image* panel = Panel("Panel", c, {100, 50}, {200, 80});
  Frames(1);
  ASSERT_EQ(ui->drawLists().size(), 2u);  // the canvas and the toasts
  const std::size_t drawn = ui->drawLists()[0].commands.size();
  ASSERT_GT(drawn, 0u);

  ui->SetPainted(false);
  Box("Later", c, {0, 0}, {10, 10})->AddComponent<Image>();
  // The canvas is unscaled here, so 100 units move the panel 100 pixels, from x 100 to 200.
  panel->transform()->SetLocalPosition(panel->transform()->localPosition() + glm::vec3(100, 0, 0));
  Frames(1);
  ExpectBox(panel->gameObject(), {200, 50, 200, 80});    // still laid out, so taps still land
  EXPECT_EQ(ui->drawLists()[0].commands.size(), drawn);  // but nothing was drawn
  ui->SetPainted(true);
  Frames(1);
  // The image added while painting was off shows up now, as the one extra command.
  EXPECT_EQ(ui->drawLists()[0].commands.size(), drawn + 1);
}

TEST_F(LayoutTest, ASafeAreaCanvasFitsItsReferenceIntoTheWindowLessTheHeldEdges) {
  // A 90-pixel banner along the bottom of a 1920x1080 window, then one 60 high along the top.
  GameObject* c = MakeCanvas("Main");
  Canvas* canvas = c->GetComponent<Canvas>();
  canvas->safeArea = true;
  canvas->matchWidthOrHeight = 1.f;
  GameObject* bottomRight = engine::CreateUiObject("BottomRight", c->transform());
  RT(bottomRight)->Place({1, 0}, {-20, 20}, {200, 100});
  GameObject* fill = engine::CreateUiObject("Fill", c->transform());
  RT(fill)->Stretch();
  GameObject* centre = engine::CreateUiObject("Centre", fill->transform());
  RT(centre)->Place({0.5f, 0.5f}, {0, 0}, {20, 20});
  centre->GetComponent<RectTransform>()->ignoreSafeArea = true;
  GameObject* plain = MakeCanvas("Plain");
  GameObject* low = engine::CreateUiObject("Low", plain->transform());
  RT(low)->Place({1, 0}, {-20, 20}, {200, 100});

  // The reference height fills what the held edges leave, so units shrink by that share.
  for (const UiInsets insets : {UiInsets{}, UiInsets{0, 0, 0, 90}, UiInsets{0, 60, 0, 0}}) {
    SCOPED_TRACE(insets.top + insets.bottom);
    const float top = insets.top, k = (1080 - insets.top - insets.bottom) / 1080;
    ui->SetSafeAreaInsets(insets);
    ui->Rebuild();
    ExpectBox(fill, {0, top, 1920, 1080 * k});
    ExpectBox(bottomRight, {1920 - 220 * k, top + 960 * k, 200 * k, 100 * k});
    ExpectBox(centre, {960 - 10 * k, 540 - 10 * k, 20 * k, 20 * k});  // the whole window's centre
    ExpectBox(low, {1700, 960, 200, 100});                            // no safe area: as it was
  }
  // Edges that leave nothing between them never turn the area over.
  ui->SetSafeAreaInsets({0, 700, 0, 700});
  EXPECT_GE(ui->SafeAreaRect().height(), 1.f);
  ui->Rebuild();
  EXPECT_TRUE(std::isfinite(PixelBox(bottomRight).x));
}

}  // namespace

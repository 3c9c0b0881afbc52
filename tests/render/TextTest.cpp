#include <gtest/gtest.h>

#include <imgui.h>

#include "engine/render/FontLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiPainter.h"

using namespace engine;

TEST(TextMetrics, MeasuresLinesAndWrapsLikeThePainter) {
  UiTextMetrics& m = DefaultTextMetrics();
  ASSERT_FALSE(FontLibrary::Instance().usingFallbackFont()) << "DejaVu Sans not found";
  const std::string text = "Fresh milk from the farm down the road";
  const glm::vec2 one = m.Measure(text, 24, 0);
  EXPECT_NEAR(one.y, 24.f, 1e-4f);
  EXPECT_GT(one.x, 300.f);
  // The measured width is wide enough: laying out at exactly that width keeps one line.
  EXPECT_NEAR(m.Measure(text, 24, one.x).y, 24.f, 1e-4f);
  const glm::vec2 wrapped = m.Measure(text, 24, one.x * 0.4f);
  EXPECT_GE(wrapped.y, 72.f);
  EXPECT_LE(wrapped.x, one.x * 0.4f + FontLibrary::kWrapTolerance);
  // Sizes between baked ones scale smoothly.
  EXPECT_NEAR(m.Measure(text, 48, 0).x / one.x, 2.f, 0.05f);
  EXPECT_NEAR(m.Measure("a\nb\n", 20, 0).y, 60.f, 1e-4f);
  EXPECT_EQ(m.Measure("", 20, 0), glm::vec2(0, 20));
  EXPECT_EQ(m.Measure("abc", 0, 0), glm::vec2(0, 0));
  // A word longer than the width breaks inside the word instead of looping or overflowing.
  const glm::vec2 longWord = m.Measure("Supercalifragilistic", 24, 40);
  EXPECT_GT(longWord.y, 48.f);
  EXPECT_LE(longWord.x, 40.f + 24.f);
  EXPECT_GT(m.MeasureStyled(text, 24, 0, true).x, one.x);
  EXPECT_EQ(m.MeasureStyled(text, 24, 0, false), one);
}

// Lists from the UI can be malformed (a pop without a push, a push never popped, nonsense sizes,
// unknown sprites): painting them must not fail and must keep the canvas clip in place.
TEST(UiPainter, MalformedListsPaintSafely) {
  FontLibrary& fonts = FontLibrary::Instance();
  UiPainter painter(fonts, [](const std::string&) { return SpriteTexture{}; });
  ImDrawList dl(fonts.drawListData());
  UiDrawList l;
  auto add = [&](UiCommandType t, glm::vec2 a, glm::vec2 b) {
    UiCommand c;
    c.type = t;
    c.min = a;
    c.max = b;
    c.runs = {{"text", {0, 0, 0, 1}}};
    l.commands.push_back(c);
    return &l.commands.back();
  };
  add(UiCommandType::PopClip, {}, {});
  add(UiCommandType::PopClip, {}, {});
  add(UiCommandType::Rect, {10, 10}, {5, 5});  // inverted
  add(UiCommandType::Text, {0, 0}, {100, 20})->fontSize = -3;
  add(UiCommandType::Image, {0, 0}, {50, 50})->sprite = "missing";
  UiCommand* radial = add(UiCommandType::Image, {0, 0}, {50, 80});
  radial->fill = UiFillMethod::Radial360;
  radial->fillAmount = 0.62f;
  radial->fillOrigin = 7;
  add(UiCommandType::PushClip, {0, 0}, {10, 10});
  add(UiCommandType::PushClip, {20, 20}, {30, 30});  // disjoint: everything inside is culled
  add(UiCommandType::Rect, {0, 0}, {100, 100});
  painter.Paint(l, dl, UiPainter::Options{{0, 0}, {640, 480}, true});
  EXPECT_EQ(painter.commandsCulled(), 1);
  EXPECT_EQ(dl._ClipRectStack.Size, 1);  // only the canvas clip is left
  EXPECT_EQ(dl._ClipRectStack[0].z, 640.f);
  EXPECT_GT(dl.VtxBuffer.Size, 0);
}

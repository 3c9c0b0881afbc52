#include <gtest/gtest.h>

#include <imgui.h>

#include <cfloat>
#include <cstring>
#include <vector>

#include "engine/render/FontFiles.h"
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

// Measuring reads the glyphs' metrics before the atlas is baked (headless runs never bake it): they
// must be what the baked atlas gives, glyph for glyph, or headless layout would differ from a
// window's.
TEST(TextMetrics, MetricsBeforeBakingEqualTheBakedOnes) {
  std::vector<unsigned char> regular = ReadFontFile("DejaVuSans.ttf"), bold = ReadFontFile("DejaVuSans-Bold.ttf");
  ASSERT_FALSE(regular.empty() || bold.empty()) << "DejaVu Sans not found";
  const ImWchar ranges[] = {0x0020, 0x017F, 0x2010, 0x205E, 0x20A0, 0x20BF, 0x2605, 0x2606, 0x2713, 0x2718, 0};
  struct Case {
    std::vector<unsigned char>* data;
    float size;
    int oversample;
    bool snap;
  };
  const Case cases[] = {{&regular, 14, 2, false}, {&regular, 15, 1, false}, {&regular, 28, 2, false},
                        {&regular, 80, 1, false}, {&bold, 20, 2, false},    {&bold, 56, 1, false},
                        {&bold, 17.5f, 1, true}};
  ImFontAtlas atlas;
  std::vector<ImFont*> fonts;
  for (const Case& c : cases) {
    ImFontConfig cfg;
    cfg.FontDataOwnedByAtlas = false;
    cfg.OversampleH = c.oversample;
    cfg.PixelSnapH = c.snap;
    fonts.push_back(atlas.AddFontFromMemoryTTF(c.data->data(), int(c.data->size()), c.size, &cfg, ranges));
  }
  ASSERT_TRUE(BuildFontMetrics(atlas));
  EXPECT_EQ(atlas.TexPixelsAlpha8, nullptr);  // nothing rasterised
  struct Metrics {
    float size, ascent, descent, fallback;
    std::vector<float> advances;
    std::vector<ImWchar> codepoints;
  };
  auto read = [&] {
    std::vector<Metrics> out;
    for (ImFont* f : fonts) {
      Metrics m{f->FontSize, f->Ascent, f->Descent, f->FallbackAdvanceX, {}, {}};
      m.advances.assign(f->IndexAdvanceX.begin(), f->IndexAdvanceX.end());
      for (const ImFontGlyph& g : f->Glyphs) m.codepoints.push_back(static_cast<ImWchar>(g.Codepoint));
      out.push_back(std::move(m));
    }
    return out;
  };
  const std::vector<Metrics> before = read();
  const float widthBefore = fonts[2]->CalcTextSizeA(28, FLT_MAX, 0, "Fresh milk, 2.50 \xe2\x82\xac\t!").x;
  ASSERT_TRUE(atlas.Build());
  const std::vector<Metrics> after = read();
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "font " << i << " at " << cases[i].size << " px");
    EXPECT_EQ(before[i].size, after[i].size);
    EXPECT_EQ(before[i].ascent, after[i].ascent);
    EXPECT_EQ(before[i].descent, after[i].descent);
    EXPECT_EQ(before[i].fallback, after[i].fallback);
    EXPECT_EQ(before[i].codepoints, after[i].codepoints);
    ASSERT_EQ(before[i].advances.size(), after[i].advances.size());
    EXPECT_EQ(
        0, std::memcmp(before[i].advances.data(), after[i].advances.data(), before[i].advances.size() * sizeof(float)));
  }
  EXPECT_EQ(widthBefore, fonts[2]->CalcTextSizeA(28, FLT_MAX, 0, "Fresh milk, 2.50 \xe2\x82\xac\t!").x);
  EXPECT_NE(atlas.TexPixelsAlpha8, nullptr);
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

// Rich-text tags: colours by hex and by name, nesting, and malformed tags left as written.
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

using namespace engine;

namespace {

// One run of text in a single colour, as the parser should return it.
struct Expected {
  std::string text;
  glm::vec4 color;
};

TEST(RichText, ParsesColourRunsAndLeavesBadTagsAlone) {
  // Matches none of the colours named below, so a run that wrongly keeps or loses the base colour
  // shows up.
  const glm::vec4 base(0.1f, 0.2f, 0.3f, 1.f);
  // The name green means half-strength green, 128/255, as in CSS; full green is lime.
  const glm::vec4 red(1, 0, 0, 1), green(0, 128.f / 255, 0, 1), blue(0, 0, 1, 1), lime(0, 1, 0, 1);
  struct Case {
    const char* in;
    std::vector<Expected> runs;
  };
  // Runs split only where the colour changes, so bold, italic and size tags vanish and leave one
  // run. A rejected opening tag also leaves its closing tag unmatched, so both stay as text in the
  // same run.
  const Case cases[] = {
      {"plain", {{"plain", base}}},
      {"", {}},
      {"a <color=#FF0000>red</color> b", {{"a ", base}, {"red", red}, {" b", base}}},
      {"<color=green>ok</color>", {{"ok", green}}},
      {"<COLOR=Green>ok</Color>", {{"ok", green}}},
      {"<color=\"#0000ff\">q</color>", {{"q", blue}}},
      {"<color=#00FF0080>half</color>", {{"half", {0, 1, 0, 128.f / 255}}}},
      {"$<color=#00ff00>12.50</color>", {{"$", base}, {"12.50", lime}}},
      {"<color=red>r<color=blue>b</color>r</color>", {{"r", red}, {"b", blue}, {"r", red}}},
      {"<color=red>unclosed", {{"unclosed", red}}},
      {"<b>bold</b> <i>it</i> <size=40>big</size>", {{"bold it big", base}}},
      // Malformed, unknown or unmatched tags are text.
      {"<color=#12>x</color>", {{"<color=#12>x</color>", base}}},
      {"<color=mauve>x", {{"<color=mauve>x", base}}},
      {"<sparkle>x", {{"<sparkle>x", base}}},
      {"5 </color> 6 </b>", {{"5 </color> 6 </b>", base}}},
      {"a < b > c", {{"a < b > c", base}}},
      {"<<color=red>x</color>", {{"<", base}, {"x", red}}},
      {"<size=big>x</size>", {{"<size=big>x</size>", base}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.in);
    const auto runs = ParseRichText(k.in, base);
    // Fatal on purpose: the loop indexes both lists by the same i, and a differing count would
    // read past the end of the shorter expected list.
    ASSERT_EQ(runs.size(), k.runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, k.runs[i].text);
      // The tolerance absorbs rounding in channels worked out as a byte over 255, such as 128/255.
      for (int c = 0; c < 4; ++c) EXPECT_NEAR(runs[i].color[c], k.runs[i].color[c], 1e-6);
    }
  }
  // Stripping drops just the tags; the dollar sign and the spacing around them stay.
  EXPECT_EQ(StripRichText("Total: <color=#00FF00>$5.00</color>"), "Total: $5.00");
}

}  // namespace

/*
 * Pins down the text form of generated icons, the pictures drawn from it, and the registry that
 * serves sprites by name. A shape, colour and short label become one colon-separated name, which
 * parses back to a spec that can be drawn as a bitmap. Looking up such a name in the registry
 * gives an icon without registering it first. The registry is shared static state, so sprites one
 * test registers stay for the next until they are cleared.
 */
#include <gtest/gtest.h>

#include "engine/render/Icons.h"
#include "engine/render/Sprites.h"

using namespace engine;

// Names are saved in content and progress: their spelling must never drift.
TEST(Icons, NamesAreStableAndCanonical) {
  // Channels are rounded to the nearest byte: 0.5 * 255 = 127.5 becomes 128, written 80.
  EXPECT_EQ(IconName(IconShape::Circle, {1.f, 0.5f, 0.f, 1.f}, "AB"), "icon:circle:ff8000:AB");
  // Colons separate the fields, so the label loses them along with its spaces before being cut to
  // three characters: xyzw becomes xyz.
  EXPECT_EQ(IconName(IconShape::Star, {0.f, 0.f, 0.f, 1.f}, " x:y:z:w "), "icon:star:000000:xyz");
  // Channels are clamped first, so 2 gives ff and -1 gives 00. The label limit counts characters,
  // not bytes: this one is three characters but five bytes in UTF-8.
  EXPECT_EQ(IconName(IconShape::Hexagon, {2.f, -1.f, 0.2f, 1.f}, "Ünï"), "icon:hexagon:ff0033:Ünï");
  // Fixed outputs of the label hash (FNV-1a, not std::hash, so every build agrees).
  EXPECT_EQ(AutoIconName("Fresh Milk"), AutoIconName("Fresh Milk"));
  EXPECT_EQ(AutoIconName("Fresh Milk").substr(AutoIconName("Fresh Milk").rfind(':')), ":FM");
  EXPECT_EQ(AutoIconName("bread"), "icon:square:1e88e5:BR");
  EXPECT_EQ(AutoIconName(""), "icon:diamond:d81b60:");
  // Both labels start with the same two letters, so the difference has to come from the hashed
  // shape or colour.
  EXPECT_NE(AutoIconName("Apple"), AutoIconName("Apples"));
}

TEST(Icons, ParseAcceptsOnlyWellFormedNames) {
  for (IconShape s : {IconShape::Circle, IconShape::Square, IconShape::Rounded, IconShape::Diamond, IconShape::Hexagon,
                      IconShape::Triangle, IconShape::Star}) {
    const std::string name = IconName(s, {0.2f, 0.4f, 0.6f, 1}, "Q");
    auto icon = ParseIconName(name);
    ASSERT_TRUE(icon) << name;
    EXPECT_EQ(IconName(*icon), name);
  }
  // Labels that IconName would have cleaned up, such as four letters or a leading space, are
  // refused here rather than repaired.
  for (const char* bad : {"", "icon:", "icon:circle", "icon:circle:ff0000", "icon:blob:ff0000:A", "icon:circle:ff00:A",
                          "icon:circle:gg0000:A", "icon:circle:ff0000:ABCD", "icon:circle:ff0000: A",
                          "icon:circle:ff0000:A:B", "circle:ff0000:A"})
    EXPECT_FALSE(ParseIconName(bad)) << bad;
}

TEST(Icons, PictureShowsShapeColourAndInitials) {
  const IconSpec blank{IconShape::Circle, {200, 30, 40}, ""};
  const Bitmap plain = MakeIcon(blank, 64);
  ASSERT_EQ(plain.width, 64);
  EXPECT_EQ(plain.At(32, 32), glm::u8vec4(200, 30, 40, 255));
  EXPECT_EQ(plain.At(1, 1).a, 0);                      // outside the circle
  EXPECT_EQ(plain.At(32, 1).r, uint8_t(200 * 0.72f));  // the darker rim

  const Bitmap lettered = MakeIcon({IconShape::Square, {200, 30, 40}, "W"}, 64);
  int ink = 0;
  // The fill's green is only 30, so a value above 200 can only come from the letter.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ink += lettered.At(x, y).g > 200;  // white letter on red
  EXPECT_GT(ink, 64);
  // Light colours get dark letters.
  const Bitmap pale = MakeIcon({IconShape::Square, {250, 240, 200}, "W"}, 64);
  int dark = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) dark += pale.At(x, y).r < 80;
  EXPECT_GT(dark, 64);
}

TEST(Sprites, BuiltInIconAndRegisteredNames) {
  auto icon = Sprites::Find("icon:diamond:00ff00:OK");
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->image.width, 128);
  EXPECT_EQ(Sprites::Find("icon:diamond:00ff00:OK"), icon);  // made once
  for (const char* n : {"white", "circle", "ring", "rounded", "arrow", "marker", "check", "cross", "triangle"})
    EXPECT_TRUE(Sprites::Exists(n)) << n;
  EXPECT_FALSE(Sprites::Find("no such sprite"));
  auto first = Sprites::Register("logo", Bitmap(8, 8, {1, 2, 3, 255}));
  auto second = Sprites::Register("logo", Bitmap(4, 4, {9, 9, 9, 255}));
  EXPECT_NE(first->version, second->version);  // textures know to upload again
  EXPECT_EQ(Sprites::Find("logo")->image.width, 4);
}

// A sprite registered lazily is drawn once, when it is first found; a later registration of the
// name, lazy or not, replaces it, and a newer one has a newer version.
TEST(Sprites, ALazySpriteIsDrawnOnceWhenFirstFound) {
  Sprites::Clear();
  int drawn = 0;
  // The lambda holds a reference to the local counter, so it must not run after this test returns.
  Sprites::RegisterLazy("test/lazy", [&] {
    ++drawn;
    return Bitmap(2, 3, {1, 2, 3, 255});
  });
  EXPECT_TRUE(Sprites::Exists("test/lazy"));
  // Checked after Exists, which must answer without drawing the sprite.
  EXPECT_EQ(drawn, 0);
  auto first = Sprites::Find("test/lazy");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->image.width, 2);
  EXPECT_EQ(first->image.height, 3);
  EXPECT_EQ(Sprites::Find("test/lazy"), first);
  EXPECT_EQ(drawn, 1);

  Sprites::Register("test/lazy", Bitmap(4, 4, {0, 0, 0, 255}));
  Sprites::RegisterLazy("test/lazy", [] { return Bitmap(5, 5, {9, 9, 9, 255}); });
  auto again = Sprites::Find("test/lazy");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->image.width, 5);
  EXPECT_GT(again->version, first->version);
  Sprites::RegisterLazy("test/replaced", [] { return Bitmap(6, 6, {9, 9, 9, 255}); });
  Sprites::Register("test/replaced", Bitmap(7, 7, {0, 0, 0, 255}));
  EXPECT_EQ(Sprites::Find("test/replaced")->image.width, 7);
  Sprites::Clear();
  EXPECT_FALSE(Sprites::Exists("test/lazy"));
}

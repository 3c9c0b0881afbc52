// Renders small scenes offscreen (SDL_VIDEODRIVER=offscreen, Mesa) on both GL backends and checks
// facts of the picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprites.h"
#include "tests/render/DemoScene.h"

using demo::Shape;

using namespace engine;

namespace {

struct Rgb {
  int r, g, b;
};
Rgb Px(const Bitmap& img, glm::vec2 p) {
  const glm::u8vec4 c = img.At(int(p.x), int(p.y));
  return {c.r, c.g, c.b};
}
bool IsDark(Rgb c) { return c.r + c.g + c.b < 200; }

class RenderGui : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    WindowOptions o;
    o.width = 640;
    o.height = 360;
    o.gles = GetParam();
    o.vsync = false;
    o.highDpi = false;
    std::string error;
    window_ = Window::Open(o, &error);
    ASSERT_TRUE(window_) << error;
    ASSERT_EQ(window_->gles(), GetParam());
    renderer_ = CreateGlRenderer(*window_, &error);
    ASSERT_TRUE(renderer_) << error;
    RenderSettings::renderScale = 1.f;
    RenderSettings::antiAliasing = 4;
  }
  void TearDown() override {
    scene_.reset();
    renderer_.reset();
    window_.reset();
    RenderSettings::renderScale = 1.f;
  }
  glm::vec2 screen() const { return {float(Screen::width), float(Screen::height)}; }
  Bitmap Draw(const std::vector<UiDrawList>& ui = {}) {
    window_->PumpEvents();
    scene_->Frame(1.0 / 60);
    renderer_->Render(*scene_, ui);
    Bitmap img;
    EXPECT_TRUE(renderer_->CaptureFrame(img));
    return img;
  }
  std::string Save(const Bitmap& img, const std::string& name) {
    const std::string path = std::string(TOVI_BINARY_DIR) + "/tests/render/" + name + (GetParam() ? "-gles" : "-gl") + ".png";
    SavePng(path, img);
    return path;
  }
  glm::vec2 ScreenOf(const char* object, glm::vec3 offset = {0, 0, 0}) {
    GameObject* g = GameObject::Find(object);
    EXPECT_TRUE(g) << object;
    return glm::vec2(Camera::main()->WorldToScreenPoint(g->transform()->position() + offset));
  }

  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Scene> scene_ = std::make_unique<Scene>();
};

// The demo shop: not blank, each object where the camera says it is, in its colour, with its
// glow, outline, transparency, label and waypoint arrow.
TEST_P(RenderGui, SceneObjectsAppearWhereAndHowTheyShould) {
  demo::BuildShop();
  const Bitmap img = Draw();
  Save(img, "shop");
  ASSERT_EQ(img.width, Screen::width);
  ASSERT_EQ(img.height, Screen::height);

  // Sky in the top corner is the camera's background colour.
  const Rgb sky = Px(img, {5, 5});
  EXPECT_NEAR(sky.r, 140, 3);
  EXPECT_NEAR(sky.g, 179, 3);
  EXPECT_NEAR(sky.b, 217, 3);
  // The red box's front face (facing the camera and the light) is red.
  const Rgb red = Px(img, ScreenOf("Red Box", {0, 0, -0.5f}));
  EXPECT_GT(red.r, 150);
  EXPECT_LT(red.g, 60);
  EXPECT_LT(red.b, 60);
  // The emissive sphere is brighter than its base colour could be lit.
  const Rgb glow = Px(img, ScreenOf("Glow Sphere", {0, 0, -0.5f}));
  EXPECT_GT(glow.b, 240);
  EXPECT_GT(glow.g, 150);
  // The ghost over the floor is a mix of its green and what lies behind.
  const Rgb ghost = Px(img, ScreenOf("Ghost", {0.6f, 0.45f, -0.5f}));
  EXPECT_GT(ghost.g, ghost.r + 20);
  EXPECT_GT(ghost.r, 80);  // not opaque green
  // The outline: going right from the crate's centre, crate brown turns into outline yellow
  // before the floor.
  const glm::vec2 crate = ScreenOf("Crate");
  bool sawOutline = false;
  for (int x = int(crate.x); x < img.width && !sawOutline; ++x) {
    const Rgb c = Px(img, {float(x), crate.y});
    sawOutline = c.r > 200 && c.g > 170 && c.b < 90;
  }
  EXPECT_TRUE(sawOutline);
  // The world label above the crate has dark letters.
  const glm::vec2 label = ScreenOf("Label");
  int dark = 0;
  for (int y = -8; y <= 8; ++y)
    for (int x = -40; x <= 40; ++x) dark += IsDark(Px(img, label + glm::vec2(x, y)));
  EXPECT_GT(dark, 40);
  // The far target is behind and to the right: a yellow arrow near the right edge.
  int arrow = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = img.width - 60; x < img.width; ++x) {
      const Rgb c = Px(img, {float(x), float(y)});
      arrow += c.r > 220 && c.g > 170 && c.b < 60;
    }
  EXPECT_GT(arrow, 100);
}

// A label drawn from a UiDrawList text command: dark glyph pixels inside where the metrics put
// the text, none elsewhere on the white panel; alignment moves it to the right.
TEST_P(RenderGui, UiTextCommandDrawsItsLabel) {
  demo::CameraAndLight();
  const std::string text = "Checkout";
  const glm::vec2 size = renderer_->textMetrics().Measure(text, 32, 0);
  UiDrawList l;
  UiCommand panel;
  panel.type = UiCommandType::Rect;
  panel.min = {100, 100};
  panel.max = {500, 200};
  panel.color = {1, 1, 1, 1};
  l.commands.push_back(panel);
  UiCommand label;
  label.type = UiCommandType::Text;
  label.min = panel.min;
  label.max = panel.max;
  label.runs = {{text, {0.05f, 0.05f, 0.05f, 1}}};
  label.fontSize = 32;
  label.align = UiTextAlign::MiddleLeft;
  l.commands.push_back(label);
  label.align = UiTextAlign::LowerRight;
  label.runs = {{"OK", {0.8f, 0.05f, 0.05f, 1}}};
  l.commands.push_back(label);

  const Bitmap img = Draw({l});
  Save(img, "label");
  int inside = 0, outside = 0, red = 0;
  for (int y = 100; y < 200; ++y)
    for (int x = 100; x < 500; ++x) {
      const Rgb c = Px(img, {float(x), float(y)});
      const bool inText = x < 100 + size.x + 1 && y >= 150 - size.y / 2 - 1 && y <= 150 + size.y / 2 + 1;
      if (IsDark(c)) (inText ? inside : outside)++;
      if (c.r > 150 && c.g < 90) {
        red++;
        EXPECT_GT(x, 400);  // right aligned
        EXPECT_GT(y, 160);  // at the bottom
      }
    }
  EXPECT_GT(inside, 150);
  EXPECT_EQ(outside, 0);
  EXPECT_GT(red, 30);
  // Outside the panel the 3D view shows through.
  const Rgb sky = Px(img, {50, 50});
  EXPECT_GT(sky.b, 200);
}

// At half render scale the 3D view is drawn small and stretched over the whole window; the
// screen UI stays sharp at full size.
// Screen canvases are kept between frames and drawn again only when they change; a kept one
// composites exactly as drawing it afresh would, translucency included.
TEST_P(RenderGui, KeptScreenCanvasesShowEveryChange) {
  demo::CameraAndLight();
  auto panel = [](glm::vec4 color) {
    UiDrawList l;
    UiCommand c;
    c.type = UiCommandType::Rect;
    c.min = {100, 100};
    c.max = {300, 200};
    c.color = color;
    l.commands.push_back(c);
    return l;
  };
  const Bitmap bare = Draw();
  const Rgb sky = Px(bare, {200, 150});
  const Bitmap red = Draw({panel({1, 0, 0, 1})});
  EXPECT_EQ(renderer_->stats().uiLayerRedraws, 1);
  EXPECT_GT(Px(red, {200, 150}).r, 240);
  EXPECT_LT(Px(red, {200, 150}).b, 15);

  const Bitmap again = Draw({panel({1, 0, 0, 1})});
  EXPECT_EQ(renderer_->stats().uiLayerRedraws, 0);
  EXPECT_EQ(Px(again, {200, 150}).r, Px(red, {200, 150}).r);

  // Half-transparent white over the sky: halfway between them.
  const Bitmap half = Draw({panel({1, 1, 1, 0.5f})});
  EXPECT_EQ(renderer_->stats().uiLayerRedraws, 1);
  const Rgb h = Px(half, {200, 150});
  EXPECT_NEAR(h.r, (sky.r + 255) / 2, 3);
  EXPECT_NEAR(h.g, (sky.g + 255) / 2, 3);
  EXPECT_NEAR(h.b, (sky.b + 255) / 2, 3);
  // Away from the panel, and once it is gone, the 3D view alone.
  EXPECT_EQ(Px(half, {500, 300}).b, Px(bare, {500, 300}).b);
  const Bitmap gone = Draw();
  EXPECT_EQ(Px(gone, {200, 150}).b, sky.b);
}

TEST_P(RenderGui, RenderScaleKeepsThePictureInPlace) {
  demo::BuildShop();
  const Bitmap full = Draw();
  RenderSettings::renderScale = 0.5f;
  UiDrawList ui;
  UiCommand rect;
  rect.type = UiCommandType::Rect;
  rect.min = {11, 301};
  rect.max = {111, 351};
  ui.commands.push_back(rect);
  const Bitmap half = Draw({ui});
  Save(half, "half-scale");
  EXPECT_EQ(renderer_->stats().viewSize, glm::ivec2(Screen::width / 2, Screen::height / 2));
  ASSERT_EQ(half.width, full.width);
  const Rgb red = Px(half, ScreenOf("Red Box", {0, 0, -0.5f}));
  EXPECT_GT(red.r, 150);
  EXPECT_LT(red.g, 60);
  const Rgb sky = Px(half, {float(half.width) - 200, 5});
  EXPECT_NEAR(sky.b, 217, 3);
  // The screen rectangle has single-pixel edges: it was not scaled with the view.
  const Rgb in = Px(half, {110, 320}), out = Px(half, {111, 320});
  EXPECT_EQ(in.r + in.g + in.b, 765);
  EXPECT_LT(out.r + out.g + out.b, 700);
}

TEST_P(RenderGui, ScreenshotMatchesTheFrameAndFollowsResizes) {
  demo::BuildShop();
  Bitmap frame = Draw();
  const std::string path = std::string(TOVI_BINARY_DIR) + "/tests/render/screenshot-test.png";
  std::filesystem::remove(path);
  ASSERT_TRUE(renderer_->SaveScreenshot(path));
  const Bitmap back = LoadBitmapFile(path);
  ASSERT_EQ(back.width, frame.width);
  ASSERT_EQ(back.height, frame.height);
  EXPECT_EQ(back.rgba, frame.rgba);
  EXPECT_FALSE(renderer_->SaveScreenshot("/nonexistent-folder/x.png"));

  window_->SetSize(320, 240);
  frame = Draw();
  EXPECT_EQ(frame.width, 320);
  EXPECT_EQ(frame.height, 240);
  EXPECT_EQ(Screen::width, 320);
  const Rgb red = Px(frame, ScreenOf("Red Box", {0, 0, -0.5f}));
  EXPECT_GT(red.r, 150);
}

// Changing one label of the HUD, moving a panel and taking one away draw again only the tiles
// they touch, and each picture is the one a full redraw of the layer gives, byte for byte.
TEST_P(RenderGui, UiLayerRedrawsOnlyWhatChangedWithTheSamePicture) {
  demo::BuildShop();
  const glm::vec2 size = screen();
  auto hud = [&](const std::string& clock, glm::vec2 badge, bool footer) {
    UiDrawList l = demo::Hud(size, 3);
    UiCommand t;
    t.type = UiCommandType::Text;
    t.min = {440, 20};
    t.max = {600, 60};
    t.runs = {{clock, {0.1f, 0.1f, 0.1f, 1}}};
    t.fontSize = 28;
    t.align = UiTextAlign::MiddleRight;
    l.commands.push_back(t);
    UiCommand b;
    b.type = UiCommandType::Rect;
    b.min = badge;
    b.max = badge + glm::vec2(60, 40);
    b.color = {0.9f, 0.3f, 0.2f, 0.8f};
    b.rounding = 10;
    l.commands.push_back(b);
    if (footer) {
      UiCommand f = b;
      f.min = {0, size.y - 40};
      f.max = {size.x, size.y};
      f.color = {0.1f, 0.1f, 0.1f, 0.6f};
      l.commands.push_back(f);
    }
    return l;
  };
  const int tiles = ((int(size.x) + 31) / 32) * ((int(size.y) + 31) / 32);
  Draw({hud("9:00 AM", {470, 200}, true)});
  struct Step {
    const char* what;
    std::string clock;
    glm::vec2 badge;
    bool footer;
  };
  const Step steps[] = {{"the clock", "9:01 AM", {470, 200}, true},
                        {"the badge moves", "9:01 AM", {520, 260}, true},
                        {"the footer goes", "9:01 AM", {520, 260}, false},
                        {"the footer comes back", "10:15 AM", {520, 260}, true}};
  for (const Step& st : steps) {
    const std::vector<UiDrawList> ui{hud(st.clock, st.badge, st.footer)};
    const Bitmap partial = Draw(ui);
    EXPECT_EQ(renderer_->stats().uiLayerRedraws, 1) << st.what;
    EXPECT_GT(renderer_->stats().uiTilesRedrawn, 0) << st.what;
    EXPECT_LT(renderer_->stats().uiTilesRedrawn, tiles / 3) << st.what;
    RenderSettings::partialUiRedraw = false;
    std::vector<UiDrawList> nudged = ui;  // a different layer, so the full redraw happens
    nudged[0].commands.pop_back();
    Draw(nudged);
    const Bitmap whole = Draw(ui);
    RenderSettings::partialUiRedraw = true;
    EXPECT_EQ(renderer_->stats().uiTilesRedrawn, tiles) << st.what;
    EXPECT_TRUE(partial.rgba == whole.rgba) << st.what;
    Draw(ui);  // the next step starts from this layer
  }
}

// A wall hides what stands wholly behind it, and only that: what shows over its top or beside
// it, and anything once the wall crosses the near plane, is drawn; the picture is the same.
TEST_P(RenderGui, WhatAWallHidesIsNotDrawnAndThePictureStays) {
  demo::BuildShop();
  Shape("Wall", "box", {0.f, 1.5f, 5.5f}, {6.f, 3.f, 0.2f}, {0.9f, 0.9f, 0.85f, 1});
  Shape("Behind", "box", {0.f, 0.5f, 8.f}, {1, 1, 1}, {1, 0, 0, 1});
  Shape("BehindTree", "sphere", {1.5f, 1.f, 9.f}, {1.5f, 1.5f, 1.5f}, {0, 1, 0, 1});
  Shape("OverTheTop", "box", {0.f, 4.f, 8.f}, {1, 1, 1}, {0, 0, 1, 1});  // seen over the wall
  Shape("Beside", "box", {3.5f, 0.5f, 8.f}, {1, 1, 1}, {1, 1, 0, 1});    // seen past its end
  RenderSettings::occlusionCulling = true;
  const Bitmap culled = Draw();
  EXPECT_EQ(renderer_->stats().meshesOccluded, 2);
  RenderSettings::occlusionCulling = false;
  const Bitmap all = Draw();
  EXPECT_EQ(renderer_->stats().meshesOccluded, 0);
  RenderSettings::occlusionCulling = true;
  EXPECT_TRUE(culled.rgba == all.rgba);
  EXPECT_GT(Px(culled, ScreenOf("OverTheTop")).b, 100);

  // Up against the wall, the near plane cuts through it: nothing counts as hidden.
  Camera::main()->transform()->SetPosition({0.f, 1.6f, 5.25f});
  Camera::main()->transform()->SetEulerAngles({0.f, 0.f, 0.f});
  Draw();
  EXPECT_EQ(renderer_->stats().meshesOccluded, 0);
  RenderSettings::occlusionCulling = false;
}

// Opaque objects sharing a mesh and texture are one instanced draw, each with its own colour,
// glow, tiling and transform (a mirrored one keeps its faces); the picture is the one the objects
// drawn one by one give, pixel for pixel.
TEST_P(RenderGui, ObjectsSharingAMeshAreDrawnTogetherWithTheSamePicture) {
  demo::BuildShop();
  RenderSettings::antiAliasing = 0;
  Bitmap stripes(16, 16, {250, 250, 250, 255});
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 4; ++x) stripes.Set(x, y, {30, 30, 160, 255});
  Sprites::Register("test/stripes", stripes);
  for (int i = 0; i < 6; ++i) {
    auto* g = Shape("Row " + std::to_string(i), i % 2 ? "box" : "sphere", {-2.5f + float(i), 1.9f, 3.f},
                    {0.6f, 0.4f + 0.1f * float(i), 0.6f}, {0.15f * float(i), 0.9f - 0.1f * float(i), 0.4f, 1});
    auto& m = g->GetComponent<MeshRenderer>()->material;
    if (i == 1) {
      m.SetColor("_EmissionColor", {0.5f, 0.1f, 0.1f, 1});
      m.EnableKeyword("_EMISSION");
    }
    if (i >= 3) {
      m.mainTexture = "test/stripes";
      m.mainTextureScale = {float(i - 2), 1.f};
      m.mainTextureOffset = {0.25f * float(i - 3), 0.f};
    }
    if (i == 4) g->transform()->SetLocalScale({-0.6f, 0.8f, 0.6f});  // mirrored
  }
  RenderSettings::instancing = false;
  const Bitmap single = Draw();
  const RenderStats one = renderer_->stats();
  RenderSettings::instancing = true;
  const Bitmap batched = Draw();
  Save(batched, "instanced");
  EXPECT_EQ(renderer_->stats().meshesDrawn, one.meshesDrawn);
  EXPECT_LE(renderer_->stats().drawCalls, one.drawCalls - 5);  // two boxes, two spheres, one textured pair
  ASSERT_EQ(single.rgba.size(), batched.rgba.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < single.rgba.size(); i += 4)
    differing += std::memcmp(&single.rgba[i], &batched.rgba[i], 4) != 0;
  EXPECT_EQ(differing, 0u);
  // The mirrored box shows its front faces, not the inside of its back ones.
  const Rgb mirrored = Px(batched, ScreenOf("Row 4", {0, 0, -0.3f}));
  EXPECT_GT(mirrored.r + mirrored.g + mirrored.b, 120);
}

INSTANTIATE_TEST_SUITE_P(Backends, RenderGui, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "GLES3" : "GL33"; });

TEST(NullRenderer, HeadlessHasMetricsButNoPicture) {
  auto r = CreateNullRenderer();
  Scene scene;
  demo::BuildShop();
  r->Render(scene, {demo::Hud({1280, 720})});
  EXPECT_TRUE(r->isNull());
  EXPECT_EQ(r->stats().screenCanvases, 1);
  EXPECT_GT(r->textMetrics().Measure("abc", 20, 0).x, 10.f);
  EXPECT_FALSE(r->SaveScreenshot(std::string(TOVI_BINARY_DIR) + "/tests/render/never.png"));
}

}  // namespace

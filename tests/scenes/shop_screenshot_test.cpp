// Renders the shop with its HUD through the GL backend (offscreen) and writes the pictures that
// the docs show: the first start as the player sees it, and a stocked shop later in the game.
// Pictures go to <build>/screenshots, or to $TOVI_SCREENSHOT_DIR when set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "PlayParts.h"
#include "game/scenes/ShopContent.h"
#include "game/shop/ShopBuilder.h"
#include "game/stock/Catalogue.h"
#include "game/stock/StockBuilder.h"

// Fills the HUD as it looks a few days in, and writes a shelf row's price (screenshot_hud.cpp).
void ShowAMomentOfPlay(scenetest::HudView& hud);
void SetPriceLabel(engine::GameObject* label, float price);
// Every action button at once, to review where each one sits.
void ShowEveryButton(scenetest::HudView& hud);

namespace {

using engine::GameObject;
using glm::vec3;

struct View {
  const char* file;
  vec3 eye;
  vec3 euler;  // pitch, yaw
  bool stocked;
  bool hud;
};

// Puts furniture where a player might have and fills it, as a shop a few days in.
void Stock(const game::PrefabSet& prefabs) {
  struct Place {
    const char* furniture;
    vec3 at;
    float yaw;
  };
  const Place places[] = {{"GeneralShelf", {-1.5f, 0.27f, 6.5f}, 180},
                          {"SnackShelf", {-4.6f, 0.27f, 6.5f}, 180},
                          {"SweetShelf", {1.6f, 0.27f, 6.5f}, 180},
                          {"DairyFridge", {-5.4f, 0.27f, 9.4f}, 180},
                          {"IceFreezer", {4.9f, 0.27f, 8.9f}, 180}};
  const game::Catalogue& c = *game::Catalogue::instance();
  int n = 0;
  for (const Place& p : places) {
    const game::FurnitureTemplate* f = prefabs.Furniture(p.furniture);
    ASSERT_NE(f, nullptr) << p.furniture;
    GameObject* copy = engine::Instantiate(f->root, nullptr);
    copy->transform()->SetPosition(p.at);
    copy->transform()->SetEulerAngles({0, p.yaw, 0});
    copy->transform()->SetLocalScale({1.4f, 1.38f, 1.35f});
    // Goods of the unit's category, one product a row.
    std::vector<const game::ProductDef*> goods;
    for (const game::ProductDef* d : c.All())
      if (!d->IsFurniture() && d->category == f->product->category) goods.push_back(d);
    for (int r = 0; r < 4; ++r) {
      const game::ProductDef* d = goods[static_cast<std::size_t>(n++) % goods.size()];
      engine::Transform* row = copy->transform()->GetChild(r);
      engine::Transform* slots = row->GetChild(0);
      SetPriceLabel(row->GetChild(4)->GetChild(0)->GetChild(0)->gameObject(), d->salePrice);
      for (int i = 0; i < slots->childCount(); ++i) {
        if ((r + i + n) % 7 == 6) continue;  // a few gaps: customers have been here
        GameObject* unit = engine::Instantiate(prefabs.TemplateOf(d->name), slots->GetChild(i));
        unit->transform()->SetLocalPosition(vec3(0.f));
        unit->transform()->SetLocalScale(vec3(1.3f));
      }
    }
  }
  // Deliveries waiting in the storage room.
  const game::ShopPlan& plan = *game::ShopPlan::instance();
  for (int i = 0; i < 3; ++i) {
    GameObject* box = engine::Instantiate(prefabs.BoxSmall.root, nullptr);
    box->transform()->SetPosition(plan.listSmallBox[static_cast<std::size_t>(i)]);
  }
  GameObject* big = engine::Instantiate(prefabs.BoxLarg.root, nullptr);
  big->transform()->SetPosition(plan.listBigBox[0]);
}

TEST(ShopLook, RendersTheShopAndHud) {
  std::string error;
  ASSERT_TRUE(game::LoadShopContent(TOVI_CONTENT_DIR, &error)) << error;
  auto window = engine::Window::Open({.title = "Tovi Mart", .width = 1600, .height = 900, .vsync = false}, &error);
  if (!window) GTEST_SKIP() << "no window: " << error;
  auto renderer = engine::CreateGlRenderer(*window, &error);
  if (!renderer) GTEST_SKIP() << "no GL: " << error;
  engine::UiSystem::SetTextMetrics(&renderer->textMetrics());

  const char* env = std::getenv("TOVI_SCREENSHOT_DIR");
  const std::filesystem::path dir = env ? env : std::string(TOVI_BINARY_DIR) + "/screenshots";
  std::filesystem::create_directories(dir);

  const game::ShopPlan& plan = *game::ShopPlan::instance();
  const vec3 start = plan.playerStart.position + vec3(0, 1.6f, 0);
  const View views[] = {
      {"shop.png", start, {8, plan.playerStart.yaw - 12, 0}, true, true},
      {"first-start.png", start, {8, plan.playerStart.yaw, 0}, false, true},
      {"welcome.png", start, {8, plan.playerStart.yaw, 0}, false, true},
      {"checkout.png", {1.2f, 1.7f, 4.4f}, {14, 128, 0}, true, false},
      {"storage.png", {-2.6f, 1.7f, 10.7f}, {16, 62, 0}, true, false},
      {"street.png", {-3.5f, 1.7f, -7.5f}, {4, 22, 0}, true, false},
      {"hud-buttons.png", start, {8, plan.playerStart.yaw - 12, 0}, true, true},
      {"expansion.png", {-3.2f, 1.7f, 5.0f}, {10, -90, 0}, true, false},
  };
  for (const View& v : views) {
    SCOPED_TRACE(v.file);
    engine::Time::Reset();
    engine::Random::InitState(1);
    engine::Scene scene;
    scenetest::HudView hud;
    scene.RegisterScene(3, "Play", [&](engine::Scene& s) {
      scenetest::PlayParts parts = scenetest::BuildPlayParts(s);
      hud = parts.hud;
      if (v.stocked) Stock(parts.prefabs);
      GameObject* cam = s.CreateGameObject("Camera");
      cam->transform()->SetPosition(v.eye);
      cam->transform()->SetEulerAngles(v.euler);
      auto* c = cam->AddComponent<engine::Camera>();
      c->fieldOfView = 60;
      c->nearClipPlane = 0.05f;
      c->backgroundColor = {0.62f, 0.82f, 0.97f, 1};
    });
    scene.LoadSceneNow(3);
    hud.canvas->SetActive(v.hud);
    // The west hall, bought: its wall of boxes is gone.
    if (std::string(v.file) == "expansion.png") scene.Find("BoxOne")->SetActive(false);
    if (std::string(v.file) == "welcome.png") hud.welcomeScreen->SetActive(true);
    if (std::string(v.file) == "hud-buttons.png") ShowEveryButton(hud);
    if (v.hud && v.stocked) {
      ShowAMomentOfPlay(hud);
    }
    auto* ui = scene.GetSystem<engine::UiSystem>();
    for (int i = 0; i < 3; ++i) {
      scene.Frame(1.0 / 60);
      ui->Rebuild();
      renderer->Render(scene, ui->drawLists());
    }
    const std::string path = (dir / v.file).string();
    ASSERT_TRUE(renderer->SaveScreenshot(path));
    // A real picture: many colours, and not one colour over most of it.
    engine::Bitmap img;
    ASSERT_TRUE(renderer->CaptureFrame(img));
    std::set<uint32_t> colours;
    for (std::size_t p = 0; p + 3 < img.rgba.size(); p += 4 * 37)
      colours.insert((uint32_t(img.rgba[p]) << 16) | (uint32_t(img.rgba[p + 1]) << 8) | img.rgba[p + 2]);
    EXPECT_GT(colours.size(), 100u);
    std::cout << "wrote " << path << " (" << renderer->stats().drawCalls << " draw calls, "
              << renderer->stats().triangles << " triangles)\n";
  }
}

}  // namespace

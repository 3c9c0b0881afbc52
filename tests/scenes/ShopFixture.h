#pragma once
// The play scene's built parts (templates, shop, HUD) from the shipped content, in a fresh scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "PlayParts.h"
#include "game/scenes/ShopContent.h"

namespace scenetest {

class ShopScene : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(game::LoadShopContent(TOVI_CONTENT_DIR, &error)) << error;
    BuildScene();
  }
  // Templates, shop and HUD from the content loaded now.
  void BuildScene() {
    engine::Time::Reset();
    engine::Random::InitState(1);
    scene = std::make_unique<engine::Scene>();
    scene->RegisterScene(3, "Play", [this](engine::Scene& s) {
      PlayParts parts = BuildPlayParts(s);
      prefabs = parts.prefabs;
      shop = parts.shop;
      hud = parts.hud;
    });
    scene->LoadSceneNow(3);
  }
  void TearDown() override { scene.reset(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene->Frame(1.0 / 60);
  }

  std::unique_ptr<engine::Scene> scene;
  game::PrefabSet prefabs;
  ShopView shop;
  HudView hud;
};

}  // namespace scenetest

#pragma once
// The real play scene drawn through the GL backend into an offscreen window, for tests that write
// pictures. Without a window or GL the test is skipped. Pictures go to <build>/screenshots, or
// $TOVI_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "GameTestUtil.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

namespace gametest {

class PictureTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    std::string error;
    std::tie(width, height) = WindowSize();
    window = engine::Window::Open({.title = "Tovi Mart", .width = width, .height = height, .vsync = false}, &error);
    if (!window) GTEST_SKIP() << "no window: " << error;
    renderer = engine::CreateGlRenderer(*window, &error);
    if (!renderer) GTEST_SKIP() << "no GL: " << error;
    engine::UiSystem::SetTextMetrics(&renderer->textMetrics());
    const char* env = std::getenv("TOVI_SCREENSHOT_DIR");
    dir = env ? env : std::string(TOVI_BINARY_DIR) + "/screenshots";
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    GameTest::TearDown();
    renderer.reset();
    window.reset();
  }
  // The window's size in pixels: a parameterised picture overrides it, a fixture's constructor may
  // set `width` and `height` instead.
  virtual std::pair<int, int> WindowSize() const { return {width, height}; }
  // Draws the scene with its UI as it stands and writes it to `file` in the pictures' folder.
  void Draw(const std::string& file) {
    auto* ui = scene->GetSystem<engine::UiSystem>();
    ui->Rebuild();
    renderer->Render(*scene, ui->drawLists());
    const std::string path = (dir / file).string();
    ASSERT_TRUE(renderer->SaveScreenshot(path));
    std::cout << "wrote " << path << "\n";
  }

  int width = 1600, height = 900;
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::Renderer> renderer;
  std::filesystem::path dir;
};

}  // namespace gametest

// Pictures of the play scene's screens at a small phone's size and at 1280 x 720, for reading by
// eye: the hint card, the HUD with its buttons, the computer's catalogue, the price panel, the
// payment screens and the end-of-day panel. Rendered through the GL backend (offscreen); they go
// to <build>/screenshots, or $TOVI_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "GameTestUtil.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "game/core/ToviUI.h"
#include "game/player/ToviLinker.h"
#include "game/progress/EndDayScript.h"

namespace {

struct Size {
  int width, height;
};

class ScreensPicture : public gametest::GameTest, public ::testing::WithParamInterface<Size> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    std::string error;
    window = engine::Window::Open(
        {.title = "Tovi Mart", .width = GetParam().width, .height = GetParam().height, .vsync = false}, &error);
    if (!window) GTEST_SKIP() << "no window: " << error;
    renderer = engine::CreateGlRenderer(*window, &error);
    if (!renderer) GTEST_SKIP() << "no GL: " << error;
    engine::UiSystem::SetTextMetrics(&renderer->textMetrics());
    const char* env = std::getenv("TOVI_SCREENSHOT_DIR");
    dir = env ? env : std::string(TOVI_BINARY_DIR) + "/screenshots";
    std::filesystem::create_directories(dir);
    engine::ServiceConfig::Overrides().consentDialog = false;
    Store().SetString("ToviLauncher", "done");
    StartPlayScene();
    Frames(2);
  }
  void TearDown() override {
    GameTest::TearDown();
    engine::UiSystem::SetTextMetrics(nullptr);
    renderer.reset();
    window.reset();
  }
  void Draw(const std::string& name) {
    auto* ui = scene->GetSystem<engine::UiSystem>();
    ui->Rebuild();
    renderer->Render(*scene, ui->drawLists());
    const std::string path =
        (dir / (name + "-" + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height) + ".png"))
            .string();
    ASSERT_TRUE(renderer->SaveScreenshot(path));
    std::cout << "wrote " << path << "\n";
  }
  void Shown(engine::GameObject* g, const std::string& name) {
    ASSERT_NE(g, nullptr) << name;
    g->SetActive(true);
    Frames(1);
    Draw(name);
    g->SetActive(false);
  }

  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::Renderer> renderer;
  std::filesystem::path dir;
};

TEST_P(ScreensPicture, TheScreensAPlayerReads) {
  ToviController* c = ToviController::instance.get();
  ToviUI* ui = c->gameObject()->GetComponent<ToviUI>();
  if (c->welcomeScreen) c->welcomeScreen->SetActive(false);
  Frames(1);
  Draw("screens-hint");
  ToviLinker* l = c->LinkerController.get();
  for (engine::Button* b : {l->BtnInteract.get(), l->PickUp.get(), l->ActiveEraser.get(), l->EmptyHand.get(),
                            l->MoveBtn.get(), l->FillShelfBtn.get(), l->UnpackItem.get()})
    b->gameObject()->SetActive(true);
  Frames(1);
  Draw("screens-hud");
  Shown(ui->PanelComputer.get(), "screens-computer");
  Shown(ui->PanelPrices.get(), "screens-price");
  Shown(engine::GameObject::Find("CashDrawer", true), "screens-cash");
  Shown(engine::GameObject::Find("CardTerminal", true), "screens-card");
  Shown(EndDayScript::instance->endDayPanel.get(), "screens-dayend");
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreensPicture, ::testing::Values(Size{844, 390}, Size{1280, 720}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace

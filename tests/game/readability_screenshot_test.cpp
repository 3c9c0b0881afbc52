// Pictures of the play scene's screens at a small phone's size and at 1280 x 720, for reading by
// eye: the hint card, the HUD with its buttons, the computer's catalogue, the price panel and
// the end-of-day panel. Rendered through the GL backend (offscreen); they go
// to <build>/screenshots, or $TOVI_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "PictureFixture.h"
#include "engine/ui/UiSystem.h"
#include "game/core/ToviLinker.h"
#include "game/hub/ToviUI.h"
#include "game/progress/EndDayScript.h"

namespace {

struct Size {
  int width, height;
};

class ScreensPicture : public gametest::PictureTest, public ::testing::WithParamInterface<Size> {
 protected:
  std::pair<int, int> WindowSize() const override { return {GetParam().width, GetParam().height}; }
  void SetUp() override {
    PictureTest::SetUp();
    if (IsSkipped()) return;
    engine::ServiceConfig::Overrides().consentDialog = false;
    Store().SetString("ToviLauncher", "done");
    StartPlayScene();
    Frames(2);
  }
  void TearDown() override {
    PictureTest::TearDown();
    engine::UiSystem::SetTextMetrics(nullptr);
  }
  void Shot(const std::string& name) {
    Draw(name + "-" + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height) + ".png");
  }
  void Shown(engine::GameObject* g, const std::string& name) {
    ASSERT_NE(g, nullptr) << name;
    g->SetActive(true);
    Frames(1);
    Shot(name);
    g->SetActive(false);
  }
};

TEST_P(ScreensPicture, TheScreensAPlayerReads) {
  ToviController* c = ToviController::instance.get();
  ToviUI* ui = c->gameObject()->GetComponent<ToviUI>();
  if (c->welcomeScreen) c->welcomeScreen->SetActive(false);
  Frames(1);
  Shot("screens-hint");
  ToviLinker* l = c->LinkerController.get();
  for (engine::Button* b : {l->BtnInteract.get(), l->PickUp.get(), l->ActiveEraser.get(), l->EmptyHand.get(),
                            l->MoveBtn.get(), l->FillShelfBtn.get(), l->UnpackItem.get()})
    b->gameObject()->SetActive(true);
  Frames(1);
  Shot("screens-hud");
  Shown(ui->PanelComputer.get(), "screens-computer");
  Shown(ui->PanelPrices.get(), "screens-price");
  Shown(EndDayScript::instance->endDayPanel.get(), "screens-dayend");
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreensPicture, ::testing::Values(Size{844, 390}, Size{1280, 720}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace

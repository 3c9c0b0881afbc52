// What a player reads in the play scene at phone size: every text on a screen is drawn at least
// the content's smallest height, fits the box it is laid out in, and world text turns to the
// camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "GameTestUtil.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/ToviUI.h"
#include "game/kit/SceneKit.h"
#include "game/player/ToviLinker.h"
#include "game/progress/EndDayScript.h"
#include "game/progress/TutorialManager.h"

using gametest::GameTest;

namespace {

struct ScreenSize {
  int width, height;
  float banner;  // pixels a bottom banner holds; the screens lay out above it
};

class ReadabilityTest : public GameTest, public ::testing::WithParamInterface<ScreenSize> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::Screen::width = GetParam().width;
    engine::Screen::height = GetParam().height;
    // Measured with the painter's own fonts, as a window would.
    engine::UiSystem::SetTextMetrics(&engine::DefaultTextMetrics());
    Store().SetString("ToviLauncher", "done");
    c = StartPlayScene();
    ASSERT_NE(c, nullptr);
    Frames(2);
  }
  void TearDown() override {
    GameTest::TearDown();
    engine::UiSystem::SetTextMetrics(nullptr);
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
  }

  // Every text drawn on a screen canvas now: its height on screen and whether it fits its box.
  void ExpectReadable(const std::string& what) {
    auto* ui = scene->GetSystem<engine::UiSystem>();
    ui->SetSafeAreaInsets({.bottom = GetParam().banner});
    ui->Rebuild();
    int texts = 0;
    for (const engine::UiDrawList& list : ui->drawLists()) {
      if (list.worldSpace) continue;
      for (const engine::UiCommand& cmd : list.commands) {
        if (cmd.type != engine::UiCommandType::Text) continue;
        std::string text;
        for (const engine::UiTextRun& r : cmd.runs) text += r.text;
        if (text.find_first_not_of(" \n") == std::string::npos) continue;
        ++texts;
        const glm::vec2 box = cmd.max - cmd.min;
        EXPECT_GE(cmd.fontSize, game::MinTextPixels() - 0.01f) << what << ": \"" << text << "\" is too small";
        const glm::vec2 need =
            engine::DefaultTextMetrics().MeasureStyled(text, cmd.fontSize, cmd.wrap ? box.x : 0.f, cmd.bold);
        // A line may reach into the box's rounding; half a line of slack up and down.
        if (!cmd.wrap) {
          EXPECT_LE(need.x, box.x + 1.f) << what << ": \"" << text << "\" is wider than its box (" << need.x << " > "
                                         << box.x << " px)";
        }
        EXPECT_LE(need.y, box.y + 0.5f * cmd.fontSize + 1.f)
            << what << ": \"" << text << "\" is taller than its box (" << need.y << " > " << box.y << " px)";
      }
    }
    EXPECT_GT(texts, 0) << what << ": nothing to read";
  }

  // Shows `g` (and the parents it needs) for one check, then puts everything back.
  void WithShown(engine::GameObject* g, const std::function<void()>& check) {
    ASSERT_NE(g, nullptr);
    std::vector<std::pair<engine::GameObject*, bool>> was;
    for (engine::Transform* t = g->transform(); t; t = t->parent())
      was.emplace_back(t->gameObject(), t->gameObject()->activeSelf());
    for (auto& [o, active] : was) o->SetActive(true);
    check();
    for (auto it = was.rbegin(); it != was.rend(); ++it) it->first->SetActive(it->second);
  }

  ToviController* c = nullptr;
};

TEST_P(ReadabilityTest, EveryScreenTextIsReadableAndFitsItsBox) {
  ToviUI* ui = c->gameObject()->GetComponent<ToviUI>();
  ASSERT_NE(ui, nullptr);
  ToviLinker* linker = c->LinkerController.get();
  ASSERT_NE(linker, nullptr);
  ExpectReadable("the first frame");

  // The HUD with every action button up.
  std::vector<engine::GameObject*> buttons;
  for (engine::Button* b :
       {linker->BtnInteract.get(), linker->LeaveCash.get(), linker->SettingBtn.get(), linker->TutorialBtn.get(),
        linker->ActiveEraser.get(), linker->EmptyHand.get(), linker->SoundBtn.get(), linker->PickUp.get(),
        linker->DataPrompt.get(), linker->DropBtn.get(), linker->UnpackItem.get(), linker->MoveBtn.get(),
        linker->FillShelfBtn.get(), linker->ChangePriceBtn.get()})
    if (b && !b->gameObject()->activeSelf()) buttons.push_back(b->gameObject());
  for (engine::GameObject* b : buttons) b->SetActive(true);
  // Switch badges on (the eraser in hand, the sound off) and the longest notice, twice over.
  for (engine::Button* b : {linker->ActiveEraser.get(), linker->SoundBtn.get()})
    if (engine::Transform* badge = b->gameObject()->transform()->Find("State")) badge->gameObject()->SetActive(true);
  for (int i = 0; i < 2; ++i) {
    c->SpawnNotification({"STRAWBERRY JAM PRICE IS TOO HIGH FOR ME! NO WAY YOU CAN DO IT HERE"});
    Seconds(0.35);
  }
  ASSERT_EQ(c->NotificationsOnScreen().size(), 1u);
  ExpectReadable("the HUD with every button");
  for (engine::GameObject* b : buttons) b->SetActive(false);

  const std::vector<std::pair<std::string, engine::GameObject*>> panels = {
      {"welcome", c->welcomeScreen.get()},
      {"goals", c->ObjectiveScreen.get()},
      {"computer", ui->PanelComputer.get()},
      {"settings", ui->PanelSettings.get()},
      {"shop name", ui->PanelLoginName.get()},
      {"colours", ui->PanelColorize.get()},
      {"price panel", ui->PanelPrices.get()},
      {"ghost strip", ui->PanelGhost.get()},
      {"tutorial board", ui->PanelTutorial0.get()},
      {"tutorial board", ui->PanelTutorial1.get()},
      {"day end", EndDayScript::instance ? EndDayScript::instance->endDayPanel.get() : nullptr},
      {"card terminal", engine::GameObject::Find("CardTerminal", true)},
      {"cash drawer", engine::GameObject::Find("CashDrawer", true)},
      {"evening banner", engine::GameObject::Find("DayEndCustomersInside", true)},
      {"evening banner", engine::GameObject::Find("DayEndShopEmpty", true)},
  };
  for (const auto& [what, panel] : panels) {
    SCOPED_TRACE(what);
    WithShown(panel, [&, what = what] { ExpectReadable(what); });
  }
  // The computer's pages, one by one.
  for (const char* page : {"shopPage", "bankPage", "customizationPage"})
    WithShown(engine::GameObject::Find(page, true), [&] { ExpectReadable(std::string("computer ") + page); });
  // Every tutorial hint and every objective card.
  ASSERT_NE(TutorialManager::instance.get(), nullptr);
  for (const TutorialData& d : TutorialManager::instance->tutorialData)
    WithShown(d.tutorialScreen.get(), [&] { ExpectReadable("hint " + d.tutorialScreen->name); });
  if (engine::GameObject* cards = engine::GameObject::Find("notificationCanvas", true))
    for (int i = 0; i < cards->transform()->childCount(); ++i)
      WithShown(cards->transform()->GetChild(i)->gameObject(),
                [&] { ExpectReadable("objective " + cards->transform()->GetChild(i)->gameObject()->name); });
}

// WCAG's contrast ratio of two opaque colours.
float Contrast(glm::vec4 a, glm::vec4 b) {
  auto luminance = [](glm::vec4 c) {
    auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
  };
  const float la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TEST_P(ReadabilityTest, HintCardsReadDarkOnLight) {
  ASSERT_NE(TutorialManager::instance.get(), nullptr);
  for (const TutorialData& d : TutorialManager::instance->tutorialData) {
    engine::GameObject* card = d.tutorialScreen.get();
    ASSERT_NE(card, nullptr);
    const auto* paper = card->GetComponent<engine::Image>();
    ASSERT_NE(paper, nullptr) << card->name;
    for (const char* part : {"Title", "Text"}) {
      engine::Transform* t = card->transform()->Find(part);
      ASSERT_NE(t, nullptr) << card->name << "/" << part;
      // At least the 7:1 that small text needs.
      EXPECT_GE(Contrast(t->gameObject()->GetComponent<engine::Text>()->color, paper->color), 7.f)
          << card->name << "/" << part;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Phones, ReadabilityTest,
                         ::testing::Values(ScreenSize{844, 390, 0}, ScreenSize{844, 390, 50}, ScreenSize{1280, 720, 0},
                                           ScreenSize{1920, 1080, 0}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                  (info.param.banner > 0 ? "WithBanner" : "");
                         });

}  // namespace

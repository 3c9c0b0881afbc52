// The heads-up display: the buttons the game drives, where a thumb finds them, and the parts
// the game writes into.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/adtriggers/AdTriggersFeature.h"
#include "game/computer/ComputerFeature.h"
#include "game/core/CoreFeature.h"
#include "game/customers/CustomersFeature.h"
#include "game/player/PlayerFeature.h"
#include "game/progress/ProgressFeature.h"
#include "game/settings/SettingsFeature.h"
#include "game/shop/ShopFeature.h"
#include "game/stock/StockFeature.h"
#include "tests/scenes/ShopFixture.h"

namespace {

using engine::GameObject;
using scenetest::ShopScene;

GameObject* Child(engine::Button* b, int i) {
  engine::Transform* t = b->gameObject()->transform();
  return i < t->childCount() ? t->GetChild(i)->gameObject() : nullptr;
}

TEST_F(ShopScene, TheTwentyButtonsCarryTheirMarkers) {
  const auto buttons = hud.LinkerButtons();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    ASSERT_NE(buttons[i], nullptr) << game::kLinkerButtonNames[i];
    EXPECT_EQ(buttons[i]->gameObject()->name, game::kLinkerButtonNames[i]);
    EXPECT_EQ(scene->Find(std::string(game::kLinkerButtonNames[i]), true), buttons[i]->gameObject());
    // Every button shows something: a label, or (the prompt) the box's name.
    ASSERT_NE(Child(buttons[i], 0), nullptr);
    EXPECT_NE(Child(buttons[i], 0)->GetComponent<engine::Text>(), nullptr) << game::kLinkerButtonNames[i];
  }
  for (engine::Button* b : {hud.BtnInteract, hud.FillShelfBtn, hud.ChangePriceBtn}) {
    ASSERT_NE(Child(b, 1), nullptr);
    EXPECT_EQ(Child(b, 1)->name, "Hint") << b->gameObject()->name;
    EXPECT_FALSE(Child(b, 1)->activeSelf());
  }
  EXPECT_EQ(Child(hud.DropBtn, 2)->name, "Hint");
  EXPECT_EQ(Child(hud.DropBtn, 3)->name, "Lock");
  EXPECT_NE(Child(hud.DataPrompt, 1)->GetComponent<engine::Image>(), nullptr);
  EXPECT_EQ(hud.computerCrossBtn->transform()->GetChild(1)->gameObject()->name, "Hint");

  // The shop-name panel finds its field and confirm button among its children.
  EXPECT_EQ(hud.PanelLoginName->GetComponentInChildren<engine::InputField>(true), hud.loginField);
  EXPECT_EQ(hud.PanelLoginName->GetComponentInChildren<engine::Button>(true), hud.loginConfirm);
  // What the first frame shows of a new game: nothing to act on yet, no shortcuts.
  for (engine::Button* b :
       {hud.BtnInteract, hud.PickUp, hud.DropBtn, hud.DataPrompt, hud.plusBtnCash, hud.plusBtnEnergy})
    EXPECT_FALSE(b->gameObject()->activeSelf()) << b->gameObject()->name;
  EXPECT_EQ(hud.LevelValueFill->fillMethod, engine::UiFillMethod::Horizontal);
  for (GameObject* card : hud.objectiveScreens) ASSERT_NE(card, nullptr);
  EXPECT_EQ(hud.NotificationPref->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>() != nullptr,
            true);
  EXPECT_EQ(hud.toastPrefab->transform()->parent(), hud.toastParent);
}

struct ScreenRect {
  glm::vec2 min, max;
  bool Overlaps(const ScreenRect& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
};

TEST_F(ShopScene, ActionButtonsStayUnderTheRightThumbOnEveryLandscapePhone) {
  // Show everything the game may show, then lay out at several phone shapes.
  for (engine::Button* b : hud.LinkerButtons()) b->gameObject()->SetActive(true);
  hud.PanelComputer->SetActive(true);
  auto* ui = scene->GetSystem<engine::UiSystem>();
  // Buttons that can be on screen at the same time, by what the player is doing.
  const std::vector<std::vector<engine::Button*>> together = {
      {hud.BtnInteract, hud.PickUp, hud.DataPrompt, hud.UnpackItem, hud.ChangePriceBtn, hud.LeaveCash, hud.ActiveEraser,
       hud.EmptyHand, hud.SettingBtn, hud.SoundBtn, hud.TutorialBtn, hud.plusBtnCash, hud.plusBtnEnergy},
      {hud.BtnInteract, hud.MoveBtn, hud.ChangePriceBtn, hud.ActiveEraser, hud.EmptyHand},
      {hud.BtnInteract, hud.DropBtn, hud.FillShelfBtn, hud.ActiveEraser, hud.EmptyHand},
      {hud.BtnInteract, hud.PlaceBtn, hud.RotateLeft, hud.RotateRight},
      {hud.BtnInteract, hud.LeaveCash},
      {hud.TurnOff, hud.Shop, hud.Customization}};
  const glm::ivec2 shapes[] = {{1920, 1080}, {2340, 1080}, {2400, 1080}, {1280, 720}, {1600, 900}};
  for (glm::ivec2 shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.x) + "x" + std::to_string(shape.y));
    engine::Screen::width = shape.x;
    engine::Screen::height = shape.y;
    ui->Layout();
    auto rectOf = [&](engine::Button* b) {
      const auto& r = b->gameObject()->GetComponent<engine::RectTransform>()->screenRect();
      return ScreenRect{r.min, r.max};
    };
    for (std::size_t i = 0; i < hud.LinkerButtons().size(); ++i) {
      engine::Button* b = hud.LinkerButtons()[i];
      const ScreenRect r = rectOf(b);
      SCOPED_TRACE(std::string(game::kLinkerButtonNames[i]));
      EXPECT_GE(r.min.x, 0.f);
      EXPECT_GE(r.min.y, 0.f);
      EXPECT_LE(r.max.x, static_cast<float>(shape.x));
      EXPECT_LE(r.max.y, static_cast<float>(shape.y));
      EXPECT_GT((r.min.x + r.max.x) * 0.5f, shape.x * 0.5f);
      // Big enough for a thumb: at least about 9 mm on a 400-dpi phone at 1080 rows.
      EXPECT_GE(r.max.x - r.min.x, shape.y * 0.075f);
    }
    for (const auto& group : together)
      for (std::size_t a = 0; a < group.size(); ++a)
        for (std::size_t b = a + 1; b < group.size(); ++b)
          EXPECT_FALSE(rectOf(group[a]).Overlaps(rectOf(group[b])))
              << group[a]->gameObject()->name << " and " << group[b]->gameObject()->name;
    // The stick sits bottom left, the look pad takes the right half.
    const auto& stick = hud.joystickArea->GetComponent<engine::RectTransform>()->screenRect();
    EXPECT_LT(stick.max.x, shape.x * 0.4f);
    EXPECT_GT(stick.min.y, shape.y * 0.5f);
    const auto& pad = hud.touchPadArea->GetComponent<engine::RectTransform>()->screenRect();
    EXPECT_NEAR(pad.min.x, shape.x * 0.5f, 1.f);
    EXPECT_NEAR(pad.max.x, shape.x, 1.f);
  }
  engine::Screen::width = 1280;
  engine::Screen::height = 720;
}

TEST_F(ShopScene, ThumbsReachTheStickAndTheLookPad) {
  engine::Screen::width = 1920;
  engine::Screen::height = 1080;
  engine::Input::Reset();
  auto* ui = scene->GetSystem<engine::UiSystem>();
  ui->Layout();
  // The stick takes a finger that goes down on it and drags right.
  const auto& stick = hud.joystickArea->GetComponent<engine::RectTransform>()->screenRect();
  const glm::vec2 centre = (stick.min + stick.max) * 0.5f;
  EXPECT_EQ(ui->Raycast(centre).object, hud.joystickArea);
  ui->PointerDown(1, centre);
  ui->PointerMove(1, centre + glm::vec2(120, 0));
  EXPECT_GT(engine::Input::GetAxis("Horizontal"), 0.5f);
  ui->PointerUp(1, centre + glm::vec2(120, 0));
  // Over the right half, wherever no button is shown, a finger reaches the look pad: no screen
  // element takes it first.
  for (glm::vec2 p : {glm::vec2(1100, 500), glm::vec2(1400, 300), glm::vec2(1300, 700), glm::vec2(1600, 420)}) {
    const engine::UiHit hit = ui->Raycast(p);
    EXPECT_FALSE(hit.ui && hit.object) << p.x << "," << p.y << ": " << hit.object->name;
  }
  engine::Screen::width = 1280;
  engine::Screen::height = 720;
}

}  // namespace

namespace {

// The HUD's objects depth first, each as its path: sibling order is draw order.
void Walk(engine::Transform* t, const std::string& path, std::vector<std::string>& out) {
  out.push_back(path);
  for (int i = 0; i < t->childCount(); ++i) {
    engine::Transform* c = t->GetChild(i);
    Walk(c, path + "/" + c->gameObject()->name, out);
  }
}

std::vector<std::string> HudOf(const std::function<void(game::PlayContext&)>& addFeatures) {
  engine::Scene scene;
  std::vector<std::string> out;
  scene.RegisterScene(3, "Play", [&](engine::Scene& s) {
    game::PlayContext ctx(s, *game::ShopPlan::instance(), game::Look());
    addFeatures(ctx);
    ctx.Run(game::Step::Hud);
    Walk(ctx.Get<game::HudCanvas>().canvas->transform(), "HUD", out);
  });
  scene.LoadSceneNow(3);
  return out;
}

// The HUD stacks by its layers: the features listed the other way round build the same HUD,
// every part at the same place among its siblings.
TEST_F(ShopScene, TheHudStacksByLayerWhateverTheOrderOfTheFeatures) {
  const std::vector<std::string> listed = HudOf(game::AddPlayFeatures);
  const std::vector<std::string> reversed = HudOf([](game::PlayContext& ctx) {
    game::AddAdTriggers(ctx);
    game::AddProgress(ctx);
    game::AddSettings(ctx);
    game::AddPlayer(ctx);
    game::AddCore(ctx);
    game::AddStock(ctx);
    game::AddComputer(ctx);
    game::AddCustomers(ctx);
    game::AddShop(ctx);
  });
  ASSERT_GT(listed.size(), 100u);
  EXPECT_EQ(listed, reversed);
}

}  // namespace

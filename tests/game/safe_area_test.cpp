// The bottom banner advertisement and the play scene's screens: while it shows, at a small phone,
// a laptop window and full HD, nothing the player presses lies under it, and the screens take the
// whole window again once it hides. At the counter the card terminal leaves the register's total
// in sight.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameTestUtil.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/services/AdNetwork.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/customers/CashRegister.h"
#include "game/player/ToviCharacter.h"

namespace {

using engine::GameObject;
using engine::UiRect;
namespace ads = engine::ads;

// Fixture that starts the play scene, closes the welcome and objective panels if there are any,
// and leaves the tests to choose the window size, the banner and what is open.
class BannerArea : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Set before the scene starts, so the scene comes up with the dialog already turned off.
    engine::ServiceConfig::Overrides().consentDialog = false;
    controller = StartPlayScene();
    ASSERT_NE(controller, nullptr);
    if (controller->welcomeScreen) controller->welcomeScreen->SetActive(false);
    if (controller->ObjectiveScreen) controller->ObjectiveScreen->SetActive(false);
    ui = scene->GetSystem<engine::UiSystem>();
    // With no delay and no random failure, the two frames that ShowBanner runs are enough, and a
    // test can assert onScreen straight after it.
    ads::AdNetwork::Get().settings().loadLatency = 0;
    ads::AdNetwork::Get().settings().failRate = 0;
  }
  void TearDown() override {
    // The window size is static and outlives the fixture, so the last size tried would otherwise
    // carry over into whatever test runs next in this process.
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    GameTest::TearDown();
  }
  void Size(glm::ivec2 s) {
    engine::Screen::width = s.x;
    engine::Screen::height = s.y;
  }
  // A bottom banner sized for the screen as it is now, loaded and on screen.
  std::unique_ptr<ads::BannerView> ShowBanner() {
    // The ad size is worked out here from the current window, so Size must be called first. The
    // caller owns the view and has to hold it for as long as the banner is being checked.
    auto b = std::make_unique<ads::BannerView>(
        "test-banner", ads::AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(ads::AdSize::FullWidth),
        ads::AdPosition::Bottom);
    b->LoadAd({});
    Frames(2);
    return b;
  }
  GameObject* Object(const std::string& path) {
    GameObject* g = scene->Find(path, true);
    // A wrong path is a non-fatal failure that names the path and gives null, so SetActive can
    // carry on with the rest of its list.
    EXPECT_NE(g, nullptr) << path;
    return g;
  }
  void SetActive(const std::vector<std::string>& paths, bool on) {
    for (const std::string& p : paths)
      if (GameObject* g = Object(p)) g->SetActive(on);
  }

  ToviController* controller = nullptr;
  engine::UiSystem* ui = nullptr;
};

// What the player has open, and the controls of it that must be in reach.
struct Screenful {
  const char* what;
  // Switched on before the checks and off after them.
  std::vector<std::string> open;
  // Paths that must have a screen rectangle once the open ones are up. One not listed in open,
  // such as the joystick, has to be showing already or come up with its parent.
  std::vector<std::string> controls;
};

const std::vector<Screenful>& Screens() {
  static const std::vector<Screenful> screens = {
      {"walking",
       {"HUD/Gameplay/PickUp", "HUD/Gameplay/BtnInteract", "HUD/Gameplay/UnpackItem", "HUD/Gameplay/MoveBtn",
        "HUD/Gameplay/ChangePriceBtn", "HUD/Gameplay/DataPrompt"},
       {"HUD/Gameplay/PickUp", "HUD/Gameplay/BtnInteract", "HUD/PanelController/Joystick", "HUD/Gameplay/MoveBtn"}},
      {"carrying", {"HUD/Gameplay/DropBtn", "HUD/Gameplay/FillShelfBtn"}, {"HUD/Gameplay/DropBtn"}},
      {"price panel", {"HUD/PanelPrices"}, {"HUD/PanelPrices/Frame/ConfirmArea/ConfirmPrice"}},
      {"settings",
       {"HUD/PanelSettings"},
       {"HUD/PanelSettings/Frame/SettingsBody/MusicToggle", "HUD/PanelSettings/Frame/SettingsBody/SoundToggle"}},
      {"computer",
       {"HUD/PanelComputer", "HUD/PanelComputer/computerBg/shopPage/PanelBasket/OrderBtn"},
       {"HUD/PanelComputer/computerBg/shopPage/Deliveries/SkipByEnergy",
        "HUD/PanelComputer/computerBg/shopPage/Deliveries/SkipByAd",
        "HUD/PanelComputer/computerBg/shopPage/PanelBasket/OrderBtn"}},
      {"cash drawer",
       {"Payment/CashDrawer"},
       {"Payment/CashDrawer/1c", "Payment/CashDrawer/50c", "Payment/CashDrawer/$1", "Payment/CashDrawer/$50",
        "Payment/CashDrawer/CashOk"}},
      {"card terminal", {"Payment/CardTerminal"}, {"Payment/CardTerminal/KeyCheck", "Payment/CardTerminal/Key0"}},
      {"day's end", {"Payment/EndDayPanel"}, {"Payment/EndDayPanel/Card/NextDay"}},
  };
  return screens;
}

TEST_F(BannerArea, NothingThePlayerPressesLiesUnderTheBanner) {
  for (const glm::ivec2 size : {glm::ivec2(844, 390), glm::ivec2(1280, 720), glm::ivec2(1920, 1080)}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    Size(size);
    GameObject* pickUp = Object("HUD/Gameplay/PickUp");
    pickUp->SetActive(true);
    // The button's place with the whole window free, kept to compare with its place after the
    // banner hides.
    const auto without = ui->ScreenRectOf(pickUp);
    ASSERT_TRUE(without);

    std::unique_ptr<ads::BannerView> banner = ShowBanner();
    ASSERT_TRUE(banner->onScreen());
    const auto [bmin, bmax] = banner->ScreenRect();
    const UiRect ad{bmin, bmax};
    // A banner of next to no height would let the overlap checks below pass without proving
    // anything.
    ASSERT_GT(ad.height(), 40.f);
    EXPECT_FLOAT_EQ(ui->safeAreaInsets().bottom, ad.height());
    // The crosshair keeps marking the aiming ray, the screen's centre.
    const auto aim = ui->ScreenPointOf(Object("HUD/Gameplay/Crosshair"));
    ASSERT_TRUE(aim);
    // The centre of the whole window, not of the space above the banner: at 844x390 that is (422,
    // 195), while a 50 px banner would pull a shifted crosshair up to y 170.
    EXPECT_NEAR(aim->x, size.x * 0.5f, 1.f);
    EXPECT_NEAR(aim->y, size.y * 0.5f, 1.f);
    for (const Screenful& s : Screens()) {
      SCOPED_TRACE(s.what);
      SetActive(s.open, true);
      // No frame runs between opening the objects and reading their rectangles, so the layout is
      // brought up to date by hand.
      ui->Layout();
      for (const std::string& c : s.controls) {
        const auto r = ui->ScreenRectOf(Object(c));
        ASSERT_TRUE(r) << c << " is not on screen";
        // Screen y grows downwards here, so this compares the control's lower edge with the
        // banner's top. With a 50 px banner on a 390 px window the edge may reach 340.5, the half
        // pixel being room for rounding.
        EXPECT_LE(r->max.y, ad.min.y + 0.5f) << c;
      }
      // And whatever else can be pressed now.
      for (auto* sel : GameObject::FindObjectsOfType<engine::Selectable>()) {
        const auto r = ui->ScreenRectOf(sel->gameObject());
        // Selectables without a screen rectangle cannot be pressed and are passed over, as is
        // whatever sits under ServiceOverlay, which is not one of the play scene's own screens.
        if (r && !sel->gameObject()->path().starts_with("ServiceOverlay")) {
          EXPECT_FALSE(r->Overlaps(ad)) << sel->gameObject()->path();
        }
      }
      // Closed again so that the next entry is judged by itself. This also switches off PickUp,
      // which the walking entry lists, hence the SetActive(true) on it further down.
      SetActive(s.open, false);
    }

    // Hidden, the screens have the whole window again.
    banner->Hide();
    // The frame lets the hidden banner's inset be taken back before it is read.
    Frames(1);
    EXPECT_EQ(ui->safeAreaInsets(), engine::UiInsets{});
    pickUp->SetActive(true);
    const auto back = ui->ScreenRectOf(pickUp);
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->max.y, without->max.y, 0.5f);
    // Shows that the button's normal place does reach into the banner's strip, so the earlier
    // checks passed because the layout moved it.
    EXPECT_GT(back->max.y, ad.min.y) << "low again, where the banner was";
    pickUp->SetActive(false);
  }
}

TEST_F(BannerArea, TheCardTerminalLeavesTheTotalInSight) {
  auto* reg = GameObject::FindObjectOfType<CashRegister>();
  ToviCharacter* player = ToviCharacter::instance.get();
  ASSERT_TRUE(reg && reg->PriceTotal && reg->CameraReference && player && player->CameraTransform);
  // The counter's payment view, a long total on the register's screen.
  player->CameraTransform->SetPositionAndRotation(reg->CameraReference->position(), reg->CameraReference->rotation());
  engine::Text* total = reg->PriceTotal.get();
  total->text = "123.45$";
  GameObject* terminal = Object("Payment/CardTerminal");
  terminal->SetActive(true);
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  for (const glm::ivec2 size : {glm::ivec2(844, 390), glm::ivec2(1280, 720), glm::ivec2(1920, 1080)})
    for (const bool withBanner : {false, true}) {
      SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y) + (withBanner ? " with the banner" : ""));
      Size(size);
      std::unique_ptr<ads::BannerView> banner = withBanner ? ShowBanner() : nullptr;
      Frames(1);
      // Set again after the frame, so the terminal is up for the layout whatever that frame did to
      // it.
      terminal->SetActive(true);
      ui->Layout();
      // Where the total's characters stand on the world canvas of the register's screen.
      auto* rt = total->gameObject()->GetComponent<engine::RectTransform>();
      engine::Canvas* canvas = rt->canvas();
      ASSERT_NE(canvas, nullptr);
      const glm::vec2 text = engine::UiSystem::MeasureText(total->text, total->fontSize, 0.f);
      // The measured text is taken to be centred in its rectangle, so its corners lie half its
      // size away from this point.
      const glm::vec2 mid = rt->canvasRect().center();
      const glm::vec2 ws = canvas->worldSize, cs = canvas->worldCanvasSize;
      // Starts inside out, so the first corner replaces both ends.
      UiRect seen{glm::vec2(1e9f), glm::vec2(-1e9f)};
      for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)}) {
        const glm::vec2 p = mid + corner * text * 0.5f;  // canvas units, y up from the bottom
        // Canvas units count from the lower left corner, while the canvas's local space has its
        // origin in the middle. A p.x of 0 gives -ws.x / 2, a quarter of cs.x gives -ws.x / 4 and
        // the full cs.x gives +ws.x / 2.
        const glm::vec3 local(-0.5f * ws.x + p.x * ws.x / cs.x, -0.5f * ws.y + p.y * ws.y / cs.y, 0.f);
        const glm::vec3 s = cam->WorldToScreenPoint(canvas->transform()->TransformPoint(local));
        // A point behind the camera has no meaningful place on screen and would spoil the bounds.
        ASSERT_GT(s.z, 0.f);
        // The canvas may be seen at an angle, so the bounds are grown over the four projected
        // corners.
        seen.min = glm::min(seen.min, glm::vec2(s));
        seen.max = glm::max(seen.max, glm::vec2(s));
      }
      const auto keys = ui->ScreenRectOf(terminal);
      ASSERT_TRUE(keys);
      EXPECT_GE(seen.min.x, 0.f);
      EXPECT_FALSE(seen.Overlaps(*keys)) << "the total spans x " << seen.min.x << ".." << seen.max.x
                                         << ", the terminal starts at " << keys->min.x;
      // Nothing else of the game's screens covers it either.
      const engine::UiHit hit = ui->Raycast(seen.center());
      // Accepts no hit, a hit outside the UI, the total itself or something under the register's
      // own canvas. Another UI object at the total's centre fails and is named by its path.
      EXPECT_TRUE(!hit.object || !hit.ui || hit.object == total->gameObject() ||
                  hit.object->transform()->IsChildOf(canvas->transform()))
          << hit.object->path();
    }
}

}  // namespace

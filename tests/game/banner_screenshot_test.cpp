// Pictures of the play scene's screens with the bottom banner advertisement shown, at a small
// phone and at 1280x720: the walking view with its buttons, the price panel, the settings, the
// computer's order page, both payment screens at the counter and the day's end. Drawn through the
// GL backend (offscreen) into <build>/screenshots, or $TOVI_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "PictureFixture.h"
#include "engine/services/AdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/customers/CashRegister.h"
#include "game/player/ToviCharacter.h"

namespace {

using engine::GameObject;
namespace ads = engine::ads;

class BannerLook : public gametest::PictureTest {
 protected:
  void CloseAds() {
    for (int i = 0; i < 10 && ads::AdNetwork::Get().showing(); ++i) {
      ads::AdNetwork::Get().CloseShownAd();
      Frames(2);
    }
  }
  void Show(const char* path, bool on) {
    GameObject* g = scene->Find(path, true);
    ASSERT_NE(g, nullptr) << path;
    g->SetActive(on);
  }
  // `arrange` runs after the frames, so what the game hides on its own stays shown.
  void Shoot(const std::string& name, const std::string& size, const std::function<void()>& arrange = {}) {
    CloseAds();
    Frames(2);
    if (arrange) arrange();
    Draw("banner-" + name + "-" + size + ".png");
  }
};

TEST_F(BannerLook, EveryScreenAboveTheBanner) {
  engine::ServiceConfig::Overrides().consentDialog = false;
  ToviController* controller = StartPlayScene();
  ASSERT_NE(controller, nullptr);
  if (controller->welcomeScreen) controller->welcomeScreen->SetActive(false);
  if (controller->ObjectiveScreen) controller->ObjectiveScreen->SetActive(false);
  ads::AdNetwork::Get().settings().loadLatency = 0;
  ads::AdNetwork::Get().settings().failRate = 0;
  ToviCharacter* player = ToviCharacter::instance.get();
  auto* reg = GameObject::FindObjectOfType<CashRegister>();
  ASSERT_TRUE(player && reg && reg->PriceTotal);

  const char* buttons[] = {"HUD/Gameplay/BtnInteract",    "HUD/Gameplay/PickUp",     "HUD/Gameplay/UnpackItem",
                           "HUD/Gameplay/ChangePriceBtn", "HUD/Gameplay/DataPrompt", "HUD/Gameplay/MoveBtn"};
  for (const glm::ivec2 size : {glm::ivec2(844, 390), glm::ivec2(1280, 720)}) {
    const std::string tag = std::to_string(size.x) + "x" + std::to_string(size.y);
    SCOPED_TRACE(tag);
    window->SetSize(size.x, size.y);
    // An anchored adaptive banner is sized for the screen it loads on.
    ads::BannerView banner(
        "layout-banner",
        ads::AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(ads::AdSize::FullWidth),
        ads::AdPosition::Bottom);
    banner.LoadAd({});
    Frames(3);
    ASSERT_TRUE(banner.onScreen());

    Shoot("hud", tag, [&] {
      for (const char* b : buttons) Show(b, true);
    });
    for (const char* b : buttons) Show(b, false);
    for (const char* panel : {"HUD/PanelPrices", "HUD/PanelSettings", "Payment/EndDayPanel"}) {
      Show(panel, true);
      Shoot(std::string(panel).substr(std::string(panel).find('/') + 1), tag);
      Show(panel, false);
    }
    Show("HUD/PanelComputer", true);
    Shoot("computer", tag, [&] {
      Show("HUD/PanelComputer/computerBg/shopPage/PanelBasket/OrderBtn", true);
      Show("HUD/PanelComputer/computerBg/shopPage/PanelBasket/ClearBasket", true);
    });
    Show("HUD/PanelComputer", false);

    // The counter's payment view, the total on the register's screen.
    reg->PriceTotal->text = "5.92$";
    engine::Transform* cam = player->CameraTransform.get();
    const glm::vec3 eye = cam->localPosition();
    const glm::quat turn = cam->localRotation();
    cam->SetPositionAndRotation(reg->CameraReference->position(), reg->CameraReference->rotation());
    Show("Payment/CardTerminal", true);
    if (player->inputText) player->inputText->text = "5.";
    Shoot("card", tag);
    Show("Payment/CardTerminal", false);
    Show("Payment/CashDrawer", true);
    Shoot("cash", tag);
    Show("Payment/CashDrawer", false);
    cam->SetLocalPosition(eye);
    cam->SetLocalRotation(turn);
  }
}

}  // namespace

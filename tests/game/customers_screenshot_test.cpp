// Pictures of customers in the real play scene, rendered through the GL backend (offscreen):
// the aisles with customers shopping and queueing, and both payment screens at the counter,
// reached by running the game. Pictures go to <build>/screenshots, or $TOVI_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>

#include "PictureFixture.h"
#include "StockedShelf.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/services/AdNetwork.h"
#include "engine/ui/UiSystem.h"
#include "game/customers/CashRegister.h"
#include "game/customers/NPC.h"
#include "game/customers/ToviNPC.h"
#include "game/player/BooleanManager.h"
#include "game/player/ToviCharacter.h"

namespace {

class CustomerLook : public gametest::PictureTest {
 protected:
  // The picture, and a check that it shows a scene rather than a blank or a single colour.
  void Shoot(const std::string& file) {
    // An interstitial the counter opened would hide what the picture is for.
    for (int i = 0; i < 10 && engine::ads::AdNetwork::Get().showing(); ++i) {
      engine::ads::AdNetwork::Get().CloseShownAd();
      Frames(2);
    }
    Draw(file);
    if (HasFatalFailure()) return;
    engine::Bitmap img;
    ASSERT_TRUE(renderer->CaptureFrame(img));
    std::set<uint32_t> colours;
    for (std::size_t p = 0; p + 3 < img.rgba.size(); p += 4 * 37)
      colours.insert((uint32_t(img.rgba[p]) << 16) | (uint32_t(img.rgba[p + 1]) << 8) | img.rgba[p + 2]);
    EXPECT_GT(colours.size(), 100u);
  }
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
};

TEST_F(CustomerLook, AislesAndBothPaymentScreens) {
  engine::ServiceConfig::Overrides().consentDialog = false;
  ToviController* controller = StartPlayScene();
  ASSERT_NE(controller, nullptr);
  auto* flags = engine::GameObject::FindObjectOfType<BooleanManager>(true);
  auto* reg = engine::GameObject::FindObjectOfType<CashRegister>();
  auto* spawner = engine::GameObject::FindObjectOfType<ToviNPC>();
  ToviCharacter* player = ToviCharacter::instance.get();
  if (controller->welcomeScreen) controller->welcomeScreen->SetActive(false);
  if (controller->ObjectiveScreen) controller->ObjectiveScreen->SetActive(false);
  const char* goods[] = {"VANILLA YOGURT", "CHOCO BAR", "GUMMY BEARS", "CHOCO BAR", "GUMMY BEARS"};
  for (int i = 0; i < 5; ++i) {
    Store().SetFloat(goods[i], 1.5f);
    stockedshelf::Place(i % 2 ? "SnackShelf" : "SweetShelf", goods[i], {-5.f + 2.6f * static_cast<float>(i), 0.f, 7.f},
                        180.f, 24);
  }
  flags->IsClosed = false;
  spawner->LimitCharacter = spawner->RandomTotalBuyers = 7;
  spawner->TimeBtw = 1000.f;
  // A moment with people at the shelves and in the queue.
  auto count = [&](const char* state) {
    int n = 0;
    for (const auto& r : spawner->Spawned()) n += r && r->StateName() == state ? 1 : 0;
    return n;
  };
  Seconds(15.0);
  RunUntil([&] { return count("picking") >= 2 && count("queueing") >= 1; }, 60);
  // The aisles from the entrance side, over the player's shoulder.
  engine::Transform* cam = player->CameraTransform.get();
  ASSERT_NE(cam, nullptr);
  auto* hud = engine::GameObject::Find("HUD");
  if (hud) hud->SetActive(false);
  for (int i = 0; i < 2; ++i) {
    cam->SetPosition({5.6f, 2.6f, 0.4f});
    cam->SetEulerAngles({20, -50, 0});
    Frames(1);
  }
  Shoot("customers.png");
  if (hud) hud->SetActive(true);

  // Behind the counter: serve until a card and a cash customer have paid.
  player->EnterCashCounter();
  bool card = false, cash = false;
  for (int served = 0; served < 8 && !(card && cash); ++served) {
    ASSERT_TRUE(RunUntil([&] { return flags->IsBusyWithItems; }, 120));
    NPC* npc = reg->Serving();
    ASSERT_NE(npc, nullptr);
    npc->Mode = !card ? ModePayement::MasterCard : ModePayement::Cash;
    Seconds(0.6);
    for (auto& slot : reg->Slots)
      if (slot && slot->childCount() > 0) player->InteractWithItem(slot->GetChild(0)->gameObject());
    ASSERT_TRUE(RunUntil([&] { return flags->IsCheckingMethode; }, 10));
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(reg->RunningTotal()));
    if (npc->Mode == ModePayement::MasterCard) {
      player->InteractWithCard(npc->Bankcard->gameObject());
      for (const char* c = text; *c; ++c) player->Input(std::string(1, *c));
      Seconds(2.2);
      Shoot("payment-card.png");
      player->CheckCardAmount();
      card = true;
    } else {
      player->InteractWithCash(npc->CashHandy->gameObject());
      float change = player->changeGivebackToCustomer;
      for (float d : {50.f, 20.f, 10.f, 5.f, 1.f, 0.5f, 0.25f, 0.1f, 0.05f, 0.01f})
        while (change >= d - 0.004f) {
          player->AddValue(d);
          change -= d;
        }
      Seconds(2.2);
      Shoot("payment-cash.png");
      player->OkBtnPressed();
      cash = true;
    }
    Seconds(3.0);
  }
  EXPECT_TRUE(card && cash);
}

}  // namespace

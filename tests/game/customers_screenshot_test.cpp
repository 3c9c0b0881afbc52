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
#include <string>
#include <tuple>
#include <utility>

#include "CounterPayment.h"
#include "PictureFixture.h"
#include "StockedShelf.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/services/AdNetwork.h"
#include "engine/ui/UiSystem.h"
#include "game/core/BooleanManager.h"
#include "game/core/ToviRef.h"
#include "game/customers/CashRegister.h"
#include "game/customers/NPC.h"
#include "game/customers/SideCashier.h"
#include "game/customers/ToviNPC.h"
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
    const bool byCard = npc->Mode == ModePayement::MasterCard;
    gametest::TakePayment(player, npc, reg->RunningTotal());
    Seconds(2.2);
    Shoot(byCard ? "payment-card.png" : "payment-cash.png");
    gametest::ConfirmPayment(player, npc);
    (byCard ? card : cash) = true;
    Seconds(3.0);
  }
  EXPECT_TRUE(card && cash);
}

// The counter as the player sees it from behind, at a phone's size and a laptop's: the customer
// holds its card or note out over the counter.
class CounterLook : public CustomerLook, public ::testing::WithParamInterface<std::pair<int, int>> {
 public:
  CounterLook() { std::tie(width, height) = GetParam(); }

 protected:
  // The play scene without the first start's screens.
  bool StartShop() {
    engine::ServiceConfig::Overrides().consentDialog = false;
    ToviController* controller = StartPlayScene();
    if (!controller) return false;
    if (controller->welcomeScreen) controller->welcomeScreen->SetActive(false);
    if (controller->ObjectiveScreen) controller->ObjectiveScreen->SetActive(false);
    flags = engine::GameObject::FindObjectOfType<BooleanManager>(true);
    spawner = engine::GameObject::FindObjectOfType<ToviNPC>();
    player = ToviCharacter::instance.get();
    return flags && spawner && player;
  }
  BooleanManager* flags = nullptr;
  ToviNPC* spawner = nullptr;
  ToviCharacter* player = nullptr;
};

TEST_P(CounterLook, TheCardAndTheNoteHeldOut) {
  ASSERT_TRUE(StartShop());
  auto* reg = engine::GameObject::FindObjectOfType<CashRegister>();
  Store().SetFloat("CHOCO BAR", 1.5f);
  stockedshelf::Place("SweetShelf", "CHOCO BAR", {-1.5f, 0.f, 6.5f}, 180.f, 24);
  flags->IsClosed = false;
  spawner->LimitCharacter = spawner->RandomTotalBuyers = 2;
  spawner->TimeBtw = 1000.f;
  player->EnterCashCounter();
  for (ModePayement mode : {ModePayement::MasterCard, ModePayement::Cash}) {
    ASSERT_TRUE(RunUntil([&] { return flags->IsBusyWithItems; }, 120));
    NPC* npc = reg->Serving();
    ASSERT_NE(npc, nullptr);
    npc->Mode = mode;
    Seconds(0.6);
    for (auto& slot : reg->Slots)
      if (slot && slot->childCount() > 0) player->InteractWithItem(slot->GetChild(0)->gameObject());
    ASSERT_TRUE(RunUntil([&] { return flags->IsCheckingMethode; }, 10));
    Seconds(1.5);
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    Shoot(std::string(mode == ModePayement::Cash ? "counter-note-" : "counter-card-") + size + ".png");
    // Served, so the next one comes up.
    gametest::PayAtTheCounter(player, npc, reg->RunningTotal());
    Seconds(4.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, CounterLook, ::testing::Values(std::pair{844, 390}, std::pair{1280, 720}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// The side checkout in the first expansion's room, its employee serving a customer.
TEST_P(CounterLook, TheSideCashierAtWork) {
  Store().SetString(ToviRef::ExpandBoxOne, "done");
  ASSERT_TRUE(StartShop());
  Store().SetFloat("CHOCO BAR", 1.5f);
  stockedshelf::Place("SweetShelf", "CHOCO BAR", {-11.8f, 0.f, 4.f}, 90.f, 24);
  stockedshelf::Place("SweetShelf", "CHOCO BAR", {-1.5f, 0.f, 6.5f}, 180.f, 24);
  flags->IsClosed = false;
  spawner->LimitCharacter = spawner->RandomTotalBuyers = 4;
  spawner->TimeBtw = 1000.f;
  Frames(2);
  auto* side = engine::GameObject::FindObjectOfType<SideCashier>();
  ASSERT_NE(side, nullptr);
  ASSERT_TRUE(RunUntil([&] { return side->IsBusy; }, 120));
  Seconds(1.0);
  engine::Transform* cam = ToviCharacter::instance->CameraTransform.get();
  for (int i = 0; i < 2; ++i) {
    cam->SetPosition({-7.8f, 2.1f, 5.2f});
    cam->SetEulerAngles({16, -52, 0});
    Frames(1);
  }
  Shoot("side-cashier-" + std::to_string(width) + "x" + std::to_string(height) + ".png");
}

}  // namespace

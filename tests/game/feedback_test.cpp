// Short feedback in the real play scene: the notification queue and its timings, the pick-up
// prompt, the focus glow, and the shop-name entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameTestUtil.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/BooleanManager.h"
#include "game/core/ToviLinker.h"
#include "game/core/ToviMods.h"
#include "game/core/ToviRef.h"
#include "game/hub/LoginPanel.h"
#include "game/hub/ToviUI.h"
#include "game/player/ToviCharacter.h"
#include "game/progress/TutorialManager.h"
#include "game/stock/ToviBox.h"

using gametest::GameTest;
using Notes = std::vector<std::string>;

namespace {

class FeedbackTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Store().SetString("ToviLauncher", "done");
    c = StartPlayScene();
    ASSERT_NE(c, nullptr);
  }
  Notes OnScreen() { return c->NotificationsOnScreen(); }
  ToviController* c = nullptr;
};

TEST_F(FeedbackTest, ASingleNoticeShowsAfterAPauseAndGoesByItself) {
  c->SpawnNotification({"Order has arrived!"});
  Seconds(0.25);
  EXPECT_EQ(OnScreen(), Notes{});
  Seconds(0.1);
  EXPECT_EQ(OnScreen(), Notes{"Order has arrived!"});
  EXPECT_FALSE(c->isNotificationActive);
  Seconds(1.7);  // 2.05 s after the call: past the longest stay
  EXPECT_EQ(OnScreen(), Notes{});

  c->SpawnNotification({});
  Seconds(1);
  EXPECT_EQ(OnScreen(), Notes{});
}

TEST_F(FeedbackTest, AnOrderShowsItsHeaderThenEachNameOnlyTheFirstOrder) {
  c->SpawnNotification({"WATER", "BIG EGG", "PURE BEEF"});
  Frames(1);
  EXPECT_TRUE(c->isNotificationActive);
  EXPECT_EQ(OnScreen(), Notes{"ITEMS ORDERD"});
  Seconds(0.5);
  // A second order while the header is up: no header, no suffix.
  c->SpawnNotification({"VIN CHIPS", "WATER"});
  Seconds(0.35);
  EXPECT_EQ(OnScreen(), (Notes{"ITEMS ORDERD", "VIN CHIPS"}));
  Seconds(0.7);  // 1.55 s after the first order: the header is gone, the first name is due
  EXPECT_FALSE(c->isNotificationActive);
  Notes now = OnScreen();
  EXPECT_EQ(std::count(now.begin(), now.end(), "ITEMS ORDERD"), 0);
  Seconds(0.3);
  now = OnScreen();
  EXPECT_NE(std::find(now.begin(), now.end(), "WATER ARRIVED"), now.end());
  Seconds(0.3);
  now = OnScreen();
  EXPECT_NE(std::find(now.begin(), now.end(), "BIG EGG ARRIVED"), now.end());
  Seconds(0.3);
  now = OnScreen();
  EXPECT_NE(std::find(now.begin(), now.end(), "PURE BEEF ARRIVED"), now.end());
  Seconds(2);
  EXPECT_EQ(OnScreen(), Notes{});
}

TEST_F(FeedbackTest, PickUpPromptForTheBoxInSight) {
  ToviLinker* linker = c->gameObject()->GetComponent<ToviLinker>();
  ToviCharacter* player = ToviCharacter::instance.get();
  ASSERT_TRUE(linker && player);
  engine::GameObject* boxObject = engine::Instantiate(c->ModsController->BoxSmall.get());
  ToviBox* box = boxObject->GetComponent<ToviBox>();
  box->ItemName = "WATER";
  box->IconItem = "icon_water";

  c->ActivateInventory(box, true);
  EXPECT_TRUE(ToviLinker::IsShown(linker->PickUp));
  EXPECT_TRUE(ToviLinker::IsShown(linker->DataPrompt));
  engine::Transform* prompt = linker->DataPrompt->transform();
  EXPECT_EQ(prompt->GetChild(0)->gameObject()->GetComponentInChildren<engine::Text>(true)->text, "WATER");
  EXPECT_EQ(prompt->GetChild(1)->gameObject()->GetComponentInChildren<engine::Image>(true)->sprite, "icon_water");

  // The first pick-up completes the tutorial step and asks for the next hint.
  Seconds(1);  // analytics is up
  const uint64_t since = engine::Log::lastSeq();
  linker->PickUp->onClick.Invoke();
  EXPECT_TRUE(box->BoxInUse);
  EXPECT_EQ(player->BoxHolding.get(), box);
  EXPECT_FALSE(ToviLinker::IsShown(linker->PickUp));
  EXPECT_EQ(Store().GetInt("ScreenPickedDeliveryItems"), 1);
  EXPECT_EQ(TutorialManager::instance->requestedStates, std::vector<int>{3});
  EXPECT_TRUE(engine::Log::Contains("Firebase Event Triggered : PickUpItemsBox", since));

  c->ActivateInventory(nullptr, false);
  EXPECT_FALSE(ToviLinker::IsShown(linker->DataPrompt));

  // With the eraser in hand there is no prompt (the eraser is refused while a box is carried).
  player->BOOL->IsHoldingBox = false;
  player->SetEraser(true);
  c->ActivateInventory(box, true);
  EXPECT_FALSE(ToviLinker::IsShown(linker->PickUp));
  EXPECT_FALSE(ToviLinker::IsShown(linker->DataPrompt));
  player->SetEraser(false);

  // A box gone before the press: only the tutorial step and the event.
  c->ActivateInventory(box, true);
  engine::Destroy(boxObject);
  Frames(1);
  linker->PickUp->onClick.Invoke();
  EXPECT_EQ(player->BoxHolding.get(), nullptr);
}

TEST_F(FeedbackTest, FocusGlowTurnsTowardRedForTheDoorAndFadesAway) {
  ToviMods* mods = c->ModsController.get();
  engine::GameObject* closeStatus = engine::GameObject::Find("CloseStatus");
  ASSERT_NE(closeStatus, nullptr);
  engine::GameObject* door = closeStatus->transform()->parent()->gameObject();
  engine::GameObject* computer = engine::GameObject::Find("InteractComputer");
  ASSERT_TRUE(mods && door && computer);
  auto emission = [](engine::GameObject* g) {
    return g->GetComponentsInChildren<engine::MeshRenderer>(true).front()->material.GetColor("_EmissionColor");
  };
  const glm::vec4 start = emission(computer);
  mods->SetHigh(computer, true);
  const glm::vec4 grey(1.f / 3.f);
  EXPECT_NEAR(emission(computer).r, start.r + (grey.r - start.r) * 0.3f, 1e-6f);
  EXPECT_TRUE(computer->GetComponentsInChildren<engine::MeshRenderer>(true).front()->material.emission);
  for (int i = 0; i < 40; ++i) mods->SetHigh(door, true);
  EXPECT_NEAR(emission(door).r, 1.f, 1e-3f);
  EXPECT_NEAR(emission(door).g, 0.f, 1e-3f);
  // Once the aim moves on, the per-frame fade takes every glow back to black.
  Seconds(1);
  EXPECT_NEAR(emission(door).r, 0.f, 1e-3f);
  EXPECT_NEAR(emission(computer).r, 0.f, 1e-3f);
}

TEST_F(FeedbackTest, ShopNameEntry) {
  ToviUI* ui = c->gameObject()->GetComponent<ToviUI>();
  c->SetNameChange();
  EXPECT_TRUE(c->BlockTutorial);
  ASSERT_TRUE(ui->PanelLoginName->activeSelf());
  LoginPanel* login = ui->PanelLoginName->GetComponent<LoginPanel>();
  ASSERT_TRUE(login && login->fieldValue && login->BtnVerifie);
  EXPECT_EQ(login->fieldValue->text(), "Super Market");
  Frames(1);  // its start step saves the pre-filled name at once
  EXPECT_EQ(Store().GetString(ToviRef::NameStore), "Super Market");
  EXPECT_EQ(c->NameStore->text, "Super Market");

  login->fieldValue->SetText("");
  Frames(1);
  EXPECT_FALSE(login->BtnVerifie->gameObject()->activeSelf());
  login->fieldValue->SetText("Corner Shop");
  Frames(1);
  EXPECT_TRUE(login->BtnVerifie->gameObject()->activeSelf());
  login->BtnVerifie->onClick.Invoke();
  EXPECT_EQ(Store().GetString(ToviRef::NameStore), "Corner Shop");
  EXPECT_EQ(c->NameStore->text, "Corner Shop");
  EXPECT_TRUE(engine::GameObject::FindObjectOfType<BooleanManager>(true)->IsStoreStart);

  // The next start shows the saved name, and the entry offers it again.
  c = RestartPlayScene();
  EXPECT_EQ(c->NameStore->text, "Corner Shop");
  c->SetNameChange();
  EXPECT_EQ(c->gameObject()->GetComponent<ToviUI>()->PanelLoginName->GetComponent<LoginPanel>()->fieldValue->text(),
            "Corner Shop");
}

}  // namespace

TEST_F(FeedbackTest, NoticesCollapseRepeatsAndKeepAFew) {
  auto countOf = [&](const std::string& text) -> std::string {
    engine::Transform* list = c->NotificationPref->transform()->parent();
    for (int i = 0; i < list->childCount(); ++i)
      if (engine::GameObject* g = list->GetChild(i)->gameObject();
          g->activeSelf() && !g->IsDestroyPending() && g->GetComponentInChildren<engine::Text>()->text == text) {
        engine::Transform* badge = g->transform()->Find("Count");
        return badge && badge->gameObject()->activeInHierarchy()
                   ? badge->gameObject()->GetComponentInChildren<engine::Text>()->text
                   : "";
      }
    return "?";
  };
  // Customers turned away one after another: one notice, counted.
  for (int i = 0; i < 5; ++i) {
    c->SpawnNotification({"Comeback Later Shop Is CLOSED!"});
    Seconds(0.35);
  }
  EXPECT_EQ(OnScreen(), Notes{"Comeback Later Shop Is CLOSED!"});
  EXPECT_EQ(countOf("Comeback Later Shop Is CLOSED!"), "\u00d75");
  Seconds(2);
  EXPECT_EQ(OnScreen(), Notes{});
  c->SpawnNotification({"Comeback Later Shop Is CLOSED!"});
  Seconds(0.35);
  EXPECT_EQ(countOf("Comeback Later Shop Is CLOSED!"), "");  // a fresh one, once gone

  // Five different notices at once: the newest few.
  Seconds(2);
  for (const char* text : {"A", "B", "C", "D", "E"}) c->SpawnNotification({text});
  Seconds(0.35);
  EXPECT_EQ(OnScreen(), (Notes{"C", "D", "E"}));
}

TEST_F(FeedbackTest, EraseAndSoundShowTheirStateAndEraseTogglesOff) {
  ToviLinker* linker = c->LinkerController.get();
  ASSERT_TRUE(linker && linker->ActiveEraser && linker->SoundBtn);
  auto badge = [](engine::Button* b) {
    engine::Transform* t = b->gameObject()->transform()->Find("State");
    return t && t->gameObject()->activeInHierarchy();
  };
  auto* flags = c->CharacterController->BOOL.get();
  ASSERT_NE(flags, nullptr);
  EXPECT_FALSE(badge(linker->ActiveEraser.get()));
  linker->ActiveEraser->onClick.Invoke();
  Frames(1);
  EXPECT_TRUE(flags->IsEraser);
  EXPECT_TRUE(badge(linker->ActiveEraser.get()));
  linker->ActiveEraser->onClick.Invoke();  // the second press puts it away
  Frames(1);
  EXPECT_FALSE(flags->IsEraser);
  EXPECT_FALSE(badge(linker->ActiveEraser.get()));

  EXPECT_FALSE(badge(linker->SoundBtn.get()));
  linker->SoundBtn->onClick.Invoke();
  Frames(1);
  EXPECT_FALSE(c->soundIsOn);
  EXPECT_TRUE(badge(linker->SoundBtn.get()));
  linker->SoundBtn->onClick.Invoke();
  Frames(1);
  EXPECT_TRUE(c->soundIsOn);
  EXPECT_FALSE(badge(linker->SoundBtn.get()));
}

// The settings panel's buttons are bound by the settings to what the hub and the player give them:
// opening sets the door and the computer aside, closing hides the panel and brings them back.
TEST_F(FeedbackTest, TheSettingsPanelSetsTheDoorAndComputerAsideUntilItCloses) {
  ToviLinker* linker = c->LinkerController.get();
  ToviUI* ui = c->UIController.get();
  ToviCharacter* player = c->CharacterController.get();
  ASSERT_TRUE(linker && linker->SettingBtn && ui && ui->PanelSettings && player);
  ASSERT_TRUE(player->doorObject && player->computerObject);
  engine::Button* close = nullptr;
  for (engine::Button* b : ui->PanelSettings->GetComponentsInChildren<engine::Button>(true))
    if (b->gameObject()->name == "Close") close = b;
  ASSERT_NE(close, nullptr);

  linker->SettingBtn->onClick.Invoke();
  Frames(1);
  EXPECT_TRUE(ui->PanelSettings->activeSelf());
  EXPECT_FALSE(player->doorObject->activeSelf());
  EXPECT_FALSE(player->computerObject->activeSelf());

  close->onClick.Invoke();
  Frames(1);
  EXPECT_FALSE(ui->PanelSettings->activeSelf());
  EXPECT_TRUE(player->doorObject->activeSelf());
  EXPECT_TRUE(player->computerObject->activeSelf());
}

TEST_F(FeedbackTest, TheEmptyShopNamePillSaysWhatItIsFor) {
  engine::Transform* hint = c->NameStore->transform()->parent()->Find("Placeholder");
  ASSERT_NE(hint, nullptr);
  c->NameStore->text = "";
  Frames(1);
  EXPECT_TRUE(hint->gameObject()->activeInHierarchy());
  EXPECT_FALSE(hint->gameObject()->GetComponent<engine::Text>()->text.empty());
  c->NameStore->text = "TOVI MART";
  Frames(1);
  EXPECT_FALSE(hint->gameObject()->activeInHierarchy());
}

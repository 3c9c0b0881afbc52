#pragma once
// The real play scene with the player placed and aimed by hand, and the action buttons pressed
// only when they are shown and pressable, as a finger would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestUtil.h"
#include "engine/physics/Physics.h"
#include "game/core/BooleanManager.h"
#include "game/core/ToviLinker.h"
#include "game/player/ToviCharacter.h"
#include "game/progress/TutorialState.h"
#include "game/stock/ManagerSpawning.h"
#include "game/stock/ToviBox.h"

namespace gametest {

class InteractionTest : public GameTest {
 protected:
  // The play scene; `firstStart` leaves the launch marker empty (tutorial deliveries arrive).
  void Start(bool firstStart) {
    if (!firstStart) Store().SetString("ToviLauncher", "done");
    c = StartPlayScene();
    ASSERT_NE(c, nullptr);
    Bind();
  }
  void Restart() {
    c = RestartPlayScene();
    ASSERT_NE(c, nullptr);
    Bind();
  }
  void Bind() {
    player = ToviCharacter::instance.get();
    ASSERT_NE(player, nullptr);
    linker = c->gameObject()->GetComponent<ToviLinker>();
    flags = player->BOOL.get();
  }
  // Marks the tutorial steps up to and including `last` as done.
  void TutorialThrough(TutorialState last) {
    for (int i = 0; i <= static_cast<int>(last); ++i) SetTutorialFlag(static_cast<TutorialState>(i), 1);
  }
  // Puts the player's feet at `p`.
  void StandAt(glm::vec3 p) {
    player->transform()->SetPosition(p + glm::vec3(0.f, 1.02f, 0.f));
    engine::Physics::SyncTransforms();
  }
  // Turns the camera toward a world point and lets one frame decide.
  void Aim(glm::vec3 target, int frames = 2) {
    engine::Transform* cam = player->CameraTransform.get();
    cam->SetRotation(engine::LookRotation(target - cam->position()));
    Frames(frames);
  }
  void StandAndAim(glm::vec3 feet, glm::vec3 target, int frames = 2) {
    StandAt(feet);
    Aim(target, frames);
  }
  bool Shown(engine::Button* b) { return ToviLinker::IsShown(b) && b->gameObject()->activeInHierarchy(); }
  bool Offered(engine::Button* b) { return Shown(b) && ToviLinker::IsPressable(b); }
  // A press as a finger makes it: refused unless the button is offered.
  bool Press(engine::Button* b) {
    if (!Offered(b)) return false;
    b->onClick.Invoke();
    return true;
  }
  // One line delivered on the tutorial's spots, arriving at once.
  void DeliverNow(const game::ShopItem& item, int units) {
    ToviController::orderCounter = -2;
    c->SpawnNotificationNew({}, game::ManagerSpawning::FromProduct(item, units));
  }
  std::vector<ToviBox*> Boxes(const std::string& name) {
    std::vector<ToviBox*> out;
    for (ToviBox* b : engine::GameObject::FindObjectsOfType<ToviBox>())
      if (b->gameObject()->name == name) out.push_back(b);
    return out;
  }

  ToviController* c = nullptr;
  ToviCharacter* player = nullptr;
  ToviLinker* linker = nullptr;
  BooleanManager* flags = nullptr;
};

}  // namespace gametest

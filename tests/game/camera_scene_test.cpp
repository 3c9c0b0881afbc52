// The player's view in the real shop: walking flat out into walls and furniture never puts the
// camera's near plane inside them; the back key closes the open panel, else opens the settings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameTestUtil.h"
#include "StockedShelf.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/BooleanManager.h"
#include "game/hub/ToviUI.h"
#include "game/player/ToviCharacter.h"
#include "game/progress/TutorialState.h"

using gametest::GameTest;

namespace {

class PlayerView : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    controller = StartPlayScene();
    ASSERT_NE(controller, nullptr);
    player = ToviCharacter::instance.get();
    ui = controller->gameObject()->GetComponent<ToviUI>();
    ASSERT_TRUE(player && ui);
  }
  void Key(engine::Key k) {
    engine::Input::Feed(engine::InputEvent::KeyEvent(true, k));
    Frames(1);
    engine::Input::Feed(engine::InputEvent::KeyEvent(false, k));
    Frames(2);
  }
  ToviController* controller = nullptr;
  ToviCharacter* player = nullptr;
  ToviUI* ui = nullptr;
};

std::string PathOf(engine::Transform* t) {
  std::string s = t->gameObject()->name;
  for (t = t->parent(); t; t = t->parent()) s = t->gameObject()->name + "/" + s;
  return s;
}

// What of the scene's drawn geometry a point lies in: each mesh's box under its transform. The
// player's own things and the customers (who walk through the player) are left out.
std::vector<std::string> DrawnAt(const glm::vec3& p) {
  std::vector<std::string> out;
  for (engine::MeshRenderer* r : engine::GameObject::FindObjectsOfType<engine::MeshRenderer>()) {
    auto m = r->sharedMesh();
    if (!m) continue;
    const glm::vec3 l = glm::vec3(glm::inverse(r->transform()->localToWorldMatrix()) * glm::vec4(p, 1.f));
    if (!glm::all(glm::greaterThan(l, m->boundsMin)) || !glm::all(glm::lessThan(l, m->boundsMax))) continue;
    const std::string path = PathOf(r->transform());
    if (path.rfind("PlayerRoot", 0) == 0 || path.rfind("Customers", 0) == 0) continue;
    out.push_back(path);
  }
  return out;
}

TEST_F(PlayerView, WalkingFlatOutIntoWallsAndFurnitureKeepsTheViewOutOfThem) {
  SetTutorialFlag(TutorialState::LookAround, 1);
  player->BOOL->IsStoreStart = true;
  // Every kind of furniture, at angles, beside the walls, the counter, the desk, the bin, the
  // window display, the blockers and the doors.
  stockedshelf::Place("GeneralShelf", "VANILLA YOGURT", {-4.f, 0.f, 4.f}, 180.f, 10);
  stockedshelf::Place("SnackShelf", "CHOCO BAR", {-1.f, 0.f, 4.f}, 0.f, 10);
  stockedshelf::Place("SweetShelf", "CHOCO BAR", {2.f, 0.f, 5.f}, 90.f, 10);
  stockedshelf::Place("DairyFridge", "VANILLA YOGURT", {-4.f, 0.f, 8.f}, 200.f, 4);
  stockedshelf::Place("IceFreezer", "CHOCO BAR", {1.f, 0.f, 8.f}, 180.f, 4);
  Frames(3);
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  const float n = cam->nearClipPlane, tanHalf = std::tan(glm::radians(cam->fieldOfView * 0.5f));
  int checked = 0;
  for (float x = -6.5f; x <= 6.5f; x += 1.3f)
    for (float z = 0.6f; z <= 14.5f; z += 1.4f)
      for (int heading = 0; heading < 8; ++heading)
        for (float pitch : {0.f, 50.f}) {
          player->transform()->SetPosition({x, 1.02f, z});
          player->transform()->SetEulerAngles({0, 45.f * static_cast<float>(heading), 0});
          player->CameraTransform->SetLocalEulerAngles({pitch, 0, 0});
          Frames(2);
          engine::Input::SetVirtualAxis("Vertical", 1.f);
          Seconds(0.5);  // 3.5 m at the walking speed
          engine::Input::SetVirtualAxis("Vertical", 0.f);
          Frames(1);
          // The near plane's corners for the widest screens played on (21:9) and its centre.
          engine::Transform* t = player->CameraTransform.get();
          const float aspect = 21.f / 9.f;
          std::vector<glm::vec3> points = {t->position(), t->position() + t->forward() * n};
          for (float sx : {-1.f, 1.f})
            for (float sy : {-1.f, 1.f})
              points.push_back(t->position() + t->forward() * n + t->right() * (sx * n * tanHalf * aspect) +
                               t->up() * (sy * n * tanHalf));
          for (const glm::vec3& p : points)
            for (const std::string& hit : DrawnAt(p))
              ADD_FAILURE() << "from (" << x << ", " << z << ") heading " << 45 * heading << " pitch " << pitch
                            << ": the view is inside " << hit;
          ++checked;
        }
  EXPECT_GT(checked, 1500);
}

TEST_F(PlayerView, TheBackKeyClosesTheOpenPanelElseOpensTheSettings) {
  // The first start's welcome, then its goals, each closed by the key as by its own button.
  ASSERT_TRUE(controller->welcomeScreen->activeInHierarchy());
  Key(engine::Key::Escape);
  EXPECT_FALSE(controller->welcomeScreen->activeInHierarchy());
  Seconds(1);
  ASSERT_TRUE(controller->ObjectiveScreen->activeInHierarchy());
  Key(engine::Key::AcBack);
  EXPECT_FALSE(controller->ObjectiveScreen->activeInHierarchy());
  // Nothing open: the settings come up, and the next press closes them again.
  Key(engine::Key::Escape);
  EXPECT_TRUE(ui->PanelSettings->activeInHierarchy());
  Key(engine::Key::AcBack);
  EXPECT_FALSE(ui->PanelSettings->activeInHierarchy());
  // The computer closes as its TURN OFF does, and the settings stay shut.
  ui->PanelComputer->SetActive(true);
  Frames(2);
  Key(engine::Key::Escape);
  EXPECT_FALSE(ui->PanelComputer->activeInHierarchy());
  EXPECT_FALSE(ui->PanelSettings->activeInHierarchy());
  EXPECT_EQ(ToviController::currentGameState, GameState::GameRun);
  // The shop-name entry has no way out but its own confirmation: the key leaves it be.
  ui->PanelLoginName->SetActive(true);
  Frames(2);
  Key(engine::Key::Escape);
  EXPECT_TRUE(ui->PanelLoginName->activeInHierarchy());
  EXPECT_FALSE(ui->PanelSettings->activeInHierarchy());
}

}  // namespace

#pragma once
// The shop of the play scene: the building, its fixtures and every named place the game's
// components use, laid out from the shop's plan (game/kit/ShopPlan.h). Builds objects with engine
// components only; the scene assembly adds the game components and wires them through ShopLayout.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/data/DataValue.h"
#include "game/computer/ComputerBuilder.h"
#include "game/computer/ExpansionBuilder.h"
#include "game/customers/CheckoutBuilder.h"
#include "game/kit/SceneKit.h"
#include "game/kit/ShopPlan.h"
#include "game/stock/StockBuilder.h"

namespace engine {
class AudioSource;
class MeshRenderer;
class TextMesh;
}  // namespace engine

namespace game {

// The building and its places, with the fixtures the features build into it (the counter, the
// computer desk, the bin, the expansion walls) and the navigation mesh's inputs.
struct ShopLayout : CheckoutLayout, ComputerDeskLayout, BinLayout, ExpansionLayout, modelkit::NavInputs {
  engine::GameObject* root = nullptr;  // "Store"

  // Doors. The entrance's first child is "CloseStatus", the open/closed sign.
  engine::GameObject* entranceDoor = nullptr;  // layer 15
  engine::GameObject* CloseStatus = nullptr;
  std::array<engine::TextMesh*, 2> closeStatusTexts{};  // street side, shop side
  engine::GameObject* storageDoor = nullptr;            // between the rooms; stands open

  // Places at the cash counter.
  engine::Transform* FlyOut = nullptr;           // where the player is held at the counter
  engine::Transform* FacePosition = nullptr;     // where the served customer stands
  engine::Transform* CameraReference = nullptr;  // the payment view

  // Customers.
  std::vector<engine::Transform*> PointSpawn;      // entrance and exit points
  std::vector<engine::Transform*> TargetWayPoint;  // first destinations
  engine::Transform* LookAtIdle = nullptr;
  engine::Transform* PayingZone = nullptr;  // head of the register's queue; forward points at it

  // Deliveries and the tutorial.
  std::vector<engine::Transform*> ListSmallBox, ListBigBox, ListInsideRoom;
  engine::Transform* tutorialShelfTransform = nullptr;
  engine::Transform* playerStart = nullptr;

  // Signs, sounds, light.
  engine::GameObject* shopSign = nullptr;
  engine::TextMesh* shopSignText = nullptr;
  engine::GameObject* BG = nullptr;  // music source
  engine::GameObject* openDoorSound = nullptr;
  engine::GameObject* doorCloseSound = nullptr;
  engine::GameObject* TrashBinSound = nullptr;
  engine::GameObject* sun = nullptr;

  // Background for the player's camera: the sky seen through the glass.
  glm::vec4 skyColour{0.62f, 0.82f, 0.97f, 1.f};

  // Surfaces in the shop colour (the colour editor's renderers), and that colour as built.
  std::vector<engine::MeshRenderer*> recolourable;
  glm::vec4 paint{1.f};
};

// Builds the shop into `scene` (the current scene). With `prefabs`, the window display is dressed
// with product models.
ShopLayout BuildShop(engine::Scene& scene, const ShopPlan& plan, const PrefabSet* prefabs = nullptr);

}  // namespace game

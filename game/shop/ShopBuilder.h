#pragma once
// The shop of the play scene: the building and every named place the game's components use, laid
// out from the shop's plan (game/kit/ShopPlan.h). Builds objects with engine components only; the
// features add the game components through the handles it provides.
#include <array>
#include <vector>

#include "engine/core/Scene.h"
#include "game/kit/PlayContext.h"
#include "game/kit/SceneKit.h"
#include "game/kit/ShopPlan.h"

namespace engine {
class AudioSource;
class MeshRenderer;
class TextMesh;
}  // namespace engine

namespace game {

// The doors. The entrance's first child is "CloseStatus", the open/closed sign.
struct ShopDoors {
  engine::GameObject* entranceDoor = nullptr;  // layer 15
  engine::GameObject* CloseStatus = nullptr;
  std::array<engine::TextMesh*, 2> closeStatusTexts{};  // street side, shop side
  engine::GameObject* storageDoor = nullptr;            // between the rooms; stands open
};

// The named places the game's components use.
struct ShopPlaces {
  // At the cash counter.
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
};

struct ShopSounds {
  engine::GameObject* BG = nullptr;  // music source
  engine::GameObject* openDoorSound = nullptr;
  engine::GameObject* doorCloseSound = nullptr;
  engine::GameObject* TrashBinSound = nullptr;
};

// How the shop looks: its sign, its light, the sky, and the surfaces in the shop colour.
struct ShopAppearance {
  engine::GameObject* root = nullptr;  // "Store"
  engine::GameObject* shopSign = nullptr;
  engine::TextMesh* shopSignText = nullptr;
  engine::GameObject* sun = nullptr;
  // Background for the player's camera: the sky seen through the glass.
  glm::vec4 skyColour{0.62f, 0.82f, 0.97f, 1.f};
  // Surfaces in the shop colour (the colour editor's renderers), and that colour as built.
  std::vector<engine::MeshRenderer*> recolourable;
  glm::vec4 paint{1.f};
};

// The building as built; the features' fixtures stand in it (ShopGround) but are theirs.
struct ShopLayout : ShopDoors, ShopPlaces, ShopSounds, ShopAppearance {};

// The building (street, floors, walls, ceilings, doors) into `scene` (the current scene); its
// root and what blocks or carries walking go to `ground`, where the features' fixtures follow.
void BuildShopBuilding(engine::Scene& scene, const ShopPlan& plan, ShopGround& ground, ShopLayout& shop);
// Around the fixtures: the window display (dressed with `goods` when there are any), the signs,
// the decoration, the named places and the sounds.
void DressShop(engine::Scene& scene, const ShopPlan& plan, ShopGround& ground, const ProductModels* goods,
               ShopLayout& shop);

}  // namespace game

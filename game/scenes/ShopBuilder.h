#pragma once
// The shop of the play scene: the building, its fixtures and every named place the game's
// components use, laid out from content/shop.json. Builds objects with engine components only;
// the scene assembly adds the game components and wires them through ShopLayout.
//
// Coordinates are metres: +Z runs from the street through the entrance into the shop, +X to the
// right as one walks in, +Y up; the sales floor's front (the glass) is at z = salesFloor.min.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/data/DataValue.h"
#include "game/computer/ComputerBuilder.h"
#include "game/computer/ExpansionBuilder.h"
#include "game/customers/CheckoutBuilder.h"
#include "game/scenes/SceneKit.h"
#include "game/stock/StockBuilder.h"

namespace engine {
class AudioSource;
class MeshRenderer;
class TextMesh;
}  // namespace engine

namespace game {

// A place with a heading (degrees about +Y; 0 faces +Z) and, for views, a downward tilt.
struct PlanPose {
  glm::vec3 position{0.f};
  float yaw = 0.f;
  float pitch = 0.f;
};

// A floor rectangle in x and z.
struct PlanArea {
  glm::vec2 min{0.f}, max{0.f};  // (x, z)
  bool Contains(glm::vec3 p, float margin = 0.f) const {
    return p.x >= min.x - margin && p.x <= max.x + margin && p.z >= min.y - margin && p.z <= max.y + margin;
  }
};

struct ShopPlan {
  std::string shopName;
  float wallHeight = 3.2f;
  float wallThickness = 0.2f;
  glm::vec4 paint{0.16f, 0.62f, 0.56f, 1};  // the shop colour before the player picks one
  PlanArea salesFloor, storage, pavement, road;

  struct ExpansionArea {
    std::string blocker;  // BoxOne .. BoxFour
    PlanArea area;
    float openingX = 0;       // the wall line the blocker stands in
    glm::vec2 openingZ{0.f};  // from, to
  };
  std::vector<ExpansionArea> expansionAreas;                    // 4, in expansion order
  std::vector<std::pair<std::string, glm::vec3>> heldBlockers;  // BoxFive .. BoxEight

  struct Door {
    std::string name;
    glm::vec3 at{0.f};  // entrance: the hinge; storage: the doorway's centre
    float width = 1.2f, height = 2.3f;
  };
  Door entranceDoor, storageDoor;

  PlanPose cashCounter;
  float counterLength = 2.8f;
  // The side checkout with its employee, in the room of one expansion, serving from when that
  // expansion is bought; none when the file has none.
  struct SideCheckout {
    bool present = false;
    int expansion = 1;  // 1..4
    PlanPose pose;
    float length = 2.2f;
  } sideCashier;
  PlanPose computer, trashBin, windowDisplay, sign;
  float windowDisplayWidth = 3.f, signWidth = 6.f;

  PlanPose playerStart, tutorialShelf, payingZone, facePosition, flyOut, cameraReference;
  glm::vec3 lookAtIdle{0.f};
  // Customers: the spawner's starting allowance, cap and first wait, the seconds without headway
  // after which a customer gives up, and how many customer figures there are.
  struct Customers {
    int allowance = 5, limit = 5;
    float firstWait = 5.f, giveUpSeconds = 20.f;
    int figures = 6;
  } customers;
  std::vector<glm::vec3> pointSpawn, targetWayPoint, listSmallBox, listBigBox, listInsideRoom;
  float bigBoxYaw = 0.f;  // heading of the big-box delivery spots (a box unpacks facing it)

  // Reads and checks the layout; problems go to `reader` as "<file>: <field>: <problem>".
  static std::optional<ShopPlan> Read(const engine::DataValue& doc, engine::DataReader& reader);
  // Loads <contentDir>/shop.json and makes it the instance; false with every problem in `error`.
  static bool Load(const std::string& contentDir, std::string* error);
  static const ShopPlan* instance();
};

// Loads everything the shop is built from (catalogue, licences, expansions, layout, the scene's
// look, the day and the tutorial); on a fault returns false with all problems, one a line, in `error`.
bool LoadShopContent(const std::string& contentDir, std::string* error);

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

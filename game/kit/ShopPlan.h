#pragma once
// The shop's plan from content/shop.json: the building's measures, where the fixtures stand, the
// named places the game's components use.
//
// Coordinates are metres: +Z runs from the street through the entrance into the shop, +X to the
// right as one walks in, +Y up; the sales floor's front (the glass) is at z = salesFloor.min.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include "engine/data/DataValue.h"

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

}  // namespace game

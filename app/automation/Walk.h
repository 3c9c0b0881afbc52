#pragma once
// The `walk_to` verb: walks the player to a point with the same camera turn and movement axes a
// player's stick and look pad give. The way is taken from the navigation mesh when the scene has
// one (corner to corner); the player sidesteps when something holds it up.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Object.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace app {

// The player's body: the character controller carrying the main camera; null and a reason when
// the scene has none.
engine::Transform* PlayerBody(std::string* error);

// The corners of the way across the floor from `from` to `goal` along the scene's navigation mesh
// (none without a mesh or a way), then the goal itself: a goal standing in furniture is approached
// as far as the floor goes.
std::vector<glm::vec3> RouteCorners(engine::Scene& scene, const glm::vec3& from, const glm::vec3& goal);

class WalkTo {
 public:
  // Null and a reason when there is no player to walk (a character controller carrying the main
  // camera). Sets up the first frame's input.
  static std::unique_ptr<WalkTo> Start(engine::Scene& scene, const glm::vec3& goal, float within, int frameLimit,
                                       std::string* error);
  ~WalkTo();

  // After every frame: the next frame's input, or the outcome once the walk ends:
  // `arrived`, `position` [x,y,z], `distance` (across the floor) and `frames`.
  std::optional<nlohmann::ordered_json> AfterFrame();

 private:
  WalkTo() = default;
  void Plan(const glm::vec3& from);
  void Steer(const glm::vec3& at);
  nlohmann::ordered_json Finish(bool arrived, const glm::vec3& at);
  float FloorDistance(const glm::vec3& at) const;

  engine::Scene* scene_ = nullptr;
  engine::Ref<engine::Transform> body_;
  engine::Ref<engine::Transform> camera_;
  glm::vec3 goal_{0.f};
  float within_ = 1.2f;
  int frameLimit_ = 0;
  int frames_ = 0;
  std::vector<glm::vec3> corners_;
  glm::vec3 checkpoint_{0.f};  // where the player stood at the last progress check
  int sideFrames_ = 0;         // frames of sidestep left
  float side_ = 1.f;
  int stalls_ = 0;
};

}  // namespace app

/*
 * Walks the player to a goal by overriding the movement axes and turning the camera, one step per
 * frame. WalkTo::Start plans the corners and sets the first input; the caller then runs AfterFrame
 * after each frame until it returns an outcome. In between, Steer heads for the front corner, and
 * a periodic progress check triggers sidesteps and a new plan. Each way out, the destructor
 * included, releases the axes.
 */
#include "app/automation/Walk.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"

namespace app {
namespace {

constexpr float kCornerReached = 0.3f;  // metres across the floor
constexpr int kProgressFrames = 30;     // how often progress is checked
constexpr float kMinProgress = 0.15f;   // metres a check must have gained
constexpr int kSidestepFrames = 24;
constexpr int kMaxStalls = 8;  // held up this often in a row: the way is blocked

// Height is ignored, so eye level or a raised goal does not count as distance.
float Flat(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

void Hold(float vertical, float horizontal) {
  engine::Input::SetAxisOverride("Vertical", vertical, 1);
  engine::Input::SetAxisOverride("Horizontal", horizontal, 1);
}

// The stick back to the player.
void Release() {
  engine::Input::SetAxisOverride("Vertical", 0.f, 0);
  engine::Input::SetAxisOverride("Horizontal", 0.f, 0);
}

}  // namespace

engine::Transform* PlayerBody(std::string* error) {
  engine::Camera* cam = engine::Camera::main();
  engine::CharacterController* cc =
      cam ? cam->gameObject()->GetComponentInParent<engine::CharacterController>() : nullptr;
  if (!cc) {
    *error = "no player (a character controller carrying the main camera)";
    return nullptr;
  }
  return cc->transform();
}

std::vector<glm::vec3> RouteCorners(engine::Scene& scene, const glm::vec3& from, const glm::vec3& goal) {
  std::vector<glm::vec3> corners;
  auto* nav = scene.GetSystem<engine::NavMeshWorld>();
  if (nav && nav->hasMesh()) nav->FindPath(from, goal, glm::vec3(3.f, 3.f, 3.f), &corners);
  // Added whatever the path search gave, so the list is never empty; Steer relies on that when it
  // takes the front corner.
  corners.push_back(goal);
  return corners;
}

std::unique_ptr<WalkTo> WalkTo::Start(engine::Scene& scene, const glm::vec3& goal, float within, int frameLimit,
                                      std::string* error) {
  engine::Transform* body = PlayerBody(error);
  if (!body) return nullptr;
  std::unique_ptr<WalkTo> w(new WalkTo());
  w->scene_ = &scene;
  w->body_ = body;
  w->camera_ = engine::Camera::main()->transform();
  w->goal_ = goal;
  w->within_ = within;
  w->frameLimit_ = frameLimit;
  w->checkpoint_ = body->position();
  w->Plan(w->checkpoint_);
  // A player already within reach gets no input, and the first AfterFrame reports arrival with 0
  // frames.
  if (w->FloorDistance(w->checkpoint_) > within) w->Steer(w->checkpoint_);
  return w;
}

WalkTo::~WalkTo() { Release(); }

float WalkTo::FloorDistance(const glm::vec3& at) const { return Flat(at, goal_); }

void WalkTo::Plan(const glm::vec3& from) { corners_ = RouteCorners(*scene_, from, goal_); }

void WalkTo::Steer(const glm::vec3& at) {
  while (corners_.size() > 1 && Flat(at, corners_.front()) < kCornerReached) corners_.erase(corners_.begin());
  engine::Transform* cam = camera_.get();
  const glm::vec3 aim = corners_.front();
  const glm::vec3 eye = cam->position();
  // Aiming at eye height keeps the view level. Almost straight above the corner there is no
  // direction to turn to, so the camera stays as it is.
  if (Flat(eye, aim) > 1e-3f) cam->LookAt(glm::vec3(aim.x, eye.y, aim.z));
  if (sideFrames_ > 0) {
    --sideFrames_;
    Hold(0.5f, side_);
  } else {
    Hold(1.f, 0.f);
  }
}

nlohmann::ordered_json WalkTo::Finish(bool arrived, const glm::vec3& at) {
  Release();
  return {{"arrived", arrived}, {"position", {at.x, at.y, at.z}}, {"distance", FloorDistance(at)}, {"frames", frames_}};
}

std::optional<nlohmann::ordered_json> WalkTo::AfterFrame() {
  engine::Transform* body = body_.get();
  if (!body || !camera_) {
    Release();
    return nlohmann::ordered_json{
        {"arrived", false}, {"position", nullptr}, {"distance", nullptr}, {"frames", frames_}};
  }
  const glm::vec3 at = body->position();
  // Tested before the frame limit, so reaching the goal on the last permitted frame still counts
  // as arrival.
  if (FloorDistance(at) <= within_) return Finish(true, at);
  if (++frames_ >= frameLimit_) return Finish(false, at);
  if (frames_ % kProgressFrames == 0) {
    // Gaining 0.10 m in 30 frames is a stall, 0.20 m is not. Eight stalls in a row end the walk,
    // at frame 240 at the earliest.
    if (Flat(at, checkpoint_) < kMinProgress) {
      // Held up: step aside, the other way each time, and look for the way again.
      if (++stalls_ >= kMaxStalls) return Finish(false, at);
      side_ = -side_;
      // The sidestep takes 24 of the 30 frames before the next check, leaving 6 to head straight
      // on.
      sideFrames_ = kSidestepFrames;
      Plan(at);
    } else {
      stalls_ = 0;
    }
    checkpoint_ = at;
  }
  Steer(at);
  return std::nullopt;
}

}  // namespace app

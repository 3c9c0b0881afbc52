#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/WaypointArrow.h"

using namespace engine;

namespace {

struct Pose {
  glm::vec3 position;
  glm::vec3 euler;
  float fov;
};

Camera* MakeCamera(const Pose& p) {
  auto* g = GameObject::Create("Camera");
  g->transform()->SetPosition(p.position);
  g->transform()->SetEulerAngles(p.euler);
  auto* c = g->AddComponent<Camera>();
  c->fieldOfView = p.fov;
  return c;
}

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps, const char* what) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

}  // namespace

// Screen -> ray -> world point -> screen comes back to the same pixel and depth, for cameras
// turned every way, and the inverse helper agrees.
TEST(Camera, ScreenRayAndProjectionRoundTrip) {
  Scene scene;
  const glm::vec2 screen(1280, 720);
  const Pose poses[] = {{{0, 1.6f, -5}, {0, 0, 0}, 60},
                        {{3, 2, 4}, {25, 130, 0}, 45},
                        {{-7, 0.5f, 2}, {-40, 275, 10}, 90},
                        {{0, 10, 0}, {89, 0, 0}, 30}};
  const glm::vec2 points[] = {{640, 360}, {0, 0}, {1279, 719}, {100, 600}, {1000, 50}};
  for (const Pose& pose : poses) {
    Camera* cam = MakeCamera(pose);
    for (glm::vec2 p : points)
      for (float depth : {0.5f, 3.f, 40.f}) {
        const Ray ray = cam->ScreenPointToRay(p, screen);
        EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-4f);
        // The ray's point at `depth` in front of the camera.
        const float along = glm::dot(ray.direction, cam->transform()->forward());
        const float nearDepth = glm::dot(ray.origin - cam->transform()->position(), cam->transform()->forward());
        const glm::vec3 world = ray.GetPoint((depth - nearDepth) / along);
        const glm::vec3 back = cam->WorldToScreenPoint(world, screen);
        ExpectNear(back, glm::vec3(p, depth), 2e-2f * std::max(1.f, depth / 10.f), "world -> screen");
        ExpectNear(cam->ScreenToWorldPoint(glm::vec3(p, depth), screen), world, 1e-3f * depth, "screen -> world");
      }
    DestroyImmediate(cam->gameObject());
  }
}

// The engine's left-handed convention as it reaches the screen: +X right, +Y up, +Z away.
TEST(Camera, LeftHandedWorldSeenOnScreen) {
  Scene scene;
  Camera* cam = MakeCamera({{0, 0, 0}, {0, 0, 0}, 60});
  const glm::vec2 screen(800, 600);
  const glm::vec3 right = cam->WorldToScreenPoint({1, 0, 5}, screen);
  const glm::vec3 up = cam->WorldToScreenPoint({0, 1, 5}, screen);
  EXPECT_GT(right.x, 400.f);
  EXPECT_NEAR(right.y, 300.f, 1e-3f);
  EXPECT_LT(up.y, 300.f);
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 5}, screen).z, 5.f, 1e-4f);
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}, screen).z, 0.f);
  // Turning right (yaw +90) brings +X to the middle of the screen.
  cam->transform()->SetEulerAngles({0, 90, 0});
  const glm::vec3 ahead = cam->WorldToScreenPoint({5, 0, 0}, screen);
  EXPECT_NEAR(ahead.x, 400.f, 1e-2f);
  EXPECT_NEAR(ahead.z, 5.f, 1e-4f);
}

TEST(Camera, MainIsTheLatestLiveCamera) {
  Scene scene;
  Camera* a = MakeCamera({{0, 0, 0}, {0, 0, 0}, 60});
  Camera* b = MakeCamera({{1, 0, 0}, {0, 0, 0}, 60});
  EXPECT_EQ(Camera::main(), b);
  b->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), a);
  b->gameObject()->SetActive(true);
  EXPECT_EQ(Camera::main(), b);
  DestroyImmediate(b->gameObject());
  EXPECT_EQ(Camera::main(), a);
  DestroyImmediate(a->gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
}

// Marker over a visible target; otherwise an arrow on the edge pointing the way to turn, also
// for targets behind the camera (which must not come out mirrored).
TEST(Waypoint, PlacementOnScreenAndAtTheEdges) {
  Scene scene;
  Camera* cam = MakeCamera({{0, 0, 0}, {0, 0, 0}, 60});
  const glm::vec2 screen(1000, 500);
  const float margin = 20.f;
  const float pi = 3.14159265f;
  struct Case {
    const char* what;
    glm::vec3 world;
    bool onScreen;
    glm::vec2 position;  // x or y < 0: not checked
    float angle;
  };
  const Case cases[] = {
      {"ahead", {0, 0, 10}, true, {500, 250}, 0},
      {"far right, ahead", {100, 0, 10}, false, {980, 250}, pi / 2},
      {"left, ahead", {-100, 0, 10}, false, {20, 250}, -pi / 2},
      {"high above", {0, 100, 10}, false, {500, 20}, 0},
      {"behind on the right", {5, 0, -5}, false, {980, 250}, pi / 2},
      {"behind on the left", {-5, 0, -5}, false, {20, 250}, -pi / 2},
      {"straight behind", {0, 0, -5}, false, {500, 480}, pi},
  };
  for (const Case& c : cases) {
    const WaypointPlacement w = PlaceWaypoint(*cam, c.world, screen, margin);
    EXPECT_EQ(w.onScreen, c.onScreen) << c.what;
    EXPECT_NEAR(w.position.x, c.position.x, 0.5f) << c.what;
    EXPECT_NEAR(w.position.y, c.position.y, 0.5f) << c.what;
    if (c.onScreen) continue;
    EXPECT_NEAR(std::abs(w.angle), std::abs(c.angle), 1e-3f) << c.what;
    if (c.angle != 0 && std::abs(c.angle) < pi - 0.1f) {
      EXPECT_EQ(w.angle > 0, c.angle > 0) << c.what;
    }
  }
  // A banner over the bottom 60 pixels: the arrow stays above it, and a point seen under it is
  // shown by an arrow at the banner's edge pointing down.
  const glm::vec4 banner(0, 0, 0, 60);
  const WaypointPlacement behind = PlaceWaypoint(*cam, {0, 0, -5}, screen, margin, banner);
  EXPECT_FALSE(behind.onScreen);
  EXPECT_NEAR(behind.position.y, 500 - 60 - margin, 0.5f);
  const glm::vec3 low = {0, -5.4f, 10};  // about 480 pixels down, under the banner
  EXPECT_TRUE(PlaceWaypoint(*cam, low, screen, margin).onScreen);
  const WaypointPlacement covered = PlaceWaypoint(*cam, low, screen, margin, banner);
  EXPECT_FALSE(covered.onScreen);
  EXPECT_NEAR(covered.position.y, 500 - 60 - margin, 0.5f);
  EXPECT_NEAR(std::abs(covered.angle), pi, 1e-3f);
}

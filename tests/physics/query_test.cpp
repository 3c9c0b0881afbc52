/*
 * Checks what rays, box overlaps and collider bounds report, against distances and normals worked
 * out by hand from the placed shapes. The ray and overlap tests mostly share one room, whose
 * positions and layers the expected values depend on, so moving a volume there means recomputing
 * them. They query it without running a frame first. The last tests build their own objects and
 * follow a collider through scaling, turning, copying, resizing, switching off and moving.
 */
#include <cmath>

#include "PhysicsFixture.h"

using namespace engine;
using phystest::PhysicsTest;

namespace {

// Turns a layer number into a query mask; ~L(n) then means every layer except n.
constexpr int L(int layer) { return Physics::LayerBit(layer); }

class QueryTest : public PhysicsTest {
 protected:
  // A small room of mixed layers: floor 0, wall 11, trigger 15, sphere 6, capsule 12, a turned
  // box 0, and a two-part kinematic body whose parts sit on layers 6 and 12.
  void BuildRoom() {
    Floor();
    Box("wall", {0, 1, 5}, {4, 2, 0.2f}, 11);
    Box("zone", {0, 1, 3}, {1, 1, 1}, 15, true);
    // This volume and the next stand on the ray from (0, 1, 0) along +z, in front of the zone, so
    // wrongly reporting either would change the nearest hit.
    Box("off", {0, 1, 1.5f}, {0.2f, 0.2f, 0.2f}, 0)->GetComponent<BoxCollider>()->SetEnabled(false);
    // No frame runs between this Destroy and the queries, so they must skip an object that is
    // merely marked for destruction.
    Destroy(Box("dying", {0, 1, 2}, {0.2f, 0.2f, 0.2f}, 0));
    GameObject* s = scene->CreateGameObject("ball");
    s->layer = 6;
    s->transform()->SetPosition({5, 1, 0});
    s->AddComponent<SphereCollider>()->radius = 0.5f;
    GameObject* c = scene->CreateGameObject("pill");
    c->layer = 12;
    c->transform()->SetPosition({-5, 1, 0});
    c->AddComponent<CapsuleCollider>();
    Box("turned", {0, 1, -5}, {1, 1, 1})->transform()->SetEulerAngles({0, 45, 0});
    GameObject* body = scene->CreateGameObject("cart");
    body->transform()->SetPosition({10, 1, 0});
    body->AddComponent<Rigidbody>()->isKinematic = true;
    for (auto [name, z, layer] : {std::tuple{"front", -1.f, 6}, std::tuple{"back", 1.f, 12}}) {
      GameObject* part = scene->CreateGameObject(name, body->transform());
      part->layer = layer;
      part->transform()->SetLocalPosition({0, 0, z});
      part->AddComponent<BoxCollider>();
    }
  }
};

TEST_F(QueryTest, RaycastTableOverLayersAndTriggers) {
  BuildRoom();
  // Turned by 45 degrees, the unit box has its nearest edge 0.5 / sqrt(0.5) = 0.707 from its
  // centre, at z = -4.293. The face recedes by as much as x grows, so a ray at x = 0.2 meets it at
  // z = -4.493, a distance of 4.493 from z = 0.
  const float turnedZ = -5.f + 0.5f / std::sqrt(0.5f) - 0.2f;
  struct Case {
    const char* what;
    glm::vec3 origin, dir;
    float maxDistance;
    int mask;
    const char* hit;  // nullptr: no hit
    float distance;
    glm::vec3 normal;
  };
  const glm::vec3 fwd(0, 0, 1), zero(0);
  const Case cases[] = {
      {"trigger first; disabled and dying volumes skipped", {0, 1, 0}, fwd, Physics::Infinity, Physics::AllLayers,
       "zone", 2.5f, {0, 0, -1}},
      {"mask without the trigger layer", {0, 1, 0}, fwd, Physics::Infinity, ~L(15), "wall", 4.9f, {0, 0, -1}},
      {"only the wall's layer, too short", {0, 1, 0}, fwd, 4.f, L(11), nullptr, 0, zero},
      {"unnormalised direction", {0, 1, 0}, fwd * 10.f, 10.f, L(11), "wall", 4.9f, {0, 0, -1}},
      {"down onto the floor", {0, 5, 0}, {0, -1, 0}, Physics::Infinity, Physics::AllLayers, "floor", 5.f, {0, 1, 0}},
      {"starting inside a volume does not hit it", {0, -0.5f, 0}, {0, -1, 0}, 10.f, Physics::AllLayers, nullptr, 0,
       zero},
      {"sphere", {0, 1, 0}, {1, 0, 0}, 20.f, L(6), "ball", 4.5f, {-1, 0, 0}},
      {"capsule", {0, 1, 0}, {-1, 0, 0}, 20.f, Physics::AllLayers, "pill", 4.5f, {1, 0, 0}},
      {"turned box face", {0.2f, 1, 0}, {0, 0, -1}, 20.f, Physics::AllLayers, "turned", -turnedZ,
       {std::sqrt(0.5f), 0, std::sqrt(0.5f)}},
      {"body part nearest", {10, 1, -5}, fwd, 20.f, Physics::AllLayers, "front", 3.5f, {0, 0, -1}},
      {"body part behind, by layer", {10, 1, -5}, fwd, 20.f, L(12), "back", 5.5f, {0, 0, -1}},
      {"nothing that way", {0, 1, 0}, {0, 1, 0}, Physics::Infinity, Physics::AllLayers, nullptr, 0, zero},
      {"zero direction", {0, 1, 0}, zero, 10.f, Physics::AllLayers, nullptr, 0, zero},
      {"negative length", {0, 5, 0}, {0, -1, 0}, -1.f, Physics::AllLayers, nullptr, 0, zero},
      {"not a number", {NAN, 5, 0}, {0, -1, 0}, 10.f, Physics::AllLayers, nullptr, 0, zero},
  };
  // The assertion on the outcome comes before any use of the hit, so its object is read just when
  // a hit was both expected and found.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    const bool got = Physics::Raycast(c.origin, c.dir, hit, c.maxDistance, c.mask);
    ASSERT_EQ(got, c.hit != nullptr);
    EXPECT_EQ(Physics::Raycast(c.origin, c.dir, c.maxDistance, c.mask), got);
    // The zero direction also leaves here, before it would be normalised below.
    if (!got) continue;
    EXPECT_EQ(hit.gameObject()->name, c.hit);
    // Bullet's iterative cast is exact on flat faces and within a few millimetres on round ones.
    EXPECT_NEAR(hit.distance, c.distance, 3e-3f);
    // Distances are in world units whatever the length of the direction: the direction of length
    // 10 still gives 4.9 to the wall, not 0.49.
    EXPECT_NEAR(glm::length(hit.point - (c.origin + glm::normalize(c.dir) * c.distance)), 0.f, 3e-3f);
    EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.f, 5e-3f);
  }
}

TEST_F(QueryTest, RaycastAllIsNearestFirstAndBodyPartsNameTheirBody) {
  BuildRoom();
  std::vector<std::string> names;
  for (const RaycastHit& h : Physics::RaycastAll({10, 1, -5}, {0, 0, 1}, 20.f)) {
    names.push_back(h.gameObject()->name);
    // The hit's object is the child carrying the volume, while its rigidbody belongs to the
    // parent.
    ASSERT_NE(h.rigidbody(), nullptr);
    EXPECT_EQ(h.rigidbody()->gameObject()->name, "cart");
  }
  EXPECT_EQ(names, (std::vector<std::string>{"front", "back"}));
  EXPECT_EQ(Physics::RaycastAll({0, 1, 0}, {0, 0, 1}, 20.f).size(), 2u);  // zone, wall
}

TEST_F(QueryTest, OverlapBoxFindsTouchingVolumesTriggersIncluded) {
  BuildRoom();
  // The second argument of OverlapBox is half the size. The first query below spans y from -0.05
  // to 0.95 and z from 3.48 to 4.92, so it enters the floor by 0.05, and the zone (ending at 3.5)
  // and the wall (starting at 4.9) by 0.02 each.
  auto names = [](const std::vector<Collider*>& list) {
    std::vector<std::string> out;
    for (Collider* c : list) out.push_back(c->gameObject()->name);
    return out;
  };
  // Dips a little into the wall, the zone and the floor.
  EXPECT_EQ(names(Physics::OverlapBox({0, 0.45f, 4.2f}, {0.5f, 0.5f, 0.72f})),
            (std::vector<std::string>{"floor", "wall", "zone"}));
  // The same box with layer 0 masked out loses just the floor.
  EXPECT_EQ(names(Physics::OverlapBox({0, 0.45f, 4.2f}, {0.5f, 0.5f, 0.72f}, glm::quat(1, 0, 0, 0), ~L(0))),
            (std::vector<std::string>{"wall", "zone"}));
  // A thin box along X misses the turned box's corner; turned by 45 degrees it lies along its face.
  const glm::vec3 nearCorner(0, 1, -5 + 0.5f / std::sqrt(0.5f) + 0.1f);
  // The query reaches down to z = -4.243 while the corner ends at -4.293, leaving a gap of 0.05.
  EXPECT_TRUE(Physics::OverlapBox(nearCorner, {0.5f, 0.05f, 0.05f}).empty());
  // The centre is (0.25 + 0.45) * 0.707 = 0.495 from the turned box's centre along the face
  // normal, just inside the face at 0.5.
  EXPECT_EQ(names(Physics::OverlapBox({0.25f, 1, -4.55f}, {0.3f, 0.05f, 0.05f}, glm::angleAxis(glm::radians(45.f), glm::vec3(0, 1, 0)))),
            (std::vector<std::string>{"turned"}));
  EXPECT_TRUE(Physics::OverlapBox({0, 1, 1.5f}, {0.05f, 0.05f, 0.05f}).empty());  // the disabled one
  EXPECT_TRUE(Physics::OverlapBox({0, 1, 0}, {NAN, 1, 1}).empty());
}

TEST_F(QueryTest, BoundsFollowPoseScaleAndShape) {
  GameObject* g = Box("b", {1, 2, 3}, {2, 1, 1});
  // The scaled size is (2, 2, 1), with half extents (1, 1, 0.5). The quarter turn about y swaps x
  // and z, giving (0.5, 1, 1).
  g->transform()->SetLocalScale({1, 2, 1});
  g->transform()->SetEulerAngles({0, 90, 0});
  Bounds b = g->GetComponent<BoxCollider>()->bounds();
  EXPECT_NEAR(glm::length(b.center - glm::vec3(1, 2, 3)), 0, 1e-5f);
  EXPECT_NEAR(glm::length(b.extents - glm::vec3(0.5f, 1, 1)), 0, 1e-5f);

  GameObject* c = scene->CreateGameObject("c");
  auto* cap = c->AddComponent<CapsuleCollider>();
  cap->center = {0, 1, 0};
  // Direction 2 lays the capsule along z, which leaves x and y as the cross axes.
  cap->direction = 2;
  c->transform()->SetLocalScale({3, 1, 1});
  b = cap->bounds();
  EXPECT_NEAR(glm::length(b.center - glm::vec3(0, 1, 0)), 0, 1e-5f);
  // Radius scales with the largest cross axis (x: 3), length with z; never shorter than a sphere.
  EXPECT_NEAR(glm::length(b.extents - glm::vec3(1.5f, 1.5f, 1.5f)), 0, 1e-5f);
}

TEST_F(QueryTest, QueriesFollowMovedResizedAndCopiedColliders) {
  GameObject* tmpl = Box("crate", {0, 0, 0}, {1, 1, 1});
  tmpl->SetActive(false);
  GameObject* copy = Instantiate(tmpl, {0, 0, 5}, glm::quat(1, 0, 0, 0));
  copy->SetActive(true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject(), copy);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  EXPECT_EQ(hit.collider->TypeName(), std::string("BoxCollider"));

  // The template waking up does not disturb the copy, and each has its own volume.
  tmpl->SetActive(true);
  tmpl->transform()->SetPosition({0, 0, 10});
  Frames(1);
  // The near face moves from 4.5 to 5 - 1.5 = 3.5. The template, now at z = 10, stays behind it on
  // the same ray.
  copy->GetComponent<BoxCollider>()->size = {1, 1, 3};
  Frames(1);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
  // No frame runs before the next ray, so switching off must take effect at once and expose the
  // template's face at 10 - 0.5 = 9.5.
  copy->SetActive(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject(), tmpl);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);

  // A move in the same frame shows after SyncTransforms; scale counts too.
  tmpl->transform()->SetPosition({0, 0, 20});
  // Half the depth becomes 0.5 * 4 = 2, so the face is expected at 20 - 2 = 18.
  tmpl->transform()->SetLocalScale({1, 1, 4});
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 18.f, 1e-3f);
}

}  // namespace

#include "PhysicsFixture.h"

using namespace engine;
using phystest::PhysicsTest;

namespace {

class BodyTest : public PhysicsTest {
 protected:
  GameObject* Crate(const std::string& name, glm::vec3 pos, float size = 0.5f) {
    GameObject* g = Box(name, pos, glm::vec3(size));
    g->AddComponent<Rigidbody>();
    return g;
  }
  static glm::vec3 Pos(GameObject* g) { return g->transform()->position(); }
};

TEST_F(BodyTest, DroppedBoxesRestOnTheFloorAndOnEachOtherWithoutCreeping) {
  Floor();
  GameObject* a = Crate("a", {0, 1.25f, 0});
  Seconds(3);
  EXPECT_NEAR(glm::length(Pos(a) - glm::vec3(0, 0.25f, 0)), 0, 0.01f);
  GameObject* b = Crate("b", {0.1f, 1.75f, 0});  // 1 unit above the first box's top
  Seconds(3);
  EXPECT_NEAR(glm::length(Pos(b) - glm::vec3(0.1f, 0.75f, 0)), 0, 0.02f);
  EXPECT_NEAR(Pos(a).y, 0.25f, 0.01f);
  for (GameObject* g : {a, b}) {
    auto* rb = g->GetComponent<Rigidbody>();
    EXPECT_TRUE(rb->IsSleeping()) << g->name;
    EXPECT_LT(glm::length(rb->velocity()), 1e-3f);
  }
  // At rest means not a single bit moves any more, so "did it stop?" is a plain comparison.
  const glm::vec3 pa = Pos(a), pb = Pos(b);
  const glm::quat qb = b->transform()->rotation();
  const uint32_t changes = b->transform()->changeCount();
  Seconds(5);
  EXPECT_EQ(Pos(a), pa);
  EXPECT_EQ(Pos(b), pb);
  EXPECT_EQ(b->transform()->rotation(), qb);
  EXPECT_EQ(b->transform()->changeCount(), changes);
}

TEST_F(BodyTest, CarriedBoxFollowsItsHolderThenDropsWhenMadeDynamic) {
  Floor();
  GameObject* hand = scene->CreateGameObject("hand");
  hand->transform()->SetPosition({0, 1.5f, 0});
  GameObject* box = Crate("box", {0, 1.5f, 0});
  auto* rb = box->GetComponent<Rigidbody>();
  auto* volume = box->GetComponent<BoxCollider>();
  rb->isKinematic = true;
  volume->SetEnabled(false);
  box->transform()->SetParent(hand->transform(), false);
  box->transform()->SetLocalPosition({0, 0, 0.5f});
  for (int i = 0; i < 60; ++i) {
    hand->transform()->SetPosition({i * 0.05f, 1.5f, 0});
    Frames(1);
  }
  EXPECT_NEAR(glm::length(Pos(box) - glm::vec3(2.95f, 1.5f, 0.5f)), 0, 1e-4f);
  EXPECT_FALSE(Physics::Raycast({2.95f, 3, 0.5f}, {0, -1, 0}, 1.f));  // carried: no volume

  box->transform()->SetParent(nullptr, true);
  box->transform()->SetPositionAndRotation({4, 1.25f, 0}, glm::quat(1, 0, 0, 0));
  volume->SetEnabled(true);
  rb->isKinematic = false;
  rb->SetVelocity({0, 0, 0});
  Frames(10);
  EXPECT_LT(Pos(box).y, 1.2f);  // falling
  Seconds(2);
  EXPECT_NEAR(glm::length(Pos(box) - glm::vec3(4, 0.25f, 0)), 0, 0.01f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({4, 3, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject(), box);
}

TEST_F(BodyTest, KinematicPusherWakesAndShovesARestingBox) {
  Floor();
  GameObject* box = Crate("box", {0, 0.25f, 0});
  Seconds(2);
  ASSERT_TRUE(box->GetComponent<Rigidbody>()->IsSleeping());
  GameObject* pusher = Box("pusher", {-2, 0.5f, 0}, {0.5f, 1, 1});
  pusher->AddComponent<Rigidbody>()->isKinematic = true;
  for (int i = 0; i < 120; ++i) {
    pusher->transform()->SetPosition({-2.f + i * (2.5f / 120), 0.5f, 0});
    Frames(1);
  }
  EXPECT_GT(Pos(box).x, 0.4f);  // the pusher's face ends at 0.75, the box is 0.25 thick on each side
  EXPECT_NEAR(Pos(pusher).x, 0.479f, 0.01f);
}

TEST_F(BodyTest, BodiesComeAndGoAroundTheirColliders) {
  Floor();
  // A plain volume hangs in the air; given a body, it falls.
  GameObject* box = Box("box", {0, 2, 0}, glm::vec3(0.5f));
  Seconds(0.5);
  EXPECT_EQ(Pos(box).y, 2.f);
  auto* rb = box->AddComponent<Rigidbody>();
  Seconds(2);
  EXPECT_NEAR(Pos(box).y, 0.25f, 0.01f);
  // Without the body it is a static volume where it lies.
  rb->SetEnabled(false);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject(), box);

  // Copies of a template body fall on their own; the template never wakes.
  GameObject* tmpl = Box("tmpl", {0, 0, 0}, glm::vec3(0.5f));
  tmpl->AddComponent<Rigidbody>()->mass = 3.f;
  tmpl->SetActive(false);
  GameObject* c1 = Instantiate(tmpl, {3, 1.25f, 0}, glm::quat(1, 0, 0, 0));
  GameObject* c2 = Instantiate(tmpl, {6, 3.25f, 0}, glm::quat(1, 0, 0, 0));
  c1->SetActive(true);
  c2->SetActive(true);
  EXPECT_EQ(c2->GetComponent<Rigidbody>()->mass, 3.f);
  Seconds(0.3);
  EXPECT_NEAR(Pos(c1).y, 1.25f - 0.5f * 9.81f * 0.3f * 0.3f, 0.05f);
  Seconds(2);
  EXPECT_NEAR(Pos(c1).y, 0.25f, 0.01f);
  EXPECT_NEAR(Pos(c2).y, 0.25f, 0.01f);
  EXPECT_EQ(Pos(tmpl), glm::vec3(0));
}

TEST_F(BodyTest, RemovingWhatABoxRestsOnLetsItFall) {
  Floor();
  GameObject* shelf = Box("shelf", {0, 1, 0}, {2, 0.1f, 1});
  GameObject* box = Crate("box", {0, 1.3f, 0});
  Seconds(2);
  ASSERT_NEAR(Pos(box).y, 1.3f, 0.01f);
  ASSERT_TRUE(box->GetComponent<Rigidbody>()->IsSleeping());
  shelf->SetActive(false);
  Seconds(1.5);
  EXPECT_NEAR(Pos(box).y, 0.25f, 0.01f);

  // Moving the support away works the same.
  shelf->SetActive(true);
  shelf->transform()->SetPosition({5, 1, 0});
  GameObject* other = Crate("other", {5, 1.3f, 0});
  Seconds(2);
  ASSERT_TRUE(other->GetComponent<Rigidbody>()->IsSleeping());
  shelf->transform()->SetPosition({5, 1, 3});
  Seconds(1.5);
  EXPECT_NEAR(Pos(other).y, 0.25f, 0.01f);

  // And a box asleep on another box falls when the lower one is destroyed.
  GameObject* lower = Crate("lower", {-5, 0.25f, 0});
  GameObject* upper = Crate("upper", {-5, 0.75f, 0});
  Seconds(2);
  ASSERT_TRUE(upper->GetComponent<Rigidbody>()->IsSleeping());
  Destroy(lower);
  Seconds(1.5);
  EXPECT_NEAR(Pos(upper).y, 0.25f, 0.01f);
}

}  // namespace

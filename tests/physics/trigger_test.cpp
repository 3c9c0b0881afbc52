#include <algorithm>

#include "PhysicsFixture.h"

using namespace engine;
using phystest::PhysicsTest;

namespace {

std::vector<std::string> g_events;

// Logs "<own name>+<other>" on enter and "<own name>-<other>" on exit.
class Recorder : public Behaviour {
  TOVI_COMPONENT(Recorder)
 public:
  void OnTriggerEnter(Collider* other) override { g_events.push_back(name() + "+" + other->name()); }
  void OnTriggerExit(Collider* other) override { g_events.push_back(name() + "-" + other->name()); }
};

// Throws away whatever falls in, on first contact.
class Bin : public Behaviour {
  TOVI_COMPONENT(Bin)
 public:
  int eaten = 0;
  void OnTriggerEnter(Collider* other) override {
    ++eaten;
    Destroy(other->gameObject());
  }
};

class TriggerTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    g_events.clear();
  }
  // Events since the last call; the order within one step is not part of the contract.
  std::vector<std::string> Take() {
    std::vector<std::string> e;
    e.swap(g_events);
    std::sort(e.begin(), e.end());
    return e;
  }
  using V = std::vector<std::string>;
};

TEST_F(TriggerTest, StaticVolumesEnterAndExitWithoutBodies) {
  GameObject* zone = Box("zone", {0, 1, 0}, {2, 2, 2}, 0, true);
  zone->AddComponent<Recorder>();
  GameObject* visitor = Box("visitor", {5, 1, 0}, {0.5f, 0.5f, 0.5f});
  visitor->AddComponent<Recorder>();
  auto moveTo = [&](float x) {
    visitor->transform()->SetPosition({x, 1, 0});
    Frames(3);
  };
  Frames(3);
  EXPECT_EQ(Take(), V{});
  moveTo(0);
  EXPECT_EQ(Take(), (V{"visitor+zone", "zone+visitor"}));
  moveTo(0.2f);
  EXPECT_EQ(Take(), V{});  // still inside: no repeat
  moveTo(5);
  EXPECT_EQ(Take(), (V{"visitor-zone", "zone-visitor"}));

  moveTo(0);
  Take();
  auto* zoneVolume = zone->GetComponent<BoxCollider>();
  zoneVolume->SetEnabled(false);  // at once, and both objects are still there to hear it
  EXPECT_EQ(Take(), (V{"visitor-zone", "zone-visitor"}));
  zoneVolume->SetEnabled(true);
  Frames(3);
  EXPECT_EQ(Take(), (V{"visitor+zone", "zone+visitor"}));

  visitor->SetActive(false);  // a switched-off object hears nothing
  EXPECT_EQ(Take(), V{"zone-visitor"});
  visitor->SetActive(true);
  Frames(3);
  EXPECT_EQ(Take(), (V{"visitor+zone", "zone+visitor"}));

  Destroy(visitor);
  Frames(1);
  EXPECT_EQ(Take(), V{"zone-visitor"});
  Frames(3);
  EXPECT_EQ(Take(), V{});
  EXPECT_EQ(scene->GetSystem<PhysicsWorld>()->triggerPairCount(), 0u);
}

TEST_F(TriggerTest, AnUnheardTriggerMakesNoPairsButQueriesStillSeeIt) {
  GameObject* zone = Box("zone", {0, 1, 0}, {2, 2, 2}, 0, true);
  zone->AddComponent<Recorder>();
  auto* volume = zone->GetComponent<BoxCollider>();
  volume->triggerEvents = false;
  GameObject* visitor = Box("visitor", {0, 1, 0}, {0.5f, 0.5f, 0.5f});
  visitor->AddComponent<Recorder>();
  Frames(3);
  EXPECT_EQ(Take(), V{});
  EXPECT_EQ(scene->GetSystem<PhysicsWorld>()->triggerPairCount(), 0u);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-5, 1, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.gameObject(), zone);
  const std::vector<Collider*> inside = Physics::OverlapBox({0, 1, 0}, {0.1f, 0.1f, 0.1f});
  EXPECT_NE(std::find(inside.begin(), inside.end(), volume), inside.end());

  volume->triggerEvents = true;  // heard again: what is inside enters
  Frames(3);
  EXPECT_EQ(Take(), (V{"visitor+zone", "zone+visitor"}));
  volume->triggerEvents = false;  // and leaves when it stops being heard
  Frames(3);
  EXPECT_EQ(Take(), (V{"visitor-zone", "zone-visitor"}));

  GameObject* copy = Instantiate(zone);  // copies keep the setting
  EXPECT_FALSE(copy->GetComponent<BoxCollider>()->triggerEvents);
}

TEST_F(TriggerTest, FallingBodyAndWalkingControllerPassThroughAndBothSidesHear) {
  Floor();
  GameObject* zone = Box("zone", {0, 2, 0}, {2, 0.5f, 2}, 0, true);
  zone->AddComponent<Recorder>();
  // The body's behaviour sits on the parent, the volume on a child: the body hears it too.
  GameObject* crate = scene->CreateGameObject("crate");
  crate->transform()->SetPosition({0, 4, 0});
  crate->AddComponent<Rigidbody>();
  crate->AddComponent<Recorder>();
  GameObject* shell = scene->CreateGameObject("shell", crate->transform());
  shell->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
  Seconds(0.6);
  EXPECT_EQ(Take(), (V{"crate+zone", "zone+shell"}));
  Seconds(1.5);
  EXPECT_EQ(Take(), (V{"crate-zone", "zone-shell"}));
  EXPECT_NEAR(crate->transform()->position().y, 0.25f, 0.02f);

  GameObject* walker = scene->CreateGameObject("walker");
  walker->transform()->SetPosition({-4, 1.05f, 5});
  auto* cc = walker->AddComponent<CharacterController>();
  walker->AddComponent<Recorder>();
  GameObject* door = Box("door", {0, 1, 5}, {1, 2, 1}, 15, true);
  door->AddComponent<Recorder>();
  for (int i = 0; i < 56; ++i) {
    cc->Move({0.1f, 0, 0});
    Frames(1, 0.02);
  }
  EXPECT_EQ(Take(), (V{"door+walker", "door-walker", "walker+door", "walker-door"}));
  EXPECT_NEAR(walker->transform()->position().x, 1.6f, 1e-3f);  // a trigger does not stop it
}

// Volumes and bodies at rest are not looked at again, so whatever comes to them later must be.
TEST_F(TriggerTest, OverlapsAtRestLastAndWhatComesLaterIsSeen) {
  Floor();
  GameObject* zone = Box("zone", {0, 1.1f, 0}, {4, 2, 4}, 0, true);
  zone->AddComponent<Recorder>();
  Box("shelf", {-1, 1, 0}, {0.5f, 0.5f, 0.5f})->AddComponent<Recorder>();
  Box("tag", {1, 1, 0}, {0.5f, 0.5f, 0.5f}, 0, true)->AddComponent<Recorder>();
  GameObject* crate = Box("crate", {0, 0.3f, 1.2f}, {0.5f, 0.5f, 0.5f});
  crate->AddComponent<Rigidbody>();
  Frames(3);
  EXPECT_EQ(Take(), (V{"shelf+zone", "tag+zone", "zone+crate", "zone+shelf", "zone+tag"}));
  Seconds(3);
  EXPECT_TRUE(crate->GetComponent<Rigidbody>()->IsSleeping());
  EXPECT_EQ(Take(), V{});  // nothing left while everything rested

  Box("late", {0, 1, -1}, {0.5f, 0.5f, 0.5f})->AddComponent<Recorder>();  // made inside a resting zone
  Frames(3);
  EXPECT_EQ(Take(), (V{"late+zone", "zone+late"}));
  zone->GetComponent<BoxCollider>()->size = {4, 2, 1};  // resized in place: the crate and late are out
  Frames(3);
  EXPECT_EQ(Take(), (V{"late-zone", "zone-crate", "zone-late"}));

  // A trigger carried by its parent onto a resting volume and a sleeping body.
  GameObject* cart = scene->CreateGameObject("cart");
  cart->transform()->SetPosition({8, 0, 0});
  GameObject* sensor = Box("sensor", {8, 1.1f, 1.2f}, {0.6f, 2, 0.6f}, 0, true);
  sensor->transform()->SetParent(cart->transform());
  sensor->AddComponent<Recorder>();
  Frames(3);
  EXPECT_EQ(Take(), V{});
  cart->transform()->SetPosition({0, 0, 0});
  Frames(3);
  EXPECT_EQ(Take(), (V{"sensor+crate"}));
  EXPECT_TRUE(crate->GetComponent<Rigidbody>()->IsSleeping());
  cart->transform()->SetPosition({8, 0, 0});
  Frames(3);
  EXPECT_EQ(Take(), (V{"sensor-crate"}));
}

TEST_F(TriggerTest, DestroyingTheVisitorFromTheEnterCallback) {
  Floor();
  GameObject* bin = Box("bin", {0, 0.5f, 0}, {1, 1, 1}, 0, true);
  auto* eater = bin->AddComponent<Bin>();
  bin->AddComponent<Recorder>();
  for (int i = 0; i < 3; ++i) {
    GameObject* box = Box("box", {0, 2.f + i, 0}, {0.3f, 0.3f, 0.3f});
    box->AddComponent<Rigidbody>();
  }
  Seconds(2);
  EXPECT_EQ(eater->eaten, 3);
  EXPECT_EQ(Take(), (V{"bin+box", "bin+box", "bin+box", "bin-box", "bin-box", "bin-box"}));
  EXPECT_EQ(scene->GetSystem<PhysicsWorld>()->triggerPairCount(), 0u);
}

}  // namespace

/*
 * Drives figures and a hinged lid through simulated frames and reads the result off their bones.
 * PersonController describes the states, MakeFigure hangs them on a small tree of bones, and a
 * test then sets parameters, fires triggers or plays states by name. Time moves on through Frames
 * and Seconds, so a pose is read after one of these calls. The last test needs no scene: it turns
 * bones in two poses directly and compares the rotations.
 */
#include <memory>
#include <string>

#include "Fixture.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Poses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// A person as the prefab builders make one: Body with Head and arms, legs beside it.
struct Figure {
  // Plain pointers to objects the test's scene creates; a Figure owns nothing and is of no use
  // once that scene is gone.
  GameObject* root;
  Transform *body, *head, *armL, *armR, *legL, *legR;
  Animator* anim;
};

// Builds a new controller on each call. Layer 0 holds the whole-body states, and the four gestures
// and reaches lead back to Movement through Then. Layer 1 holds Carry alone, so it can be laid
// over whatever layer 0 is doing.
std::shared_ptr<AnimatorController> PersonController() {
  auto c = std::make_shared<AnimatorController>();
  auto& base = c->AddLayer("Base");
  // Tests count on Movement being current before any Play, and it is the first state added to its
  // layer. The pose reads "Speed", the parameter the walk test sets to the same 1.5 given here.
  base.AddState("Movement", 1.1f, Poses::Locomotion("Speed", 1.5f), true);
  base.AddState("LowPick", 4.6f, Poses::Reach(ReachHeight::Low)).Then("Movement");
  base.AddState("HighPick", 3.2f, Poses::Reach(ReachHeight::High)).Then("Movement");
  base.AddState("HeadYes", 1.2f, Poses::Nod()).Then("Movement");
  base.AddState("HeadNo", 1.4f, Poses::Shake()).Then("Movement");
  base.OnTrigger("Wave", "HeadYes");
  c->AddLayer("Carry").AddState("Carry", 0.8f, Poses::Carry(), true);
  return c;
}

class AnimTest : public presentation::SceneTest {
 protected:
  // The arms hang from Body and so bend with it, while the legs hang from the root and stay put
  // when the body leans. The names given to the bones must match those the poses look for.
  Figure MakeFigure(const char* name = "male 1") {
    Figure f;
    f.root = scene->CreateGameObject(name);
    f.body = Make("Body", f.root->transform());
    f.body->SetLocalPosition({0, 1, 0});
    f.head = Make("Head", f.body);
    f.head->SetLocalPosition({0, 0.7f, 0});
    f.armL = Make("ArmL", f.body);
    f.armL->SetLocalPosition({-0.3f, 0.55f, 0});
    f.armR = Make("ArmR", f.body);
    f.armR->SetLocalPosition({0.3f, 0.55f, 0});
    f.legL = Make("LegL", f.root->transform());
    f.legL->SetLocalPosition({-0.12f, 1, 0});
    f.legR = Make("LegR", f.root->transform());
    f.legR->SetLocalPosition({0.12f, 1, 0});
    f.anim = f.root->AddComponent<Animator>();
    f.anim->SetController(PersonController());
    return f;
  }
  // Where a bone's "down" points in the world: a hanging arm or leg reads (0, -1, 0).
  static glm::vec3 Down(Transform* t) { return t->rotation() * glm::vec3(0, -1, 0); }
};

TEST_F(AnimTest, ClipLengthsPerLayerFollowPlayAndTheExitToTheNextState) {
  Figure f = MakeFigure();
  EXPECT_EQ(f.anim->GetCurrentAnimatorStateInfo(0).name, "Movement");
  EXPECT_FLOAT_EQ(f.anim->GetCurrentClipLength(0), 1.1f);
  EXPECT_FLOAT_EQ(f.anim->GetCurrentClipLength(1), 0.8f);
  EXPECT_FLOAT_EQ(f.anim->GetLayerWeight(0), 1.f);
  EXPECT_FLOAT_EQ(f.anim->GetLayerWeight(1), 0.f);

  Frames(3);
  f.anim->Play("LowPick");  // the length is that of the new state at once
  EXPECT_FLOAT_EQ(f.anim->GetCurrentClipLength(0), 4.6f);
  EXPECT_FLOAT_EQ(f.anim->GetCurrentClipLength(1), 0.8f);
  // 2.3 s of a 4.6 s clip is a normalized time of 0.5. The 2.4 s that follow bring the total to
  // 4.7 s, just past the end, so Then has led back to Movement.
  Seconds(2.3);
  EXPECT_NEAR(f.anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 0.01f);
  Seconds(2.4);
  EXPECT_TRUE(f.anim->GetCurrentAnimatorStateInfo(0).IsName("Movement"));
  EXPECT_FLOAT_EQ(f.anim->GetCurrentClipLength(0), 1.1f);

  // The looping state keeps counting; unknown states and layers change nothing.
  const uint64_t since = Log::lastSeq();
  f.anim->Play("Dance");
  f.anim->SetLayerWeight(5, 1.f);
  EXPECT_EQ(f.anim->GetCurrentAnimatorStateInfo(0).name, "Movement");
  // There are two layers, 0 and 1; a length asked of layer 7 reads as 0 instead of failing.
  EXPECT_FLOAT_EQ(f.anim->GetCurrentClipLength(7), 0.f);
  EXPECT_TRUE(Log::Contains("no state \"Dance\"", since));
  f.anim->Play("HighPick", 1);  // not on that layer
  EXPECT_EQ(f.anim->GetCurrentAnimatorStateInfo(1).name, "Carry");
}

TEST_F(AnimTest, ParametersAndTriggers) {
  Figure f = MakeFigure();
  f.anim->SetFloat("Speed", 1.25f);
  f.anim->SetInteger("Mode", 3);
  f.anim->SetBool("Seated", true);
  EXPECT_FLOAT_EQ(f.anim->GetFloat("Speed"), 1.25f);
  EXPECT_EQ(f.anim->GetInteger("Mode"), 3);
  EXPECT_TRUE(f.anim->GetBool("Seated"));
  EXPECT_FLOAT_EQ(f.anim->GetFloat("Unset"), 0.f);
  f.anim->SetLayerWeight(1, 3.f);
  EXPECT_FLOAT_EQ(f.anim->GetLayerWeight(1), 1.f);

  // The trigger is acted on in the next update, so one frame has to pass before the state is read.
  // That soon after the change the blend from Movement is still running.
  f.anim->SetTrigger("Wave");
  Frames(1);
  EXPECT_EQ(f.anim->GetCurrentAnimatorStateInfo(0).name, "HeadYes");
  EXPECT_TRUE(f.anim->IsInTransition(0));
  Seconds(1.3);  // the trigger was used up: no second nod after the first
  EXPECT_EQ(f.anim->GetCurrentAnimatorStateInfo(0).name, "Movement");

  // A copy keeps parameters and weights but poses its own bones.
  GameObject* copy = Instantiate(f.root);
  auto* a2 = copy->GetComponent<Animator>();
  EXPECT_FLOAT_EQ(a2->GetFloat("Speed"), 1.25f);
  EXPECT_FLOAT_EQ(a2->GetLayerWeight(1), 1.f);
}

TEST_F(AnimTest, WalkSwingsLegsAgainstEachOtherWithSpeedAndStandsStillWithout) {
  Figure f = MakeFigure();
  // maxSwing runs on through both loops, which works because the standing part must leave it under
  // 0.01. minProduct starts at 1, the most that two components of unit vectors can multiply to.
  float maxSwing = 0.f, minProduct = 1.f;
  f.anim->SetFloat("Speed", 0.f);
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    // The z of a turned unit vector is the sine of the swing: 0 for a hanging leg, 0.5 at 30
    // degrees.
    maxSwing = std::max(maxSwing, std::abs(Down(f.legL).z));
  }
  EXPECT_LT(maxSwing, 0.01f);
  f.anim->SetFloat("Speed", 1.5f);
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    maxSwing = std::max(maxSwing, std::abs(Down(f.legL).z));
    minProduct = std::min(minProduct, Down(f.legL).z * Down(f.legR).z);
  }
  EXPECT_GT(maxSwing, 0.4f);      // about 30 degrees of stride
  // Legs at 0.4 and -0.4 give -0.16, which passes; legs swinging together would give a product of
  // zero or more.
  EXPECT_LT(minProduct, -0.15f);  // one leg forward while the other is back
}

TEST_F(AnimTest, ReachHeightsNodShakeAndTheCarryLayer) {
  Figure f = MakeFigure();
  // Play comes before the length is read, since the length switches to the new state at once. A
  // share of 0.5 advances 1.6 s for HighPick and 2.3 s for LowPick.
  auto armAt = [&](const char* state, float share) {
    f.anim->Play(state);
    Seconds(f.anim->GetCurrentClipLength(0) * share);
    return Down(f.armR);
  };
  const glm::vec3 high = armAt("HighPick", 0.5f);
  const glm::vec3 low = armAt("LowPick", 0.5f);
  EXPECT_GT(high.y, 0.8f);  // up above the shoulder
  EXPECT_LT(low.y, -0.2f);  // down and forward, the body bent
  EXPECT_GT(low.z, 0.5f);
  // The body's own up axis gains z as it leans: 0.4 is a bend of about 24 degrees.
  EXPECT_GT((f.body->rotation() * glm::vec3(0, 1, 0)).z, 0.4f);

  f.anim->Play("HeadYes");
  // These are the largest components of the head's forward vector, not angles. A nod shows in y
  // and a shake in x, so each gesture can be told from the other.
  float pitch = 0.f, yaw = 0.f;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    const glm::vec3 fwd = f.head->forward();
    pitch = std::max(pitch, std::abs(fwd.y));
    yaw = std::max(yaw, std::abs(fwd.x));
  }
  EXPECT_GT(pitch, 0.2f);
  EXPECT_LT(yaw, 0.01f);
  f.anim->Play("HeadNo");
  yaw = 0.f;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    yaw = std::max(yaw, std::abs(f.head->forward().x));
  }
  EXPECT_GT(yaw, 0.3f);

  Seconds(3.0);  // back to walking, standing still
  // The resting arm is measured, so the carry checks compare against it and not against an assumed
  // exact zero.
  const glm::vec3 hanging = Down(f.armL);
  f.anim->SetLayerWeight(1, 1.f);
  Frames(1);
  EXPECT_GT(Down(f.armL).z, hanging.z + 0.5f);  // both arms held out in front
  f.anim->SetLayerWeight(1, 0.f);
  Frames(1);
  EXPECT_LT(Down(f.armL).z, hanging.z + 0.05f);
}

TEST_F(AnimTest, AnimationPlaysNamedClipsOnTheLidAndACopyMovesOnlyItsOwnLid) {
  GameObject* box = scene->CreateGameObject("box");
  Transform* lid = Make("Lid", box->transform());
  auto* anim = box->AddComponent<Animation>();
  anim->AddClip(AnimationClip::Make("Open", 0.5f, Poses::Hinge("Lid", {0, 0, 0}, {-110, 0, 0})));
  anim->AddClip(AnimationClip::Make("Close", 0.5f, Poses::Hinge("Lid", {-110, 0, 0}, {0, 0, 0})));
  // Turning the z axis by -110 degrees about x gives a height of sin(110), about 0.94; a closed
  // lid reads 0.
  auto lidUp = [](Transform* t) { return (t->rotation() * glm::vec3(0, 0, 1)).y; };  // the lid's free edge

  EXPECT_FALSE(anim->Play("Explode"));
  EXPECT_TRUE(anim->Play("Open"));
  EXPECT_TRUE(anim->IsPlaying("Open"));
  Seconds(0.6);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_NEAR(lidUp(lid), std::sin(glm::radians(110.f)), 1e-3f);  // held open
  Seconds(1.0);
  EXPECT_NEAR(lidUp(lid), std::sin(glm::radians(110.f)), 1e-3f);

  // The copy is taken while the lid stands open. Closing it must bring its own lid to 0 and leave
  // the original at 0.94, which fails if both share one bone.
  GameObject* copy = Instantiate(box);
  Transform* copyLid = copy->transform()->Find("Lid");
  copy->GetComponent<Animation>()->Play("Close");
  Seconds(0.6);
  EXPECT_NEAR(lidUp(copyLid), 0.f, 1e-3f);
  EXPECT_NEAR(lidUp(lid), std::sin(glm::radians(110.f)), 1e-3f);
}

}  // namespace

namespace {

// Pose functions name bones once (BoneName) or by text; both reach the same bone of each table,
// and a turn about one axis is exactly the engine's Euler rotation.
TEST(PoseNames, ABoneNamedEitherWayIsOneBoneTurnedByTheEulerConvention) {
  BoneTable first, second;
  second.Index(std::string_view("Lid"));  // the tables number their bones differently
  Pose a(&first), b(&second);
  const BoneName arm("ArmR");
  const glm::vec3 turns[] = {{30, 0, 0}, {0, -45, 0}, {0, 0, 12.5f}, {10, 20, 30}, {0, 0, 0}};
  for (const glm::vec3& e : turns) {
    // Both poses are emptied before each turn, so one rotation cannot carry over into the next.
    a.Clear();
    b.Clear();
    a.Rotate(arm, e);
    b.Rotate(std::string_view("ArmR"), e);
    // Looked up after Rotate, because turning the bone is what first enters "ArmR" in either
    // table.
    const int ia = first.Find("ArmR"), ib = second.Find("ArmR");
    ASSERT_TRUE(a.Has(ia) && b.Has(ib));
    EXPECT_EQ(first.Index(arm), ia);
    EXPECT_EQ(second.Index(arm), ib);
    EXPECT_NE(ia, ib);
    // Compared component by component, so the sign must match too: a negated quaternion is the
    // same rotation but would fail here.
    const glm::quat want = glm::normalize(QuatFromEuler(e));
    for (const Pose* p : {&a, &b}) {
      const glm::quat got = p->Get(p == &a ? ia : ib).rotation;
      EXPECT_FLOAT_EQ(got.w, want.w);
      EXPECT_FLOAT_EQ(got.x, want.x);
      EXPECT_FLOAT_EQ(got.y, want.y);
      EXPECT_FLOAT_EQ(got.z, want.z);
    }
  }
}

}  // namespace

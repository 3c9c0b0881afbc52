/*
 * Builds pose functions that compute a figure's movement from sines and easing curves. The
 * factories settle their constants once and return lambdas that capture by value, so a pose
 * function outlives the call and keeps no state between frames. Movement driven by c.normalized
 * stretches with the clip length, while movement driven by c.time keeps its pace in seconds.
 * Breathe and the easing helpers are shared, and a bone rotated by both a helper and its caller
 * gets the two rotations composed.
 */
#include "engine/anim/Poses.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::Poses {
namespace {
constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

struct Bones {
  BoneName body{"Body"}, head{"Head"}, armL{"ArmL"}, armR{"ArmR"}, legL{"LegL"}, legR{"LegR"};
};
// Built at the first call and then kept, so the names are registered once and do not depend on the
// start-up order of other static objects.
const Bones& B() {
  static const Bones bones;
  return bones;
}

// Eases with zero slope at both ends: 0.25 gives 0.156, 0.5 gives 0.5. The clamp lets callers pass
// values outside 0..1.
float Smooth(float x) {
  x = std::clamp(x, 0.f, 1.f);
  return x * x * (3.f - 2.f * x);
}
// 0 -> 1 over the first `in` of the clip, 1 until `out`, back to 0 at the end.
float RiseHoldFall(float u, float in, float out) {
  // With in 0.3 and out 0.7, u = 0.15 and u = 0.85 both give 0.5. Keep in above 0 and out below 1
  // if the pose is to start and end at rest.
  if (u < in) return Smooth(u / in);
  if (u > out) return Smooth((1.f - u) / (1.f - out));
  return 1.f;
}
// Soft start and end for oscillations.
float Bell(float u) { return std::sin(std::numbers::pi_v<float> * std::clamp(u, 0.f, 1.f)); }

// One breath takes 4 s. The arms stand 3 degrees out even when amount is 0; at amount 1 they move
// between 1.5 and 4.5 degrees.
void Breathe(const PoseContext& c, Pose& p, float amount) {
  const Bones& bn = B();
  const float b = std::sin(kTwoPi * 0.25f * c.time);
  p.Move(bn.body, {0.f, 0.006f * amount * b, 0.f});
  p.Rotate(bn.armL, glm::vec3(0.f, 0.f, -3.f - 1.5f * b * amount));
  p.Rotate(bn.armR, glm::vec3(0.f, 0.f, 3.f + 1.5f * b * amount));
}
}  // namespace

PoseFunction Idle() {
  return [](const PoseContext& c, Pose& p) { Breathe(c, p, 1.f); };
}

PoseFunction Locomotion(std::string speedParam, float fullSpeed) {
  // Guards the division below against a zero or negative full speed.
  const float full = fullSpeed > 0.f ? fullSpeed : 1.f;
  return [speedParam, full](const PoseContext& c, Pose& p) {
    const Bones& bn = B();
    // The sign is dropped, so walking backwards uses the same stride. Speed 1.5 with a full speed
    // of 3 gives a = 0.5 and legs swinging 16 degrees each way.
    const float a = std::clamp(std::abs(c.Param(speedParam)) / full, 0.f, 1.f);
    Breathe(c, p, 1.f - a);
    if (a <= 0.f) return;
    // About two steps a second; the stride grows with the speed.
    const float s = std::sin(kTwoPi * 0.9f * c.time);
    p.Rotate(bn.legL, glm::vec3(32.f * a * s, 0.f, 0.f));
    p.Rotate(bn.legR, glm::vec3(-32.f * a * s, 0.f, 0.f));
    p.Rotate(bn.armL, glm::vec3(-26.f * a * s, 0.f, 0.f));  // arms swing against the legs
    p.Rotate(bn.armR, glm::vec3(26.f * a * s, 0.f, 0.f));
    // The absolute value lifts the body twice per leg cycle, once for each step.
    p.Move(bn.body, {0.f, 0.025f * a * std::abs(std::sin(kTwoPi * 0.9f * c.time)), 0.f});
    p.Rotate(bn.body, glm::vec3(4.f * a, 0.f, 0.f));
  };
}

PoseFunction Reach(ReachHeight height) {
  float arm, lean, head, other;
  // The angles are chosen when the clip is built, not per frame. High shares the default branch
  // with any unlisted value.
  switch (height) {
    case ReachHeight::Low:
      arm = -85.f, lean = 38.f, head = 18.f, other = -15.f;
      break;
    case ReachHeight::Middle:
      arm = -88.f, lean = 6.f, head = 4.f, other = -8.f;
      break;
    default:
      arm = -165.f, lean = -6.f, head = -22.f, other = -20.f;
      break;
  }
  return [=](const PoseContext& c, Pose& p) {
    const Bones& bn = B();
    // In a 2.5 s clip the arm rises until 0.75 s, holds until 1.75 s and is back at rest at the
    // end.
    const float k = RiseHoldFall(c.normalized, 0.3f, 0.7f);
    p.Rotate(bn.armR, glm::vec3(arm * k, 0.f, 6.f * k));
    p.Rotate(bn.armL, glm::vec3(other * k, 0.f, -4.f * k));
    p.Rotate(bn.body, glm::vec3(lean * k, 0.f, 0.f));
    p.Rotate(bn.head, glm::vec3(head * k, 0.f, 0.f));
    if (height == ReachHeight::Low) {  // knees bend in spirit: legs tilt back to keep balance
      p.Rotate(bn.legL, glm::vec3(-12.f * k, 0.f, 0.f));
      p.Rotate(bn.legR, glm::vec3(-12.f * k, 0.f, 0.f));
    }
  };
}

PoseFunction Offer() {
  return [](const PoseContext& c, Pose& p) {
    const Bones& bn = B();
    const float k = RiseHoldFall(c.normalized, 0.25f, 0.75f);
    p.Rotate(bn.armR, glm::vec3(-70.f * k, -10.f * k, 0.f));
    p.Rotate(bn.head, glm::vec3(8.f * k, 0.f, 0.f));
  };
}

PoseFunction OfferAndHold(bool held) {
  return [held](const PoseContext& c, Pose& p) {
    // Unlike Offer, this never lowers the arm: with held false it rises over the whole clip and
    // stays up, with held true it is up from the first frame. The full angles match Offer's, so
    // switching between them at full reach causes no jump.
    const float k = held ? 1.f : Smooth(std::clamp(c.normalized, 0.f, 1.f));
    const Bones& bn = B();
    p.Rotate(bn.armR, glm::vec3(-70.f * k, -10.f * k, 0.f));
    p.Rotate(bn.head, glm::vec3(8.f * k, 0.f, 0.f));
  };
}

PoseFunction Nod(int count) {
  const float n = static_cast<float>(std::max(1, count));
  return [n](const PoseContext& c, Pose& p) {
    const Bones& bn = B();
    // Bell is 0 at both ends, so the head starts and finishes level. It also keeps the swing below
    // 18 degrees: with one nod, a quarter through the clip gives about 12.7.
    p.Rotate(bn.head, glm::vec3(18.f * Bell(c.normalized) * std::sin(kTwoPi * n * c.normalized), 0.f, 0.f));
  };
}

PoseFunction Shake(int count) {
  const float n = static_cast<float>(std::max(1, count));
  return [n](const PoseContext& c, Pose& p) {
    const Bones& bn = B();
    p.Rotate(bn.head, glm::vec3(0.f, 28.f * Bell(c.normalized) * std::sin(kTwoPi * n * c.normalized), 0.f));
  };
}

PoseFunction Fidget(int variant) {
  // The double modulo also maps negative variants into 0..2; -1 becomes 2.
  switch (((variant % 3) + 3) % 3) {
    case 0:
      return [](const PoseContext& c, Pose& p) {
        const Bones& bn = B();
        Breathe(c, p, 1.f);
        p.Rotate(bn.head, glm::vec3(-4.f, 35.f * Bell(c.normalized) * std::sin(kTwoPi * c.normalized), 0.f));
      };
    case 1:
      return [](const PoseContext& c, Pose& p) {
        const Bones& bn = B();
        Breathe(c, p, 1.f);
        const float s = std::sin(kTwoPi * c.normalized) * Bell(c.normalized);
        p.Rotate(bn.body, glm::vec3(0.f, 0.f, 5.f * s));
        p.Move(bn.body, {0.02f * s, 0.f, 0.f});
        p.Rotate(bn.legL, glm::vec3(0.f, 0.f, -4.f * s));
        p.Rotate(bn.legR, glm::vec3(0.f, 0.f, -4.f * s));
      };
    default:
      return [](const PoseContext& c, Pose& p) {
        const Bones& bn = B();
        const float k = RiseHoldFall(c.normalized, 0.15f, 0.85f);
        p.Rotate(bn.armL, glm::vec3(-55.f * k, 0.f, 35.f * k));  // forward and across the chest
        p.Rotate(bn.armR, glm::vec3(-55.f * k, 0.f, -35.f * k));
        // Cutting off the negative half of the sine leaves the leg still between taps, three taps
        // a second whatever the clip length. Scaling by k stops the tapping as the arms unfold.
        const float tap = std::max(0.f, std::sin(kTwoPi * 3.f * c.time));
        p.Rotate(bn.legR, glm::vec3(-10.f * tap * k, 0.f, 0.f));
      };
  }
}

PoseFunction Swipe() {
  return [](const PoseContext& c, Pose& p) {
    const Bones& bn = B();
    const float k = RiseHoldFall(c.normalized, 0.2f, 0.8f);
    p.Rotate(bn.armR, glm::vec3(-75.f * k, 30.f * k * std::sin(kTwoPi * 1.5f * c.normalized), 0.f));
    p.Rotate(bn.head, glm::vec3(15.f * k, 0.f, 0.f));
  };
}

// A constant pose that names only the arms, so as a higher layer it leaves the legs to the walk
// beneath.
PoseFunction Carry() {
  return [](const PoseContext&, Pose& p) {
    const Bones& bn = B();
    p.Rotate(bn.armL, glm::vec3(-40.f, 0.f, 12.f));
    p.Rotate(bn.armR, glm::vec3(-40.f, 0.f, -12.f));
  };
}

PoseFunction Hinge(std::string bone, glm::vec3 fromEuler, glm::vec3 toEuler) {
  // The bone name is resolved once here instead of every frame. Angles are blended per axis, so a
  // turn from 0 to 270 degrees goes the long way round, and the bone stays at toEuler once the
  // clip ends.
  return [bone = BoneName(bone), fromEuler, toEuler](const PoseContext& c, Pose& p) {
    p.Rotate(bone, fromEuler + (toEuler - fromEuler) * Smooth(c.normalized));
  };
}

}  // namespace engine::Poses

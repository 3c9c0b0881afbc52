#pragma once
// Stock pose functions for low-poly figures and hinged parts. Bone names they pose (children
// of the animated object, found by name at any depth):
//
//   Body          torso, pivot at the hips; parent of Head and the arms so leaning carries them
//   Head          pivot at the neck
//   ArmL, ArmR    pivot at the shoulder, the arm hanging along -Y
//   LegL, LegR    pivot at the hip, the leg hanging along -Y
//   Lid           (for Hinge) pivot on the hinge edge; "" means the animated object itself
//
// Angles follow the engine's Euler convention: +X tips a bone's +Y towards +Z, so a hanging
// arm rotated by -90 about X points forward, and the head rotated by +X looks down.
#include <string>

#include <glm/glm.hpp>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class ReachHeight { Low, Middle, High };

namespace Poses {

// Standing still, breathing.
PoseFunction Idle();
// Walking in place: legs and arms swing with the float parameter `speedParam`, fully at
// `fullSpeed` (world units per second) and not at all at 0, where it is Idle.
PoseFunction Locomotion(std::string speedParam = "Speed", float fullSpeed = 1.5f);
// Reaches out with the right arm and back over the clip: low (bending down), middle, high.
PoseFunction Reach(ReachHeight height);
// Holds the right hand out, as when handing something over, and back.
PoseFunction Offer();
// The same hand raised over the clip and left out; `held` keeps it there for a looping clip that
// follows, until another state takes over.
PoseFunction OfferAndHold(bool held = false);
// Head nods (yes) or shakes (no) `count` times over the clip.
PoseFunction Nod(int count = 2);
PoseFunction Shake(int count = 3);
// Waiting fidgets: 0 looks around, 1 shifts weight, 2 folds arms and taps a foot.
PoseFunction Fidget(int variant);
// The right arm sweeps side to side in front, as at a scanner or a counter.
PoseFunction Swipe();
// Both arms held forward, carrying something; meant for an upper layer.
PoseFunction Carry();
// Turns one bone from `fromEuler` to `toEuler` (degrees, relative to rest) over the clip, eased,
// and holds the end: a lid or door opening or closing.
PoseFunction Hinge(std::string bone, glm::vec3 fromEuler, glm::vec3 toEuler);

}  // namespace Poses
}  // namespace engine

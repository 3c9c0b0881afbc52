#pragma once
// Tweens: a transform or a value driven from its current state to a target over time, with
// an ease, a delay and callbacks. Example:
//
//   Tween::Scale(item->transform(), 1.f, 0.3f).SetEase(Ease::OutBounce).OnComplete([=] { ... });
//   Tween::Jump(card, slot->position(), 0.1f, 1, 0.2f);
//
// Tweens run in the per-scene TweenSystem, advanced once a frame (after the behaviours'
// Update) with scaled time unless SetUnscaledTime(true). Start values are taken when a tween
// begins (after its delay). A transform tween dies silently, without callbacks, once its
// target's GameObject is destroyed (from the Destroy call on). Value tweens should be linked
// (SetLink) to the object whose state their setter touches; unlinked value tweens are killed
// when the scene is replaced.
//
// A Tween object is a handle: copying it copies the handle, and it is harmless to keep one
// after the tween has ended (every call is then a no-op).
#include <functional>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Object;
class Transform;
class Scene;

class Tween {
 public:
  Tween() = default;

  // World position.
  static Tween Move(Transform* target, const glm::vec3& to, float duration);
  static Tween LocalMove(Transform* target, const glm::vec3& to, float duration);
  // Hops to `to` (world or local position): `jumps` arcs of height `jumpPower` above the line
  // between start and end. The ease shapes the travel along the line.
  static Tween Jump(Transform* target, const glm::vec3& to, float jumpPower, int jumps, float duration);
  static Tween LocalJump(Transform* target, const glm::vec3& to, float jumpPower, int jumps, float duration);
  // Local scale.
  static Tween Scale(Transform* target, const glm::vec3& to, float duration);
  static Tween Scale(Transform* target, float to, float duration);
  // Rotation along the shortest way; Euler angles in degrees (engine convention).
  static Tween Rotate(Transform* target, const glm::vec3& eulerDegrees, float duration);
  static Tween Rotate(Transform* target, const glm::quat& to, float duration);
  static Tween LocalRotate(Transform* target, const glm::vec3& eulerDegrees, float duration);
  static Tween LocalRotate(Transform* target, const glm::quat& to, float duration);
  // Turns the target so that its forward points at `worldPoint` (aim taken when it begins).
  static Tween LookAt(Transform* target, const glm::vec3& worldPoint, float duration, const glm::vec3& up = {0, 1, 0});
  // Values handed to a setter, in the current scene.
  static Tween Float(float from, float to, float duration, std::function<void(float)> setter);
  static Tween Vector(const glm::vec3& from, const glm::vec3& to, float duration,
                      std::function<void(const glm::vec3&)> setter);
  static Tween Color(const glm::vec4& from, const glm::vec4& to, float duration,
                     std::function<void(const glm::vec4&)> setter);

  // Kills every tween whose target or link is `obj` (a GameObject also means its transform).
  static int KillAll(const Object* obj, bool complete = false);

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // loops < 0 repeats forever; Yoyo plays every other loop backwards.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetUnscaledTime(bool unscaled = true);
  Tween& SetLink(const Object* obj, TweenLink mode = TweenLink::KillOnDestroy);
  Tween& OnStart(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);
  Tween& OnComplete(std::function<void()> fn);

  void Pause();
  void Play();
  // Stops the tween. With `complete`, it first jumps to its end value and runs OnComplete.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }

  bool IsActive() const;    // not yet finished or killed
  bool IsComplete() const;  // reached its end
  bool IsPlaying() const;   // active, begun and not paused
  float Duration() const;   // one loop, without the delay
  explicit operator bool() const { return IsActive(); }

 protected:
  friend class Sequence;
  friend class TweenSystem;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
  const std::shared_ptr<detail::TweenCore>& Lock() const { return core_; }
  static Tween Make(Scene* scene, std::shared_ptr<detail::TweenCore> core);

  std::shared_ptr<detail::TweenCore> core_;  // a dead tween has dropped its callbacks
};

}  // namespace engine

/*
 * Creates tweens and the handles that control them. Each factory builds a core from closures:
 * begin, where present, records the start value, and apply writes the value for an eased progress.
 * Make registers the core with the scene's TweenSystem and returns a handle to it. The setters,
 * controls and queries all go through Lock() and do nothing, or report false or 0, when it yields
 * no core, so chained calls need no checks.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {
using detail::TweenCore;

// The comparison is false for NaN, which therefore becomes 0; infinity is cut to 1e6.
float SaneDuration(float d) { return d > 0.f ? std::min(d, 1e6f) : 0.f; }  // NaN and negatives: 0

std::shared_ptr<TweenCore> TransformCore(Transform* t, float duration) {
  auto c = std::make_shared<TweenCore>();
  c->target.Reset(t);
  // Tells a core whose target has been destroyed from a value tween, which never had one.
  c->hasTarget = true;
  c->duration = SaneDuration(duration);
  return c;
}

// A null result is passed on to Make, which logs it and returns an empty handle.
Scene* SceneOf(Transform* t) { return t && t->gameObject() ? t->gameObject()->scene() : nullptr; }

Tween MissingTarget(const char* what) {
  Log::Error(std::string("Tween::") + what + ": no target");
  return Tween();
}

// Start value captured at begin, end value fixed at creation.
template <class V, class Get, class Set>
std::shared_ptr<TweenCore> PropertyCore(Transform* t, float duration, V to, Get get, Set set) {
  auto c = TransformCore(t, duration);
  // Shared by the two closures: begin writes it and apply reads it. Reading the start only at
  // begin lets a delayed or sequenced tween continue from wherever the object is by then.
  auto from = std::make_shared<V>();
  // The closures hold a Ref and test it on each call, so they do nothing once the transform is
  // gone.
  Ref<Transform> ref(t);
  c->begin = [ref, from, get] {
    if (Transform* x = ref.get()) *from = get(*x);
  };
  c->apply = [ref, from, to, set](float e, float) {
    if (Transform* x = ref.get()) set(*x, *from, to, e);
  };
  return c;
}

void MixVec(Transform& t, const glm::vec3& a, const glm::vec3& b, float e, bool world) {
  // Progress is not clamped, because Back and Elastic curves overshoot: from 0 to 10 with e = 1.1
  // gives 11.
  const glm::vec3 p = a + (b - a) * e;
  if (world)
    t.SetPosition(p);
  else
    t.SetLocalPosition(p);
}

std::shared_ptr<TweenCore> JumpCore(Transform* t, const glm::vec3& to, float power, int jumps, float duration,
                                    bool world) {
  // Zero or negative counts become one hop.
  jumps = std::max(1, jumps);
  auto c = TransformCore(t, duration);
  auto from = std::make_shared<glm::vec3>();
  Ref<Transform> ref(t);
  c->begin = [ref, from, world] {
    if (Transform* x = ref.get()) *from = world ? x->position() : x->localPosition();
  };
  c->apply = [ref, from, to, power, jumps, world](float e, float linear) {
    Transform* x = ref.get();
    if (!x) return;
    // The straight path follows the eased progress while the hops follow linear time, so the ease
    // does not change how long each hop lasts.
    glm::vec3 p = *from + (to - *from) * e;
    // Each hop is a parabola over an equal share of the time; the last one lands at t = 1.
    const float hop = linear >= 1.f ? 0.f : std::fmod(linear * static_cast<float>(jumps), 1.f);
    // 4h(1 - h) is 0 at both ends of a hop and 1 in the middle. With two jumps, linear 0.25 gives
    // hop 0.5 and the full power as height, and linear 0.5 gives hop 0, back on the path.
    p.y += power * 4.f * hop * (1.f - hop);
    if (world)
      x->SetPosition(p);
    else
      x->SetLocalPosition(p);
  };
  return c;
}

std::shared_ptr<TweenCore> RotateCore(Transform* t, const glm::quat& to, float duration, bool world) {
  return (PropertyCore(
      t, duration, glm::normalize(to), [world](Transform& x) { return world ? x.rotation() : x.localRotation(); },
      [world](Transform& x, const glm::quat& a, const glm::quat& b, float e) {
        // slerp takes the shorter arc, so a target 270 degrees away is reached by turning 90
        // degrees the other way. Normalizing keeps rounding errors out of the stored rotation.
        const glm::quat q = glm::normalize(glm::slerp(a, b, e));
        if (world)
          x.SetRotation(q);
        else
          x.SetLocalRotation(q);
      }));
}

template <class V>
std::shared_ptr<TweenCore> ValueCore(V from, V to, float duration, std::function<void(const V&)> setter) {
  // There is no begin closure and no target: both end values are fixed at creation.
  auto c = std::make_shared<TweenCore>();
  c->duration = SaneDuration(duration);
  c->apply = [from, to, setter = std::move(setter)](float e, float) {
    if (setter) setter(from + (to - from) * e);
  };
  return c;
}
}  // namespace

// The system and the returned handle refer to the same core, so settings chained after creation
// reach the registered tween.
Tween Tween::Make(Scene* scene, std::shared_ptr<TweenCore> core) {
  if (!scene) {
    Log::Error("Tween: no scene to run in");
    return Tween();
  }
  scene->GetSystem<TweenSystem>()->Add(core);
  return Tween(core);
}

Tween Tween::Move(Transform* t, const glm::vec3& to, float duration) {
  if (!t) return MissingTarget("Move");
  return Make(SceneOf(t),
              PropertyCore(
                  t, duration, to, [](Transform& x) { return x.position(); },
                  [](Transform& x, const glm::vec3& a, const glm::vec3& b, float e) { MixVec(x, a, b, e, true); }));
}

Tween Tween::LocalMove(Transform* t, const glm::vec3& to, float duration) {
  if (!t) return MissingTarget("LocalMove");
  return Make(SceneOf(t),
              PropertyCore(
                  t, duration, to, [](Transform& x) { return x.localPosition(); },
                  [](Transform& x, const glm::vec3& a, const glm::vec3& b, float e) { MixVec(x, a, b, e, false); }));
}

Tween Tween::Jump(Transform* t, const glm::vec3& to, float power, int jumps, float duration) {
  if (!t) return MissingTarget("Jump");
  return Make(SceneOf(t), JumpCore(t, to, power, jumps, duration, true));
}
Tween Tween::LocalJump(Transform* t, const glm::vec3& to, float power, int jumps, float duration) {
  if (!t) return MissingTarget("LocalJump");
  return Make(SceneOf(t), JumpCore(t, to, power, jumps, duration, false));
}

Tween Tween::Scale(Transform* t, const glm::vec3& to, float duration) {
  if (!t) return MissingTarget("Scale");
  return Make(SceneOf(t), PropertyCore(
                              t, duration, to, [](Transform& x) { return x.localScale(); },
                              [](Transform& x, const glm::vec3& a, const glm::vec3& b, float e) {
                                x.SetLocalScale(a + (b - a) * e);
                              }));
}
Tween Tween::Scale(Transform* t, float to, float duration) { return Scale(t, glm::vec3(to), duration); }

// The angles are turned into a single target orientation first, so extra whole turns in them are
// lost.
Tween Tween::Rotate(Transform* t, const glm::vec3& euler, float duration) {
  return Rotate(t, QuatFromEuler(euler), duration);
}
Tween Tween::Rotate(Transform* t, const glm::quat& to, float duration) {
  if (!t) return MissingTarget("Rotate");
  return Make(SceneOf(t), RotateCore(t, to, duration, true));
}
Tween Tween::LocalRotate(Transform* t, const glm::vec3& euler, float duration) {
  return LocalRotate(t, QuatFromEuler(euler), duration);
}
Tween Tween::LocalRotate(Transform* t, const glm::quat& to, float duration) {
  if (!t) return MissingTarget("LocalRotate");
  return Make(SceneOf(t), RotateCore(t, to, duration, false));
}

Tween Tween::LookAt(Transform* t, const glm::vec3& point, float duration, const glm::vec3& up) {
  if (!t) return MissingTarget("LookAt");
  auto c = TransformCore(t, duration);
  // Holds the start and end rotations, both worked out at begin because the direction depends on
  // where the object stands then. Moving it during the tween does not correct the aim.
  auto span = std::make_shared<std::pair<glm::quat, glm::quat>>();
  Ref<Transform> ref(t);
  c->begin = [ref, span, point, up] {
    if (Transform* x = ref.get()) {
      span->first = x->rotation();
      const glm::vec3 dir = point - x->position();
      // With the point practically at the object's own position there is no direction to face, so
      // the end equals the start and the object does not turn.
      span->second = glm::length(dir) > 1e-6f ? LookRotation(dir, up) : span->first;
    }
  };
  c->apply = [ref, span](float e, float) {
    if (Transform* x = ref.get()) x->SetRotation(glm::normalize(glm::slerp(span->first, span->second, e)));
  };
  return Make(SceneOf(t), c);
}

Tween Tween::Float(float from, float to, float duration, std::function<void(float)> setter) {
  // The setter is tested inside this wrapper because the wrapper itself is never empty, so the
  // test in ValueCore cannot notice a missing setter.
  return Make(Scene::Current(), ValueCore<float>(from, to, duration, [setter = std::move(setter)](const float& v) {
                if (setter) setter(v);
              }));
}
Tween Tween::Vector(const glm::vec3& from, const glm::vec3& to, float duration,
                    std::function<void(const glm::vec3&)> setter) {
  return Make(Scene::Current(), ValueCore<glm::vec3>(from, to, duration, std::move(setter)));
}
Tween Tween::Color(const glm::vec4& from, const glm::vec4& to, float duration,
                   std::function<void(const glm::vec4&)> setter) {
  return Make(Scene::Current(), ValueCore<glm::vec4>(from, to, duration, std::move(setter)));
}

// Searches the scene that the object belongs to, which need not be the current one. Null and other
// kinds of object fall back to the current scene.
int Tween::KillAll(const Object* obj, bool complete) {
  Scene* s = Scene::Current();
  if (auto* g = dynamic_cast<const GameObject*>(obj))
    s = g->scene();
  else if (auto* t = dynamic_cast<const Transform*>(obj))
    s = t->gameObject()->scene();
  else if (auto* c = dynamic_cast<const Component*>(obj); c && c->gameObject())
    s = c->gameObject()->scene();
  // FindSystem does not create the system: a scene without one has no tweens to kill, and the
  // result is 0.
  TweenSystem* sys = s ? s->FindSystem<TweenSystem>() : nullptr;
  return sys ? sys->KillAll(obj, complete) : 0;
}

Tween& Tween::SetEase(Ease ease) {
  if (auto c = Lock()) c->ease = ease;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  // Ignored once the tween has begun, when the delay is already spent.
  if (auto c = Lock(); c && !c->begun) c->delay = SaneDuration(seconds);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto c = Lock(); c && !c->isSequence) {
    // Any negative count is stored as -1, meaning endless, and 0 becomes one run.
    c->loops = loops < 0 ? -1 : std::max(1, loops);
    c->loopType = type;
  }
  return *this;
}
Tween& Tween::SetUnscaledTime(bool unscaled) {
  if (auto c = Lock()) c->unscaled = unscaled;
  return *this;
}
Tween& Tween::SetLink(const Object* obj, TweenLink mode) {
  if (auto c = Lock()) {
    c->link.Reset(obj);
    // Passing null removes the link. The flag is kept separately so that a destroyed link object
    // can be told from no link at all.
    c->hasLink = obj != nullptr;
    c->linkMode = mode;
  }
  return *this;
}
// There is one slot per event, so a second call replaces the first callback; the same holds for
// OnUpdate and OnComplete.
Tween& Tween::OnStart(std::function<void()> fn) {
  if (auto c = Lock()) c->onStart = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (auto c = Lock()) c->onUpdate = std::move(fn);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (auto c = Lock()) c->onComplete = std::move(fn);
  return *this;
}

void Tween::Pause() {
  if (auto c = Lock()) c->paused = true;
}
void Tween::Play() {
  if (auto c = Lock()) c->paused = false;
}
// With complete false the tween just stops where it is; the flag is handed to the core, which does
// the work.
void Tween::Kill(bool complete) {
  if (auto c = Lock()) c->Kill(complete);
}

bool Tween::IsActive() const {
  auto c = Lock();
  return c && c->alive();
}
// False does not mean that the tween is still running: a handle without a core also answers false.
bool Tween::IsComplete() const {
  auto c = Lock();
  return c && c->finished;
}
// Stricter than IsActive: a paused tween, or one that has not begun, can be active without
// playing.
bool Tween::IsPlaying() const {
  auto c = Lock();
  return c && c->alive() && c->begun && !c->paused;
}
// The length of one run, without delay or loops; for a sequence, the length of its timeline so
// far.
float Tween::Duration() const {
  auto c = Lock();
  return c ? c->duration : 0.f;
}

}  // namespace engine

/*
 * Runs a small state machine for each controller layer and blends the layers into a single pose
 * for the bones under this object. Play, CrossFade, triggers and finished clips all switch states
 * through Enter, which also starts the layer's ClipTrack. Tick works in a fixed order: transitions
 * and time first, then blending from layer 0 upwards, then one write to the bones. Layers are
 * built lazily by EnsureLayers, so Play, CrossFade, SetLayerWeight and Tick call it first, while
 * the const getters have to cope with layers not built yet.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

// layers_, pending triggers and the work poses are left out on purpose of the copy: the poses
// point at the BoneTable of their own animator, and the empty layers_ makes EnsureLayers rebuild
// them against this one. The copied weights_ already has the right size, so it survives that
// rebuild.
Animator::Animator(const Animator& o)
    : Component(o),
      speed(o.speed),
      unscaledTime(o.unscaledTime),
      controller_(o.controller_),
      weights_(o.weights_),
      floats_(o.floats_),
      ints_(o.ints_),
      bools_(o.bools_),
      binding_(o.binding_) {}

void Animator::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("speed", speed);
  v("unscaledTime", unscaledTime);
  // Sizes weights_ to the controller's layers before the visitor sees it; otherwise a fresh
  // animator would show an empty list.
  EnsureLayers();
  v("layerWeights", weights_);
}

void Animator::OnEnable() {
  if (GameObject* g = gameObject()) g->scene()->GetSystem<AnimationSystem>()->Register(this);
}

void Animator::OnDisable() {
  if (GameObject* g = gameObject())
    if (auto* sys = g->scene()->FindSystem<AnimationSystem>()) sys->Unregister(this);
}

void Animator::Warn(std::string text) const {
  // insert() doubles as the duplicate test. Once 65 different messages are stored, further ones
  // are dropped, which bounds the set when callers build names at run time.
  if (warned_.size() > 64 || !warned_.insert(text).second) return;  // once per message
  Log::Warning("Animator on '" + name() + "': " + text);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  // Empty layers_ and weights_ force EnsureLayers to start the default states and take the new
  // default weights. The table and the poses must be replaced together, because poses index bones
  // by their position in the table. Float, int and bool parameters and pending triggers carry
  // over.
  layers_.clear();
  weights_.clear();
  binding_.Reset();
  binding_.table = BoneTable();
  for (Pose* p : {&result_, &layerPose_, &scratchA_, &scratchB_}) *p = Pose();
  EnsureLayers();
}

bool Animator::EnsureLayers() {
  if (!controller_) return false;
  const std::size_t n = controller_->layers.size();
  // The layer count is the only sign of a change: if it differs from the controller's, every layer
  // restarts in its default state.
  if (layers_.size() == n) return true;
  for (Pose* p : {&result_, &layerPose_, &scratchA_, &scratchB_}) p->SetTable(&binding_.table);
  layers_.assign(n, Layer{});
  if (weights_.size() != n) {
    weights_.resize(n);
    for (std::size_t i = 0; i < n; ++i) weights_[i] = controller_->layers[i].defaultWeight;
  }
  for (std::size_t i = 0; i < n; ++i) {
    // A default state that is not found leaves the layer at state -1 with no clip, and Tick then
    // advances nothing on it until something enters a state.
    const int s = controller_->layers[i].Find(controller_->layers[i].defaultState);
    if (s >= 0) Enter(static_cast<int>(i), s, 0.f, 0.f);
  }
  return true;
}

bool Animator::ValidLayer(int layer, const char* what) const {
  if (controller_ && layer >= 0 && layer < static_cast<int>(controller_->layers.size())) return true;
  Warn(std::string(what) + ": no layer " + std::to_string(layer));
  return false;
}

// Returns the layer and writes the state's position to *index, or returns -1. With a negative
// layer, a name used in several layers resolves to the lowest one.
int Animator::ResolveLayer(std::string_view state, int layer, int* index) const {
  if (!controller_) return -1;
  const auto& ls = controller_->layers;
  if (layer >= 0) {
    if (layer >= static_cast<int>(ls.size())) return -1;
    *index = ls[static_cast<std::size_t>(layer)].Find(state);
    return *index >= 0 ? layer : -1;
  }
  for (std::size_t i = 0; i < ls.size(); ++i)
    if ((*index = ls[i].Find(state)) >= 0) return static_cast<int>(i);
  return -1;
}

// Both indices must already be valid, as nothing is checked here. The state changes at once even
// when the clip fades in, so queries report the new state during the fade.
void Animator::Enter(int layer, int state, float fade, float atTime) {
  Layer& l = layers_[static_cast<std::size_t>(layer)];
  l.state = state;
  l.track.Start(controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)].clip, fade,
                atTime);
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  if (!EnsureLayers()) return Warn("Play(\"" + std::string(state) + "\") without a controller");
  int index = -1;
  const int l = ResolveLayer(state, layer, &index);
  if (l < 0) return Warn("no state \"" + std::string(state) + "\"");
  const auto& clip = controller_->layers[static_cast<std::size_t>(l)].states[static_cast<std::size_t>(index)].clip;
  // The track counts in seconds, so the fraction is scaled by the clip length: 0.5 into a 2.5 s
  // clip starts at 1.25 s. Negative values start at 0.
  Enter(l, index, 0.f, std::max(0.f, normalizedTime) * (clip ? clip->length : 0.f));
}

void Animator::CrossFade(std::string_view state, float fadeSeconds, int layer) {
  if (!EnsureLayers()) return Warn("CrossFade(\"" + std::string(state) + "\") without a controller");
  int index = -1;
  const int l = ResolveLayer(state, layer, &index);
  if (l < 0) return Warn("no state \"" + std::string(state) + "\"");
  Enter(l, index, std::max(0.f, fadeSeconds), 0.f);
}

bool Animator::HasState(std::string_view state, int layer) const {
  int index = -1;
  return ResolveLayer(state, layer, &index) >= 0;
}

void Animator::SetFloat(std::string_view n, float v) { floats_.insert_or_assign(std::string(n), v); }
float Animator::GetFloat(std::string_view n) const {
  auto it = floats_.find(n);
  return it == floats_.end() ? 0.f : it->second;
}
void Animator::SetInteger(std::string_view n, int v) { ints_.insert_or_assign(std::string(n), v); }
int Animator::GetInteger(std::string_view n) const {
  auto it = ints_.find(n);
  return it == ints_.end() ? 0 : it->second;
}
void Animator::SetBool(std::string_view n, bool v) { bools_.insert_or_assign(std::string(n), v); }
bool Animator::GetBool(std::string_view n) const {
  auto it = bools_.find(n);
  return it != bools_.end() && it->second;
}
// Triggers form a set, so setting one twice before a Tick still fires once. It stays pending until
// a transition uses it or ResetTrigger removes it.
void Animator::SetTrigger(std::string_view n) { triggers_.emplace(n); }
void Animator::ResetTrigger(std::string_view n) {
  if (auto it = triggers_.find(n); it != triggers_.end()) triggers_.erase(it);
}

int Animator::layerCount() const { return controller_ ? static_cast<int>(controller_->layers.size()) : 0; }

void Animator::SetLayerWeight(int layer, float weight) {
  if (!EnsureLayers() || !ValidLayer(layer, "SetLayerWeight")) return;
  weights_[static_cast<std::size_t>(layer)] = weight > 0.f ? std::min(weight, 1.f) : 0.f;
}

float Animator::GetLayerWeight(int layer) const {
  if (!ValidLayer(layer, "GetLayerWeight")) return 0.f;
  // Before the layers are built weights_ can be empty; the controller's default is what
  // EnsureLayers would fill in.
  if (static_cast<std::size_t>(layer) < weights_.size()) return weights_[static_cast<std::size_t>(layer)];
  return controller_->layers[static_cast<std::size_t>(layer)].defaultWeight;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  // Being const, this cannot build the layers, so before the first EnsureLayers it returns an
  // empty name and zero length.
  if (!ValidLayer(layer, "GetCurrentAnimatorStateInfo") || static_cast<std::size_t>(layer) >= layers_.size())
    return info;
  const Layer& l = layers_[static_cast<std::size_t>(layer)];
  if (l.state < 0) return info;
  const AnimatorState& s =
      controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(l.state)];
  info.name = s.name;
  if (s.clip) {
    info.length = s.clip->length;
    info.loop = s.clip->loop;
  }
  info.normalizedTime = l.track.normalizedTime();
  return info;
}

float Animator::GetCurrentClipLength(int layer) const { return GetCurrentAnimatorStateInfo(layer).length; }

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && static_cast<std::size_t>(layer) < layers_.size() &&
         layers_[static_cast<std::size_t>(layer)].track.fading();
}

void Animator::Rebind() { binding_.Reset(); }

void Animator::Tick(float dt) {
  if (!EnsureLayers()) return;
  const auto& defs = controller_->layers;
  // Fields are writable from outside (inspector, automation): keep them usable.
  if (weights_.size() != layers_.size()) weights_.resize(layers_.size(), 0.f);
  // Written so that NaN also ends up as 0, since it fails the comparison.
  for (float& w : weights_) w = w > 0.f ? std::min(w, 1.f) : 0.f;
  if (!std::isfinite(speed)) speed = 0.f;
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    Layer& l = layers_[i];
    const AnimatorLayer& def = defs[i];
    // The first transition, in the order added, with a set trigger and an existing target wins,
    // and the break allows one per layer and tick. Erasing the trigger means a higher layer
    // listening for the same one no longer sees it.
    for (const auto& tr : def.triggers) {
      auto it = triggers_.find(tr.trigger);
      if (it == triggers_.end()) continue;
      const int to = def.Find(tr.to);
      if (to < 0) continue;
      triggers_.erase(it);
      Enter(static_cast<int>(i), to, tr.fade, 0.f);
      break;
    }
    if (l.state < 0) continue;
    const AnimatorState& s = def.states[static_cast<std::size_t>(l.state)];
    l.track.Advance(dt * speed * s.speed);
    if (l.track.ended() && !s.next.empty()) {
      const int next = def.Find(s.next);
      if (next >= 0 && next != l.state) {
        // Time past the end is handed to the next state so chains do not drift: a 2.5 s clip now
        // at 2.53 s starts its successor at 0.03 s. A state naming itself as next is not
        // restarted.
        const float over = l.track.time - (s.clip ? s.clip->length : 0.f);
        Enter(static_cast<int>(i), next, s.nextFade, over);
      }
    }
  }
  // Layer 0 is the base, taken as it is; each higher layer overrides the bones it poses, by its
  // weight.
  result_.Clear();
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    if (i == 0) {
      layers_[i].track.Evaluate(this, result_, scratchA_, scratchB_);
      continue;
    }
    const float w = weights_[i];
    // Only the blending is skipped. The track was still advanced above, so a layer whose weight
    // rises later appears mid-clip rather than at its start.
    if (w <= 0.f) continue;
    layers_[i].track.Evaluate(this, layerPose_, scratchA_, scratchB_);
    result_.Overlay(layerPose_, w);
  }
  binding_.Apply(transform(), result_);
}

}  // namespace engine

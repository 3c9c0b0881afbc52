#pragma once
// Plays an AnimatorController's states on the figure it sits on: Play / CrossFade by state
// name, parameters read by pose functions and transitions, layer weights, and the current
// state and clip length per layer. Bones are the object's descendants, found by name (see
// Poses.h for the names the stock poses use). Advanced by the AnimationSystem after the
// behaviours' Update, with scaled time.
//
// Play and CrossFade take effect at once: right after Play("X"), the current state of its
// layer is "X" and GetCurrentClipLength reports X's clip length.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/PoseDriver.h"
#include "engine/core/Component.h"

namespace engine {

struct AnimatorStateInfo {
  std::string name;
  float length = 0.f;          // of the state's clip, in seconds
  float normalizedTime = 0.f;  // 0 at the start, 1 at the end; keeps counting after the end
  bool loop = false;
  bool IsName(std::string_view n) const { return name == n; }
};

class Animator final : public Component {
  TOVI_COMPONENT(Animator)
 public:
  Animator() = default;
  // A copy shares the controller, parameters and weights, and starts its states afresh on
  // its own bones.
  Animator(const Animator& o);

  float speed = 1.f;
  bool unscaledTime = false;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  // layer -1: the first layer that has the state. Unknown names are reported and ignored.
  void Play(std::string_view state, int layer = -1, float normalizedTime = 0.f);
  void CrossFade(std::string_view state, float fadeSeconds, int layer = -1);
  bool HasState(std::string_view state, int layer = -1) const;

  void SetFloat(std::string_view name, float v);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int v);
  int GetInteger(std::string_view name) const;
  void SetBool(std::string_view name, bool v);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  int layerCount() const;
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  float GetCurrentClipLength(int layer) const;
  bool IsInTransition(int layer) const;

  // Finds the bones again (after the figure's children were rebuilt).
  void Rebind();
  // Advances by dt seconds and poses the bones (the AnimationSystem calls this).
  void Tick(float dt);

 private:
  struct Layer {
    int state = -1;
    ClipTrack track;
  };
  bool EnsureLayers();
  bool ValidLayer(int layer, const char* what) const;
  int ResolveLayer(std::string_view state, int layer, int* index) const;
  void Enter(int layer, int state, float fade, float atTime);
  void Warn(std::string text) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Layer> layers_;
  std::vector<float> weights_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, int, std::less<>> ints_;
  std::map<std::string, bool, std::less<>> bools_;
  std::set<std::string, std::less<>> triggers_;
  PoseBinding binding_;
  Pose result_, layerPose_, scratchA_, scratchB_;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine

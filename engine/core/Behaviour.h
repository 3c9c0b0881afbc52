#pragma once
// A component that is updated every frame and can run coroutines and delayed calls.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

namespace engine {

class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& o) : Component(o) {}
  ~Behaviour() override;

  bool IsBehaviour() const override { return true; }

  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnTriggerEnter(Collider*) {}
  virtual void OnTriggerExit(Collider*) {}

  CoroutineId StartCoroutine(Coroutine c);
  void StopCoroutine(CoroutineId id);
  void StopAllCoroutines();
  int runningCoroutines() const;

  // Delayed calls by name. The name is handed to OnInvoke when the time has come.
  void Invoke(std::string_view method, double delaySeconds);
  void InvokeRepeating(std::string_view method, double delaySeconds, double repeatRate);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;
  bool IsInvoking() const;
  // Subclasses map invoke names to their methods; returns false for an unknown name.
  virtual bool OnInvoke(std::string_view method);
};

}  // namespace engine

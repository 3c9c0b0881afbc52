#pragma once
// Components give a GameObject its behaviour. The engine calls their lifecycle steps:
// Awake (first time the object is active) -> OnEnable -> Start (before the first frame it is
// live in) -> per frame Update / LateUpdate, per physics step FixedUpdate -> OnDisable -> OnDestroy.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
  ~Component() override = default;

  GameObject* gameObject() const { return owner_; }
  Transform* transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const { return live_; }
  bool started() const { return started_; }

  virtual const char* TypeName() const = 0;
  virtual std::unique_ptr<Component> Clone() const = 0;
  // Lists the fields under their names; see Fields.h.
  virtual void Fields(FieldVisitor&) {}
  // Writes a field from outside (automation, tools) the way the player's own input would, running
  // the change handlers; false when the field has no such path and is written as it stands.
  virtual bool SetFieldAsInput(std::string_view /*name*/, const FieldPtr& /*value*/) { return false; }
  // Behaviours are updated every frame; plain components only get lifecycle calls.
  virtual bool IsBehaviour() const { return false; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  template <class T>
  T* GetComponent() const;

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // OnEnable called and not yet OnDisable
  bool started_ = false;
  bool startQueued_ = false;
  int updateSlot_ = -1;
};

// Declares the reflection boilerplate of a concrete component class.
#define TOVI_COMPONENT(T)                                                                       \
 public:                                                                                        \
  [[maybe_unused]] static constexpr const char* kTypeName = #T;                                 \
  const char* TypeName() const override { return #T; }                                          \
  std::unique_ptr<::engine::Component> Clone() const override { return std::make_unique<T>(*this); } \
                                                                                                \
 private:

}  // namespace engine

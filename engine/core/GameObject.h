/*
 * Defines the scene object that owns its components and embeds its transform, with typed lookups
 * on itself and across its hierarchy. Components built by AddComponent pass through Attach into
 * components_, so the raw pointers handed out are borrowed. The child lookups run on
 * ForEachInHierarchy, while the parent lookup climbs the transform links. These lookups skip
 * components already marked for destruction.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
 public:
  GameObject(Scene* scene, std::string name);
  // The transform and the components point back at their object, so a memberwise copy would be
  // wrong; Instantiate makes copies instead.
  GameObject(const GameObject&) = delete;
  ~GameObject() override;

  std::string name;
  int layer = 0;

  // Creates an object in the current scene (under `parent` when given).
  static GameObject* Create(std::string name, Transform* parent = nullptr);

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareName(std::string_view n) const { return name == n; }
  // Slash-separated names from the root, e.g. "Canvas/Panel/Button".
  std::string path() const;

  // On an active object the component is activated inside Attach, before the caller gets the
  // pointer, so values that activation needs must come through args.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponentCopy(const Component& original);

  // The cast also matches types derived from T. With several matches, the one attached first is
  // returned.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->IsDestroyPending())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->IsDestroyPending())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // The search includes this object itself. An inactive object is passed over but the walk goes
  // on, and the first match ends it.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) {
    T* found = nullptr;
    ForEachInHierarchy([&](GameObject* g) {
      if (!found && (includeInactive || g->activeInHierarchy())) found = g->GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> out;
    ForEachInHierarchy([&](GameObject* g) {
      if (includeInactive || g->activeInHierarchy())
        for (T* t : g->GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  // Starts at this object and takes the nearest match upwards, whether or not the objects are
  // active.
  template <class T>
  T* GetComponentInParent() {
    for (Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* GetComponentByName(std::string_view typeName) const;

  // Depth first, this object first; the visitor returns false to stop.
  template <class F>
  bool ForEachInHierarchy(F&& f) {
    // A false result travels back through every level of the recursion, so no sibling or ancestor
    // branch is visited afterwards.
    if (!f(this)) return false;
    for (Transform* c : transform_.children())
      if (!c->gameObject()->ForEachInHierarchy(f)) return false;
    return true;
  }

  // Scene-wide searches in scene order (see Scene).
  static GameObject* Find(std::string_view nameOrPath, bool includeInactive = false);
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false);
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  friend void DontDestroyOnLoad(GameObject*);
  void Attach(std::unique_ptr<Component> c);
  void UpdateActiveInHierarchy();

  Scene* scene_;
  // Declared before components_, so it is built first and outlives them.
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  // Cached result of activeSelf_ combined with the same flag of the parent.
  // UpdateActiveInHierarchy compares against it to find out whether anything changed.
  bool activeInHierarchy_ = true;
  bool dontDestroyOnLoad_ = false;
};

// Defined here because the body needs the complete GameObject type.
template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}

// Deep copy of a hierarchy (see Scene::Instantiate).
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
// Copies the whole object that holds the component, not the component alone. Matching by index
// keeps two components of the same type apart: the original at index 2 yields the copy at index 2.
template <class T>
T* Instantiate(T* originalComponent, Transform* parent = nullptr) {
  static_assert(std::is_base_of_v<Component, T>);
  // The copy's component at the same index as the original's.
  GameObject* src = originalComponent->gameObject();
  GameObject* copy = Instantiate(src, parent);
  const auto& a = src->components();
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].get() == originalComponent) return static_cast<T*>(copy->components()[i].get());
  return nullptr;
}

// Destroy a GameObject (with its children) or a component, at the end of this frame or later.
void Destroy(Object* obj, double delaySeconds = 0);
void DestroyImmediate(Object* obj);
void DontDestroyOnLoad(GameObject* obj);

}  // namespace engine

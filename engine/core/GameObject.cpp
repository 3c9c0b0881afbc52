/*
 * Connects scene objects with their components and keeps the active state of a hierarchy
 * consistent. A component enters through Attach, which sets its owner, registers it with the scene
 * and activates it if the object is active. SetActive feeds UpdateActiveInHierarchy, which settles
 * the object's own components before descending to its children. Copying and destruction are
 * forwarded to the scene that the given object belongs to, not to the current one.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene* scene, std::string n) : name(std::move(n)), scene_(scene), transform_(this) {}

GameObject::~GameObject() {
  // Every component is unregistered before the first one is destroyed, so the scene is not left
  // listing a dead one.
  for (auto& c : components_) scene_->UnregisterComponent(c.get());
  // Components die before the transform they point at.
  components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  // The parent's scene wins over the current one, so a child lands in the same scene as its
  // parent.
  Scene* s = parent ? parent->gameObject()->scene() : Scene::Current();
  return s->CreateGameObject(std::move(name), parent);
}

std::string GameObject::path() const {
  std::string p = name;
  for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject()->name + "/" + p;
  return p;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The owner is set before the scene hears of the component, so transform() and name() already
  // work during registration and activation.
  raw->owner_ = this;
  components_.push_back(std::move(c));
  scene_->RegisterComponent(raw);
  if (activeInHierarchy_) scene_->ActivateComponent(raw);
}

Component* GameObject::AddComponentCopy(const Component& original) {
  auto c = original.Clone();
  Component* raw = c.get();
  Attach(std::move(c));
  return raw;
}

Component* GameObject::GetComponentByName(std::string_view typeName) const {
  for (auto& c : components_)
    if (!c->IsDestroyPending() && typeName == c->TypeName()) return c.get();
  return nullptr;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy();
}

void GameObject::UpdateActiveInHierarchy() {
  const Transform* p = transform_.parent();
  // Reads the parent's cached flag, so a parent must be updated before its children. A child with
  // activeSelf_ true under an inactive parent gets false here.
  const bool now = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
  // Children depend on this object only through this flag, so when it is unchanged the whole
  // subtree can be skipped.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Indexing with a fresh size check survives a callback that adds components, where reallocation
  // would break an iterator.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (now)
      scene_->ActivateComponent(c);
    else
      scene_->DeactivateComponent(c);
    if (activeInHierarchy_ != now) return;  // a callback flipped it back; that call did the rest
  }
  // Walks a copy, because callbacks further down may change the list of children.
  const std::vector<Transform*> kids = transform_.children();
  for (Transform* k : kids) k->gameObject()->UpdateActiveInHierarchy();
}

GameObject* GameObject::Find(std::string_view nameOrPath, bool includeInactive) {
  Scene* s = Scene::Current();
  return s ? s->Find(nameOrPath, includeInactive) : nullptr;
}

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }

const std::string& Component::name() const {
  static const std::string empty;
  return owner_ ? owner_->name : empty;
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!owner_) return;
  if (on)
    owner_->scene()->ActivateComponent(this);
  else
    owner_->scene()->DeactivateComponent(this);
}

GameObject* Instantiate(GameObject* original, Transform* parent) {
  if (!original) {
    Log::Error("Instantiate: the original is null");
    return nullptr;
  }
  return original->scene()->Instantiate(original, parent);
}

GameObject* Instantiate(GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
  GameObject* g = Instantiate(original, parent);
  if (g) g->transform()->SetPositionAndRotation(position, rotation);
  return g;
}

namespace {
// Null for a component with no object; Destroy and DestroyImmediate then do nothing.
Scene* SceneOf(Object* obj) {
  if (auto* g = dynamic_cast<GameObject*>(obj)) return g->scene();
  if (auto* c = dynamic_cast<Component*>(obj)) return c->gameObject() ? c->gameObject()->scene() : nullptr;
  return nullptr;
}
}  // namespace

void Destroy(Object* obj, double delay) {
  if (!obj) return;
  if (Scene* s = SceneOf(obj)) s->Destroy(obj, delay);
}

void DestroyImmediate(Object* obj) {
  if (!obj) return;
  if (Scene* s = SceneOf(obj)) s->DestroyImmediate(obj);
}

void DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  // Only a root can be kept; a child is detached first.
  if (obj->transform()->parent()) obj->transform()->SetParent(nullptr, true);
  obj->dontDestroyOnLoad_ = true;
}

}  // namespace engine

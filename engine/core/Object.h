#pragma once
// Base of everything that lives in a scene, and the handle type that notices destruction.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

// Shared between an object and every handle to it; cleared when the object dies.
struct Lifeline {
  Object* target = nullptr;
};

class Object {
 public:
  Object();
  Object(const Object& other);             // a copy is a new object with a new lifeline
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  uint64_t GetInstanceID() const { return id_; }
  const std::shared_ptr<Lifeline>& lifeline() const { return life_; }
  // True once Destroy() was called on it (the object may still exist until the end of the frame).
  bool IsDestroyPending() const { return destroyPending_; }

 protected:
  friend class Scene;
  friend class GameObject;
  void MarkDestroyPending() { destroyPending_ = true; }
  void Kill();  // clears the lifeline: every Ref to it reads as null from now on

 private:
  std::shared_ptr<Lifeline> life_;
  uint64_t id_;
  bool destroyPending_ = false;
};

// Untyped handle, used by reflection to see and remap references.
class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(const Object* o) { Reset(o); }
  Object* GetObject() const { return life_ ? life_->target : nullptr; }
  void Reset(const Object* o) { life_ = o ? o->lifeline() : nullptr; }
  explicit operator bool() const { return GetObject() != nullptr; }

 private:
  std::shared_ptr<Lifeline> life_;
};

// Handle to another object; reads as null once its target is destroyed.
template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* t) : RefBase(t) {}
  Ref(const Ref&) = default;
  Ref& operator=(const Ref&) = default;
  Ref& operator=(const T* t) {
    Reset(t);
    return *this;
  }
  Ref& operator=(std::nullptr_t) {
    Reset(nullptr);
    return *this;
  }
  T* get() const { return static_cast<T*>(GetObject()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  operator T*() const { return get(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
};

}  // namespace engine

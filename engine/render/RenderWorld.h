#pragma once
// The drawable components of one scene, kept current by their OnEnable/OnDisable, so that a frame
// never has to search the whole scene.
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class MeshRenderer;
class Light;
class Outline;
class TextMesh;
class WaypointArrow;

// A component's place in a RenderWorld list. Copies start unregistered.
struct RegistrySlot {
  int index = -1;
  RegistrySlot() = default;
  RegistrySlot(const RegistrySlot&) {}
  RegistrySlot& operator=(const RegistrySlot&) { return *this; }
};

template <class T>
class RegistryList {
 public:
  void Add(T* item, RegistrySlot& slot) {
    if (slot.index >= 0) return;
    slot.index = int(items_.size());
    items_.push_back(item);
    slots_.push_back(&slot);
  }
  void Remove(RegistrySlot& slot) {
    if (slot.index < 0) return;
    const std::size_t i = std::size_t(slot.index);
    items_[i] = items_.back();
    slots_[i] = slots_.back();
    slots_[i]->index = int(i);
    items_.pop_back();
    slots_.pop_back();
    slot.index = -1;
  }
  const std::vector<T*>& items() const { return items_; }

 private:
  std::vector<T*> items_;
  std::vector<RegistrySlot*> slots_;
};

class RenderWorld final : public SceneSystem {
 public:
  explicit RenderWorld(Scene&) {}
  RegistryList<MeshRenderer> renderers;
  RegistryList<Light> lights;
  RegistryList<Outline> outlines;
  RegistryList<TextMesh> texts;
  RegistryList<WaypointArrow> waypoints;
  int loads = 0;  // scenes loaded into it so far

  void OnSceneLoaded() override { ++loads; }

  // The world of the component's scene; null while the scene is going away.
  static RenderWorld* Of(const Component* c, bool create);
};

}  // namespace engine

#pragma once
// The world of objects the engine runs, and its frame loop.
//
// One Scene instance lives for the whole run. "Loading a scene" (SceneManager::LoadScene) happens
// at the end of a frame: every root object not marked DontDestroyOnLoad is destroyed and the
// registered builder of the new build index creates the new objects. While a builder runs, Awake
// is held back, so in a freshly loaded scene every Awake runs before any Start.
//
// Frame order (Frame): main-thread tasks -> input hook -> pending Starts -> FixedUpdate + systems'
// fixed step, as many times as the accumulated time asks -> Update -> systems' Update ->
// coroutines and invokes -> LateUpdate -> systems' LateUpdate -> render hook -> end-of-frame
// coroutines -> destruction -> scene change.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

// Per-scene machinery provided by engine modules (physics world, navigation, UI, ...).
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  virtual int Order() const { return 0; }  // lower runs first in every phase
  virtual void FixedStep(float /*dt*/) {}
  virtual void Update(float /*dt*/) {}
  virtual void LateUpdate(float /*dt*/) {}
  virtual void OnSceneUnloaded() {}
  virtual void OnSceneLoaded() {}
  // The heading its frame time is counted under when the scene is profiled.
  virtual const char* ProfileName() const { return "engine"; }
};

class CoroutineScheduler;

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;

  // The scene that GameObject::Create, Find and friends use.
  static Scene* Current();

  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  const std::vector<GameObject*>& roots() const { return roots_; }
  std::size_t objectCount() const { return objects_.size(); }

  GameObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;
  // Objects in scene order: roots in order, each depth first.
  template <class F>
  void ForEachObject(F&& f, bool includeInactive = true) const {
    for (GameObject* r : std::vector<GameObject*>(roots_))
      r->ForEachInHierarchy([&](GameObject* g) {
        if (includeInactive || g->activeInHierarchy()) f(g);
        return true;
      });
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    if constexpr (std::is_final_v<T>) {
      std::vector<Component*> live;
      if (InSceneOrder(typeid(T), includeInactive, live)) {
        for (Component* c : live) out.push_back(static_cast<T*>(c));
        return out;
      }
    }
    ForEachObject(
        [&](GameObject* g) {
          for (T* t : g->GetComponents<T>()) out.push_back(t);
        },
        includeInactive);
    return out;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    if constexpr (std::is_final_v<T>) {
      // The instances are known: put in scene order, the first is what the walk would find.
      std::vector<Component*> live;
      if (InSceneOrder(typeid(T), includeInactive, live)) return live.empty() ? nullptr : static_cast<T*>(live[0]);
    }
    T* found = nullptr;
    for (GameObject* r : roots_) {
      r->ForEachInHierarchy([&](GameObject* g) {
        if (includeInactive || g->activeInHierarchy()) found = g->GetComponent<T>();
        return found == nullptr;
      });
      if (found) break;
    }
    return found;
  }

  GameObject* Instantiate(GameObject* original, Transform* parent);
  void Destroy(Object* obj, double delaySeconds);
  void DestroyImmediate(Object* obj);

  // One frame of `dt` seconds (real time; scaled by Time::timeScale inside).
  void Frame(double dt);
  // Fixed steps per frame are capped so that a long stall cannot snowball.
  int maxFixedStepsPerFrame = 8;

  // Where frame time goes, for benchmarks: seconds spent since profiling was switched on, under
  // "logic" (every behaviour's updates, coroutines and invokes) and each system's ProfileName().
  // Off by default, and then it costs nothing.
  void SetProfiling(bool on);
  std::map<std::string, double> Profile() const;

  // Build-index scenes.
  using Builder = std::function<void(Scene&)>;
  void RegisterScene(int buildIndex, std::string name, Builder builder);
  void LoadScene(int buildIndex);  // at the end of the current frame
  void LoadSceneNow(int buildIndex);
  int activeSceneIndex() const { return activeIndex_; }
  // How many scenes are registered (the build's scene count).
  int sceneCount() const { return static_cast<int>(registry_.size()); }
  std::string activeSceneName() const;
  bool IsSceneLoadPending() const { return pendingLoad_ >= 0; }
  std::function<void(int)> onSceneLoaded;

  // Systems are created on first use and live as long as the scene.
  template <class T>
  T* GetSystem() {
    auto it = systemIndex_.find(typeid(T));
    if (it != systemIndex_.end()) return static_cast<T*>(it->second);
    auto sys = std::make_unique<T>(*this);
    T* raw = sys.get();
    AddSystem(typeid(T), std::move(sys));
    return raw;
  }
  template <class T>
  T* FindSystem() const {
    auto it = systemIndex_.find(typeid(T));
    return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // Hooks the application sets: input at the start of a frame, drawing after LateUpdate.
  std::function<void()> inputHook;
  std::function<void()> renderHook;

  // Work handed over from other threads, run at the start of the next frame.
  void Post(std::function<void()> task);

  CoroutineScheduler& scheduler() { return *scheduler_; }
  long long frame() const { return Time::frameCount; }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend class Behaviour;

  void AddSystem(std::type_index type, std::unique_ptr<SceneSystem> sys);
  // Attached components are kept by exact type. The ones of `type` that the searches' walk would
  // take (live, on an active object unless asked), in the walk's order; false when the walk
  // itself is cheaper (many of them).
  bool InSceneOrder(const std::type_info& type, bool includeInactive, std::vector<Component*>& out) const;
  void RegisterComponent(Component* c);
  void UnregisterComponent(Component* c);
  std::vector<SceneSystem*> SystemsSnapshot() const;
  template <class F>
  void Timed(const char* what, F&& work) {
    if (!profiling_) return work();
    const auto t0 = std::chrono::steady_clock::now();
    work();
    profile_[what] += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  bool profiling_ = false;
  std::unordered_map<const char*, double> profile_;
  // Lifecycle plumbing
  void ActivateComponent(Component* c);
  void DeactivateComponent(Component* c);
  void QueueStart(Component* c);
  void RunPendingStarts();
  void OnRootChanged(GameObject* g, bool isRoot);
  void DestroyNow(GameObject* g);
  void DestroyComponentNow(Component* c);
  void ProcessDestroyQueue(bool all);
  void ApplySceneLoad();

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::unordered_map<GameObject*, std::size_t> objectSlot_;
  std::vector<GameObject*> roots_;
  std::vector<Behaviour*> behaviours_;  // live behaviours in activation order; nulls compacted
  bool behavioursDirty_ = false;
  std::vector<Ref<Component>> pendingStart_;
  struct PendingDestroy {
    Ref<Object> target;
    double at;
  };
  std::vector<PendingDestroy> destroyQueue_;
  std::unique_ptr<CoroutineScheduler> scheduler_;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  // A type's one type_info (the program links statically) hashed by the address of its name
  // rather than by the name's text; equal types still compare equal however they hash.
  struct TypeHash {
    std::size_t operator()(const std::type_index& t) const noexcept { return std::hash<const void*>()(t.name()); }
  };
  std::unordered_map<std::type_index, SceneSystem*, TypeHash> systemIndex_;
  std::unordered_map<std::type_index, std::vector<Component*>, TypeHash> byType_;
  double fixedAccumulator_ = 0;
  int holdAwake_ = 0;  // > 0 while a builder or Instantiate is assembling objects
  std::vector<GameObject*> heldActivation_;

  struct SceneInfo {
    std::string name;
    Builder builder;
  };
  std::unordered_map<int, SceneInfo> registry_;
  int activeIndex_ = -1;
  int pendingLoad_ = -1;

  std::mutex postMutex_;
  std::vector<std::function<void()>> posted_;
  Scene* previousCurrent_ = nullptr;
};

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
  Scene* s = Scene::Current();
  return s ? s->FindObjectOfType<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
  Scene* s = Scene::Current();
  return s ? s->FindObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}

// Static facade used by the game: build-index scene loading.
struct SceneManager {
  static void LoadScene(int buildIndex) { Scene::Current()->LoadScene(buildIndex); }
  static int GetActiveSceneIndex() { return Scene::Current()->activeSceneIndex(); }
  static int sceneCount() { return Scene::Current()->sceneCount(); }
};

}  // namespace engine

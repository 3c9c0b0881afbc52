/*
 * Owns a world of objects, drives component lifecycles and advances everything one frame at a
 * time. objects_ owns each GameObject, while roots_ and behaviours_ hold raw pointers for ordered
 * walks, so destruction unlinks before it frees. While a tree is being assembled, holdAwake_
 * diverts activations into heldActivation_, and the outermost Instantiate or LoadSceneNow replays
 * them. Destroy only marks and queues; Frame empties the queue, compacts behaviours_ and last
 * performs a pending load. Only Post takes a lock, so other calls belong on the thread that runs
 * Frame.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/CoroutineScheduler.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
Scene* g_current = nullptr;
}

// The newest scene becomes current and remembers the one it displaced, so scenes destroyed in
// reverse order of creation hand the role back.
Scene::Scene() : scheduler_(std::make_unique<CoroutineScheduler>()) {
  previousCurrent_ = g_current;
  g_current = this;
}

Scene::~Scene() {
  // Tear down in reverse: objects first (their OnDestroy may still use systems), then systems.
  ++holdAwake_;
  // Iterates over a copy because DestroyNow erases from roots_. With holdAwake_ raised, a
  // component activated by an OnDestroy is only queued and never wakes.
  for (GameObject* r : std::vector<GameObject*>(roots_)) DestroyNow(r);
  objects_.clear();
  // Has to come after the objects: DestroyNow calls StopAll and ForgetOwner on the scheduler.
  scheduler_.reset();
  systems_.clear();
  if (g_current == this) g_current = previousCurrent_;
}

Scene* Scene::Current() { return g_current; }

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
  auto obj = std::make_unique<GameObject>(this, std::move(name));
  GameObject* g = obj.get();
  // The index recorded here lets DestroyNow free an object without a search. The map also serves
  // as the test for whether a raw GameObject pointer still belongs to this scene.
  objectSlot_[g] = objects_.size();
  objects_.push_back(std::move(obj));
  if (parent) {
    g->transform_.parent_ = parent;
    parent->children_.push_back(&g->transform_);
    g->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
  } else {
    roots_.push_back(g);
  }
  return g;
}

// Adding is idempotent, so a root is listed once. Leaving the list drops the dontDestroyOnLoad_
// mark, which LoadSceneNow tests on roots only.
void Scene::OnRootChanged(GameObject* g, bool isRoot) {
  auto it = std::find(roots_.begin(), roots_.end(), g);
  if (isRoot) {
    if (it == roots_.end()) roots_.push_back(g);
  } else if (it != roots_.end()) {
    roots_.erase(it);
    g->dontDestroyOnLoad_ = false;
  }
}

GameObject* Scene::Find(std::string_view nameOrPath, bool includeInactive) const {
  if (nameOrPath.empty()) return nullptr;
  // A path is anchored at a root: "A/B/C" looks for roots named "A" and resolves "B/C" below each,
  // moving on to the next root of that name if that fails. A plain name matches at any depth.
  if (nameOrPath.find('/') != std::string_view::npos) {
    const auto slash = nameOrPath.find('/');
    const std::string_view head = nameOrPath.substr(0, slash);
    for (GameObject* r : roots_)
      if (r->name == head)
        if (Transform* t = r->transform()->Find(nameOrPath.substr(slash + 1)))
          if (includeInactive || t->gameObject()->activeInHierarchy()) return t->gameObject();
    return nullptr;
  }
  GameObject* found = nullptr;
  for (GameObject* r : roots_) {
    r->ForEachInHierarchy([&](GameObject* g) {
      if (g->name == nameOrPath && !g->IsDestroyPending() && (includeInactive || g->activeInHierarchy())) found = g;
      return found == nullptr;
    });
    if (found) break;
  }
  return found;
}

// ---- lifecycle ----

void Scene::ActivateComponent(Component* c) {
  // Steps run in the order Awake, queue Start, OnEnable, each guarded by its own flag, so calling
  // this again on a live component does nothing. Awake runs even if the component is disabled; the
  // other two wait for enabled_.
  GameObject* g = c->owner_;
  if (!g || !g->activeInHierarchy_ || c->IsDestroyPending()) return;
  if (holdAwake_ > 0) {
    // Stores the owner rather than the component. An object may be listed several times; the
    // replay offers all its components each time and the flags absorb the repeats.
    heldActivation_.push_back(g);
    return;
  }
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
    // Awake can deactivate the object or destroy the component, so the entry conditions are tested
    // again.
    if (!g->activeInHierarchy_ || c->IsDestroyPending()) return;
  }
  if (c->enabled_ && !c->live_) {
    c->live_ = true;
    if (c->IsBehaviour()) {
      // updateSlot_ is the index in behaviours_, which lets DeactivateComponent clear the entry
      // without a search.
      c->updateSlot_ = static_cast<int>(behaviours_.size());
      behaviours_.push_back(static_cast<Behaviour*>(c));
    }
    if (!c->started_) QueueStart(c);
    c->OnEnable();
  }
}

void Scene::DeactivateComponent(Component* c) {
  if (!c->live_) return;
  c->live_ = false;
  if (c->updateSlot_ >= 0) {
    // Nulled instead of erased because Frame may be looping over this vector by index. Disabling B
    // in [A, B, C] leaves [A, null, C]; the end of Frame packs it to [A, C] and gives C slot 1.
    behaviours_[static_cast<std::size_t>(c->updateSlot_)] = nullptr;
    c->updateSlot_ = -1;
    behavioursDirty_ = true;
  }
  c->OnDisable();
  // Coroutines end with the object's deactivation (not when only the behaviour is disabled).
  if (c->IsBehaviour() && c->owner_ && !c->owner_->activeInHierarchy_) scheduler_->StopAll(static_cast<Behaviour*>(c));
}

void Scene::QueueStart(Component* c) {
  if (c->startQueued_) return;
  c->startQueued_ = true;
  pendingStart_.emplace_back(c);
}

void Scene::RunPendingStarts() {
  if (pendingStart_.empty()) return;
  std::vector<Ref<Component>> batch;
  // Swapping first means a Start that activates other components queues them in a fresh list, to
  // be started by the next call rather than this one.
  batch.swap(pendingStart_);
  for (auto& r : batch) {
    Component* c = r.get();
    if (!c) continue;
    // Cleared before the live_ test, so a component disabled before its Start can be queued again
    // by a later activation.
    c->startQueued_ = false;
    if (c->started_) continue;
    if (!c->live_) continue;  // queued again when it becomes live
    c->started_ = true;
    c->Start();
  }
}

// ---- instantiate ----

namespace {
// Redirects references that point inside the copied tree to the matching copies. A reference to an
// object absent from the map is left alone, so a copy still shares outside targets with its
// original. The map is held by reference and must outlive the visitor.
class RemapVisitor final : public FieldVisitor {
 public:
  explicit RemapVisitor(const std::unordered_map<const Object*, Object*>& m) : map_(m) {}
  void Visit(std::string_view, const FieldPtr& f) override {
    if (auto* r = std::get_if<RefBase*>(&f)) {
      Remap(**r);
    } else if (auto* l = std::get_if<RefList*>(&f)) {
      for (std::size_t i = 0; i < (*l)->Size(); ++i) Remap((*l)->At(i));
    }
  }

 private:
  void Remap(RefBase& r) {
    auto it = map_.find(r.GetObject());
    if (it != map_.end()) r.Reset(it->second);
  }
  const std::unordered_map<const Object*, Object*>& map_;
};
}  // namespace

// Works in three passes: copy the tree, rewire references between the copies, then activate. Awake
// therefore sees a complete tree whose fields already point at the copies.
GameObject* Scene::Instantiate(GameObject* original, Transform* parent) {
  std::unordered_map<const Object*, Object*> map;
  std::vector<Component*> made;
  ++holdAwake_;
  auto copyTree = [&](auto&& self, GameObject* src, Transform* dstParent) -> GameObject* {
    GameObject* g = CreateGameObject(src->name, dstParent);
    g->layer = src->layer;
    g->activeSelf_ = src->activeSelf_;
    // CreateGameObject took over the parent's state without regard to activeSelf_, so it is
    // recomputed: a copy of a switched-off object under an active parent ends up inactive.
    g->activeInHierarchy_ = g->activeSelf_ && (!dstParent || dstParent->gameObject()->activeInHierarchy_);
    g->transform_.localPosition_ = src->transform_.localPosition_;
    g->transform_.localRotation_ = src->transform_.localRotation_;
    g->transform_.localScale_ = src->transform_.localScale_;
    g->transform_.MarkDirty();
    map[src] = g;
    map[&src->transform_] = &g->transform_;
    for (auto& c : src->components_) {
      if (c->IsDestroyPending()) continue;
      auto copy = c->Clone();
      map[c.get()] = copy.get();
      made.push_back(copy.get());
      g->Attach(std::move(copy));
    }
    for (Transform* child : std::vector<Transform*>(src->transform_.children_)) self(self, child->gameObject(), &g->transform_);
    return g;
  };
  GameObject* root = copyTree(copyTree, original, parent);
  RemapVisitor remap(map);
  // Has to wait for the whole tree, since a component may refer to an object that is copied later
  // than itself.
  for (Component* c : made) c->Fields(remap);
  // Only the outermost level replays. An Instantiate inside a scene builder leaves its objects
  // queued for LoadSceneNow.
  if (--holdAwake_ == 0) {
    std::vector<GameObject*> held;
    held.swap(heldActivation_);
    // An Awake earlier in the list may have destroyed a later object, so the pointer is looked up
    // in objectSlot_ before it is dereferenced. The index loop tolerates components added by
    // Awake.
    for (GameObject* g : held)
      if (objectSlot_.count(g))
        for (std::size_t i = 0; i < g->components_.size(); ++i) ActivateComponent(g->components_[i].get());
  }
  return root;
}

// ---- destruction ----

void Scene::Destroy(Object* obj, double delay) {
  if (!obj) return;
  if (dynamic_cast<Transform*>(obj)) {
    Log::Error("Destroy: a Transform cannot be destroyed; destroy its GameObject");
    return;
  }
  // Without a delay the mark is set at once, over the whole hierarchy for a GameObject, although
  // freeing waits for the queue. With a delay nothing is marked until the target falls due.
  if (delay <= 0) {
    if (auto* g = dynamic_cast<GameObject*>(obj)) {
      g->ForEachInHierarchy([](GameObject* x) {
        x->MarkDestroyPending();
        return true;
      });
    } else {
      obj->MarkDestroyPending();
    }
  }
  // Time::time is scaled, so delays stretch or freeze with timeScale. A delay of 2 requested at
  // time 10 falls due at 12; negative delays count as zero.
  destroyQueue_.push_back({Ref<Object>(obj), Time::time + std::max(0.0, delay)});
}

void Scene::DestroyImmediate(Object* obj) {
  if (auto* g = dynamic_cast<GameObject*>(obj))
    DestroyNow(g);
  else if (auto* c = dynamic_cast<Component*>(obj))
    DestroyComponentNow(c);
}

// OnDisable comes before OnDestroy, and OnDestroy is skipped for a component that never woke.
void Scene::DestroyComponentNow(Component* c) {
  GameObject* g = c->owner_;
  if (!g) return;
  c->MarkDestroyPending();
  DeactivateComponent(c);
  if (c->awoken_) c->OnDestroy();
  if (c->IsBehaviour()) scheduler_->ForgetOwner(static_cast<Behaviour*>(c));
  // Must precede the erase, because the lookup uses typeid on the living object.
  UnregisterComponent(c);
  auto& list = g->components_;
  // Searched only now, as the callbacks above may have changed the list.
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
}

void Scene::DestroyNow(GameObject* root) {
  // The pointer serves only as a map key here, so a root that has already been freed is ignored
  // without being read.
  if (!objectSlot_.count(root)) return;
  std::vector<GameObject*> all;
  root->ForEachInHierarchy([&](GameObject* x) {
    all.push_back(x);
    return true;
  });
  // The whole tree is marked before the first callback, so ActivateComponent refuses any component
  // on which IsDestroyPending is true.
  for (GameObject* x : all) x->MarkDestroyPending();
  // OnDisable for everything live, then OnDestroy.
  for (GameObject* x : all)
    for (std::size_t i = 0; i < x->components_.size(); ++i) {
      Component* c = x->components_[i].get();
      c->MarkDestroyPending();
      DeactivateComponent(c);
    }
  for (GameObject* x : all)
    for (std::size_t i = 0; i < x->components_.size(); ++i) {
      Component* c = x->components_[i].get();
      if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
      }
      if (c->IsBehaviour()) scheduler_->ForgetOwner(static_cast<Behaviour*>(c));
    }
  // Unlink and free. Children are freed with the list; their parents are going too.
  if (Transform* p = root->transform_.parent_)
    p->RemoveChild(&root->transform_);
  else
    roots_.erase(std::remove(roots_.begin(), roots_.end(), root), roots_.end());
  // Walks backwards so that descendants are freed before their ancestors.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    GameObject* x = *it;
    x->transform_.Kill();
    auto slotIt = objectSlot_.find(x);
    if (slotIt == objectSlot_.end()) continue;
    const std::size_t slot = slotIt->second;
    objectSlot_.erase(slotIt);
    // Swap-and-pop: freeing A from [A, B, C] moves C into slot 0 and updates its map entry. The
    // object is held in a local until both containers are consistent, so its destructor runs
    // against a valid scene. The order of objects_ therefore means nothing; scene order comes from
    // roots_.
    std::unique_ptr<GameObject> dying = std::move(objects_[slot]);
    if (slot + 1 != objects_.size()) {
      objects_[slot] = std::move(objects_.back());
      objectSlot_[objects_[slot].get()] = slot;
    }
    objects_.pop_back();
    dying.reset();
  }
}

void Scene::ProcessDestroyQueue(bool all) {
  // OnDestroy may destroy more; bounded so a cycle cannot hang the frame.
  for (int round = 0; round < 16 && !destroyQueue_.empty(); ++round) {
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& d : destroyQueue_) {
      if (!d.target) continue;
      if (all || d.at <= Time::time + 1e-7)
        due.push_back(d);
      else
        later.push_back(d);
    }
    // Only the undue entries go back, so whatever the callbacks destroy joins the queue and is
    // seen by the next round. Anything left after the last round stays for the next call.
    destroyQueue_.swap(later);
    if (due.empty()) break;
    for (auto& d : due) {
      Object* o = d.target.get();
      // An earlier entry of the same batch may have freed this one, as when a parent and its child
      // were both queued.
      if (!o) continue;
      if (auto* g = dynamic_cast<GameObject*>(o))
        DestroyNow(g);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyComponentNow(c);
    }
  }
}

// ---- components by type ----

namespace {
// Beyond this many instances, walking the world costs less than placing each of them.
constexpr std::size_t kMaxOrdered = 64;

// Accepts lists of raw or owning pointers by comparing addresses. A missing item yields
// list.size(), which InSceneOrder relies on to detect an unlisted root.
template <class V, class X>
std::size_t IndexOf(const V& list, const X* x) {
  std::size_t i = 0;
  while (i < list.size() && &*list[i] != x) ++i;
  return i;
}
}  // namespace

// True means out is the complete answer, even when empty; false tells the caller to walk the scene
// itself.
bool Scene::InSceneOrder(const std::type_info& type, bool includeInactive, std::vector<Component*>& out) const {
  out.clear();
  auto it = byType_.find(type);
  if (it == byType_.end()) return true;
  if (it->second.size() > kMaxOrdered) return false;
  // Each one's place in the walk: root index, child indices down to its object, component index.
  std::vector<std::pair<std::vector<std::size_t>, Component*>> keyed;
  for (Component* c : it->second) {
    const GameObject* g = c->gameObject();
    if (c->IsDestroyPending() || !(includeInactive || g->activeInHierarchy())) continue;
    // Built from the bottom up and then reversed: component 1 on child 0 of root 2 is collected as
    // [1, 0, 2] and becomes [2, 0, 1].
    std::vector<std::size_t> key{IndexOf(g->components_, c)};
    const Transform* t = g->transform();
    for (; t->parent(); t = t->parent()) key.push_back(IndexOf(t->parent()->children(), t));
    const std::size_t root = IndexOf(roots_, t->gameObject());
    if (root == roots_.size()) return false;
    key.push_back(root);
    std::reverse(key.begin(), key.end());
    keyed.emplace_back(std::move(key), c);
  }
  // A parent comes before its children: its key is a prefix of theirs but for the last index.
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    // The last index counts components and the others count objects, so it is left out of the
    // common part. For [2, 1] on a root and [2, 0, 0] on its child, only the leading 2 is compared
    // and the shorter key wins. Plain lexicographic order would put the child first.
    const auto& x = a.first;
    const auto& y = b.first;
    const std::size_t n = std::min(x.size(), y.size()) - 1;
    for (std::size_t i = 0; i < n; ++i)
      if (x[i] != y[i]) return x[i] < y[i];
    if (x.size() != y.size()) return x.size() < y.size();
    return x.back() < y.back();
  });
  for (auto& k : keyed) out.push_back(k.second);
  return true;
}

// typeid of the dereferenced pointer gives the most derived type, so a lookup by a base class does
// not find derived components.
void Scene::RegisterComponent(Component* c) { byType_[typeid(*c)].push_back(c); }

void Scene::UnregisterComponent(Component* c) {
  auto it = byType_.find(typeid(*c));
  if (it == byType_.end()) return;
  auto& list = it->second;
  auto at = std::find(list.begin(), list.end(), c);
  if (at == list.end()) return;
  *at = list.back();
  list.pop_back();
}

// ---- systems, scenes, posting ----

void Scene::AddSystem(std::type_index type, std::unique_ptr<SceneSystem> sys) {
  systemIndex_[type] = sys.get();
  systems_.push_back(std::move(sys));
  // A stable sort keeps systems of equal Order in creation order. Pointers in systemIndex_ survive
  // it because only the owning pointers move.
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

// A system made during a phase (a lazy GetSystem in a callback) joins from the next phase on.
std::vector<SceneSystem*> Scene::SystemsSnapshot() const {
  std::vector<SceneSystem*> out;
  out.reserve(systems_.size());
  for (auto& s : systems_) out.push_back(s.get());
  return out;
}

void Scene::RegisterScene(int buildIndex, std::string name, Builder builder) {
  registry_[buildIndex] = {std::move(name), std::move(builder)};
}

void Scene::LoadScene(int buildIndex) {
  if (!registry_.count(buildIndex)) {
    Log::Error("LoadScene: no scene with build index " + std::to_string(buildIndex));
    return;
  }
  // Only the index is noted; a later call in the same frame replaces it.
  pendingLoad_ = buildIndex;
}

std::string Scene::activeSceneName() const {
  auto it = registry_.find(activeIndex_);
  return it == registry_.end() ? std::string() : it->second.name;
}

void Scene::LoadSceneNow(int buildIndex) {
  auto it = registry_.find(buildIndex);
  if (it == registry_.end()) {
    Log::Error("LoadScene: no scene with build index " + std::to_string(buildIndex));
    return;
  }
  // Cleared before any callback or the builder runs, so a LoadScene they issue is kept for the end
  // of a following frame.
  pendingLoad_ = -1;
  // Delayed destructions are carried out now too, even on objects that would survive the load.
  ProcessDestroyQueue(true);
  for (GameObject* r : std::vector<GameObject*>(roots_))
    if (!r->dontDestroyOnLoad_) DestroyNow(r);
  for (SceneSystem* s : SystemsSnapshot()) s->OnSceneUnloaded();
  activeIndex_ = buildIndex;
  ++holdAwake_;
  Builder builder = it->second.builder;  // a builder may register scenes
  builder(*this);
  // Awake and OnEnable run here, after the builder has finished. Start is only queued, and waits
  // for the next RunPendingStarts.
  if (--holdAwake_ == 0) {
    std::vector<GameObject*> held;
    held.swap(heldActivation_);
    for (GameObject* g : held)
      if (objectSlot_.count(g))
        for (std::size_t i = 0; i < g->components_.size(); ++i) ActivateComponent(g->components_[i].get());
  }
  for (SceneSystem* s : SystemsSnapshot()) s->OnSceneLoaded();
  if (onSceneLoaded) onSceneLoaded(buildIndex);
}

void Scene::Post(std::function<void()> task) {
  std::lock_guard lock(postMutex_);
  posted_.push_back(std::move(task));
}

// ---- the frame ----

void Scene::SetProfiling(bool on) {
  profiling_ = on;
  profile_.clear();
}

std::map<std::string, double> Scene::Profile() const {
  std::map<std::string, double> out;
  for (const auto& [name, seconds] : profile_) out[name] += seconds;
  return out;
}

void Scene::Frame(double dt) {
  Scene* prev = g_current;
  g_current = this;
  if (dt < 0) dt = 0;
  Time::unscaledDeltaTime = static_cast<float>(dt);
  Time::unscaledTime += dt;
  // The clamp comes before the scale: a dt of 2 s with a maximum of 1/3 s and timeScale 0.5
  // advances game time by about 0.167 s, while unscaledTime takes the full 2 s.
  const double scaled = std::min(dt, static_cast<double>(Time::maximumDeltaTime)) * Time::timeScale;
  Time::deltaTime = static_cast<float>(scaled);
  Time::time += scaled;
  ++Time::frameCount;

  {
    std::vector<std::function<void()>> tasks;
    {
      // The lock covers only the swap. Tasks run outside it, so one may call Post without
      // deadlock; its work runs next frame.
      std::lock_guard lock(postMutex_);
      tasks.swap(posted_);
    }
    for (auto& t : tasks) t();
  }
  // How many fixed steps this frame runs is settled before input is read, so input spread over
  // them (the look pad's drag) knows its share.
  fixedAccumulator_ += scaled;
  int steps = 0;
  // With 0.05 s accumulated and 0.02 s steps, two steps run and about 0.01 s carries over. The
  // small tolerance keeps rounding from losing a step that is just due.
  while (fixedAccumulator_ + 1e-9 >= Time::fixedDeltaTime && steps < maxFixedStepsPerFrame) {
    fixedAccumulator_ -= Time::fixedDeltaTime;
    ++steps;
  }
  // On reaching the cap, the backlog is trimmed to one step. From 0.333 s, eight steps use 0.16 s
  // and the remaining 0.173 s shrinks to 0.02 s; the rest is dropped.
  if (steps == maxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, (double)Time::fixedDeltaTime);
  Time::fixedStepsThisFrame = steps;

  if (inputHook) inputHook();
  RunPendingStarts();

  const float frameDelta = Time::deltaTime;
  for (int step = 0; step < steps; ++step) {
    Time::inFixedTimeStep = true;
    Time::deltaTime = Time::fixedDeltaTime;
    Time::fixedTime += Time::fixedDeltaTime;
    Timed("logic", [&] {
      // Indexed because callbacks may append to behaviours_ and reallocate it. Nulls are
      // behaviours disabled since the last compaction; those still waiting for Start are skipped.
      for (std::size_t i = 0; i < behaviours_.size(); ++i)
        if (Behaviour* b = behaviours_[i]; b && b->started_) b->FixedUpdate();
    });
    for (SceneSystem* s : SystemsSnapshot()) Timed(s->ProfileName(), [&] { s->FixedStep(Time::fixedDeltaTime); });
    Time::inFixedTimeStep = false;
  }
  Time::deltaTime = frameDelta;

  Timed("logic", [&] {
    for (std::size_t i = 0; i < behaviours_.size(); ++i)
      if (Behaviour* b = behaviours_[i]; b && b->started_) b->Update();
  });
  for (SceneSystem* s : SystemsSnapshot()) Timed(s->ProfileName(), [&] { s->Update(Time::deltaTime); });
  Timed("logic", [&] {
    scheduler_->Resume(false);
    scheduler_->RunInvokes();
    for (std::size_t i = 0; i < behaviours_.size(); ++i)
      if (Behaviour* b = behaviours_[i]; b && b->started_) b->LateUpdate();
  });
  for (SceneSystem* s : SystemsSnapshot()) Timed(s->ProfileName(), [&] { s->LateUpdate(Time::deltaTime); });
  if (renderHook) Timed("render", renderHook);
  Timed("logic", [&] { scheduler_->Resume(true); });
  ProcessDestroyQueue(false);

  // Done here because no loop over behaviours_ is active. Packing keeps the activation order and
  // rewrites each updateSlot_ to match.
  if (behavioursDirty_) {
    std::size_t w = 0;
    for (std::size_t r = 0; r < behaviours_.size(); ++r)
      if (Behaviour* b = behaviours_[r]) {
        b->updateSlot_ = static_cast<int>(w);
        behaviours_[w++] = b;
      }
    behaviours_.resize(w);
    behavioursDirty_ = false;
  }
  if (pendingLoad_ >= 0) LoadSceneNow(pendingLoad_);
  g_current = prev ? prev : this;
}

}  // namespace engine

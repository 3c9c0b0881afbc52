/*
 * Runs coroutines and delayed calls for behaviours. An awaitable stores its condition in the
 * coroutine's promise; Resume asks Ready about each entry and lets Step continue those whose wait
 * is met. Stopping only marks entries, and Cleanup destroys their frames once depth_ is back to 0,
 * because a coroutine may stop itself or others while it runs. Delayed calls live in a separate
 * list that RunInvokes works through. The Behaviour methods at the end forward to the scheduler of
 * the object's scene.
 */
#include "engine/core/CoroutineScheduler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

// The scheduler and coroutine being stepped right now; ChildAwaiter uses them to find the parent's
// entry and owner.
CoroutineScheduler* CoroutineScheduler::current = nullptr;
CoroutineId CoroutineScheduler::currentId = 0;

namespace {
// Slack for rounding in summed frame times: a wait until 11.5 is met at 11.49999995.
constexpr double kEps = 1e-7;
}

CoroutineScheduler::~CoroutineScheduler() {
  // The scheduler owns the frames handed to Start. A child has its own entry and its parent holds
  // only a bare handle, so no frame is destroyed twice.
  for (auto& e : entries_)
    if (e.h) e.h.destroy();
}

void WaitAwaiter::await_suspend(Coroutine::Handle h) {
  // The frame is stamped when the coroutine suspends, but Wait() fixes the end time when it is
  // called. Wait(1.5) at time 10 ends at 11.5.
  condition.frame = Time::frameCount;
  h.promise().wait = std::move(condition);
}

WaitAwaiter Wait(double seconds) { return {WaitSpec{WaitKind::Scaled, Time::time + seconds, 0, {}, 0}}; }
WaitAwaiter WaitRealtime(double seconds) {
  return {WaitSpec{WaitKind::Realtime, Time::unscaledTime + seconds, 0, {}, 0}};
}
WaitAwaiter NextFrame() { return {WaitSpec{WaitKind::NextFrame, 0, 0, {}, 0}}; }
WaitAwaiter EndOfFrame() { return {WaitSpec{WaitKind::EndOfFrame, 0, 0, {}, 0}}; }
WaitAwaiter WaitUntil(std::function<bool()> p) { return {WaitSpec{WaitKind::Until, 0, 0, std::move(p), 0}}; }
WaitAwaiter WaitWhile(std::function<bool()> p) {
  return WaitUntil([p = std::move(p)] { return !p(); });
}

void Coroutine::ChildAwaiter::await_suspend(Handle parent) {
  CoroutineScheduler* s = CoroutineScheduler::current;
  Behaviour* owner = nullptr;
  if (s)
    if (auto* e = s->FindEntry(CoroutineScheduler::currentId)) owner = e->owner;
  // Set before the child starts, with child id 0. If there is no scheduler or owner the id stays
  // 0, which matches no entry, so Ready lets the parent go on without the child.
  parent.promise().wait = WaitSpec{WaitKind::Child, 0, Time::frameCount, {}, 0};
  if (!s || !owner) {
    child.destroy();
    return;
  }
  const CoroutineId parentId = CoroutineScheduler::currentId;
  // Runs the child up to its first wait. It may even finish here; its entry is still found below,
  // because the parent's own Step keeps depth_ above 0 and so holds Cleanup back.
  const CoroutineId id = s->Start(owner, child);
  CoroutineScheduler::currentId = parentId;
  parent.promise().wait.child = id;
  if (auto* e = s->FindEntry(id)) e->parent = parentId;
}

CoroutineScheduler::Entry* CoroutineScheduler::FindEntry(CoroutineId id) {
  for (auto& e : entries_)
    if (e.id == id) return &e;
  return nullptr;
}

// Takes ownership of the handle and runs the coroutine at once up to its first wait. The id
// returned may belong to one that has already finished.
CoroutineId CoroutineScheduler::Start(Behaviour* owner, Coroutine::Handle h) {
  if (!h) return 0;
  const CoroutineId id = nextId_++;
  entries_.push_back({id, h, owner});
  Step(entries_.size() - 1);
  return id;
}

void CoroutineScheduler::Step(std::size_t index) {
  // Handle and id are copied, since the resumed code may start coroutines and so grow entries_;
  // afterwards the entry is looked up again by id.
  Coroutine::Handle h = entries_[index].h;
  const CoroutineId id = entries_[index].id;
  // Steps nest when a coroutine starts another, so the outer one's context is saved and put back.
  CoroutineScheduler* prevS = current;
  const CoroutineId prevId = currentId;
  current = this;
  currentId = id;
  ++depth_;
  h.resume();
  --depth_;
  current = prevS;
  currentId = prevId;
  if (h.done()) {
    // An exception ends its coroutine and is logged here. It does not reach a parent, which goes
    // on as if the child had finished.
    if (auto ex = h.promise().exception) {
      try {
        std::rethrow_exception(ex);
      } catch (const std::exception& err) {
        Log::Error(std::string("coroutine failed: ") + err.what());
      } catch (...) {
        Log::Error("coroutine failed");
      }
    }
    if (Entry* e = FindEntry(id)) e->cancelled = true;  // finished: removed at cleanup
  }
  if (depth_ == 0) Cleanup();
}

bool CoroutineScheduler::Ready(const Entry& e, bool endOfFrame) {
  if (e.cancelled || !e.h || e.h.done()) return false;
  const WaitSpec& w = e.h.promise().wait;
  // The end-of-frame pass looks only at EndOfFrame waits, and the normal pass skips those.
  if (endOfFrame) return w.kind == WaitKind::EndOfFrame;
  switch (w.kind) {
    case WaitKind::EndOfFrame: return false;
    case WaitKind::NextFrame:
    // Needing a later frame is what makes Wait(0) resume on the next frame and not at once.
    case WaitKind::None: return Time::frameCount > w.frame;
    case WaitKind::Scaled: return Time::frameCount > w.frame && Time::time + kEps >= w.until;
    case WaitKind::Realtime: return Time::frameCount > w.frame && Time::unscaledTime + kEps >= w.until;
    case WaitKind::Until: return Time::frameCount > w.frame && (!w.predicate || w.predicate());
    // No frame check, so a parent can go on in the same frame its child ends. A cancelled child,
    // or one already cleaned up, counts as finished.
    case WaitKind::Child: {
      for (auto& c : entries_)
        if (c.id == w.child) return c.cancelled || c.h.done();
      return true;
    }
  }
  return false;
}

void CoroutineScheduler::Resume(bool endOfFrame) {
  // Holds Cleanup back during the passes, so that indices stay valid while steps add or cancel
  // entries.
  ++depth_;
  // Children finish before their parents in one pass because they were added later: loop until
  // nothing more is ready, bounded so a buggy wait cannot hang the frame.
  for (int pass = 0; pass < 8; ++pass) {
    bool any = false;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (Ready(entries_[i], endOfFrame)) {
        Step(i);
        any = true;
      }
    }
    if (!any) break;
  }
  --depth_;
  Cleanup();
}

void CoroutineScheduler::Cleanup() {
  // Destroying a coroutine that is still running is undefined behaviour, so nothing is destroyed
  // while a step is under way.
  if (depth_ != 0) return;
  auto it = std::remove_if(entries_.begin(), entries_.end(), [](Entry& e) {
    if (e.cancelled || !e.h || e.h.done()) {
      if (e.h) e.h.destroy();
      return true;
    }
    return false;
  });
  entries_.erase(it, entries_.end());
}

void CoroutineScheduler::Stop(CoroutineId id) {
  if (Entry* e = FindEntry(id)) {
    e->cancelled = true;
    // Follows the chain of awaits: if A awaits B and B awaits C, stopping A cancels all three. A
    // parent is not stopped with its child; it resumes.
    for (std::size_t i = 0; i < entries_.size(); ++i)  // its children go too
      if (entries_[i].parent == id && !entries_[i].cancelled) Stop(entries_[i].id);
  }
  Cleanup();
}

void CoroutineScheduler::StopAll(const Behaviour* owner) {
  // Children share their parent's owner, so this reaches them without following the parent links.
  for (auto& e : entries_)
    if (e.owner == owner) e.cancelled = true;
  Cleanup();
}

int CoroutineScheduler::Count(const Behaviour* owner) const {
  int n = 0;
  for (auto& e : entries_)
    if (e.owner == owner && !e.cancelled && e.h && !e.h.done()) ++n;
  return n;
}

// For an owner that is going away: cancels its coroutines and calls, then clears the pointers left
// in the lists. A coroutine still running then finds no owner, so a child it awaits is not
// started.
void CoroutineScheduler::ForgetOwner(const Behaviour* owner) {
  StopAll(owner);
  CancelInvoke(owner, nullptr);
  // A frame still running (the owner destroyed itself from inside a coroutine) must not touch
  // its owner again: it was cancelled and is destroyed once it suspends.
  for (auto& e : entries_)
    if (e.owner == owner) e.owner = nullptr;
  for (auto& i : invokes_)
    if (i.owner == owner) i.owner = nullptr;
}

void CoroutineScheduler::AddInvoke(Behaviour* owner, std::string name, double delay, double repeat) {
  // A negative delay counts as 0, and a repeat of 0 or less means a single call.
  invokes_.push_back({owner, std::move(name), Time::time + std::max(0.0, delay), repeat});
}

void CoroutineScheduler::CancelInvoke(const Behaviour* owner, const std::string* name) {
  // Only marked, because OnInvoke may cancel calls while RunInvokes is walking the list;
  // RunInvokes erases them at its end.
  for (auto& i : invokes_)
    if (i.owner == owner && (!name || i.name == *name)) i.cancelled = true;
}

bool CoroutineScheduler::IsInvoking(const Behaviour* owner, const std::string* name) const {
  for (auto& i : invokes_)
    if (!i.cancelled && i.owner == owner && (!name || i.name == *name)) return true;
  return false;
}

void CoroutineScheduler::RunInvokes() {
  for (std::size_t k = 0; k < invokes_.size(); ++k) {
    if (invokes_[k].cancelled || !invokes_[k].owner || Time::time + kEps < invokes_[k].at) continue;
    // Owner and name are copied and the entry is updated before the call, since OnInvoke may add
    // calls, which can move the list, or cancel this one. Repeats count from the due time and not
    // from now, so they do not drift: due at 1.0 with repeat 0.5 and run at 1.2, the next is due
    // at 1.5.
    Behaviour* owner = invokes_[k].owner;
    const std::string name = invokes_[k].name;
    if (invokes_[k].repeat > 0)
      invokes_[k].at += invokes_[k].repeat;
    else
      invokes_[k].cancelled = true;
    if (!owner->OnInvoke(name)) Log::Warning("Invoke: '" + name + "' is not a method of " + owner->TypeName());
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                [](const InvokeEntry& i) { return i.cancelled || !i.owner; }),
                 invokes_.end());
}

// Behaviour's side

Behaviour::~Behaviour() = default;

CoroutineId Behaviour::StartCoroutine(Coroutine c) {
  GameObject* g = gameObject();
  // When refused, the coroutine was never run; `c` still owns the frame and destroys it on return.
  // Release() below passes it to the scheduler instead.
  if (!g || !g->activeInHierarchy()) {
    Log::Warning(std::string("StartCoroutine: ") + TypeName() + " on an inactive object; not started");
    return 0;
  }
  return g->scene()->scheduler().Start(this, c.Release());
}

void Behaviour::StopCoroutine(CoroutineId id) {
  if (gameObject()) gameObject()->scene()->scheduler().Stop(id);
}
void Behaviour::StopAllCoroutines() {
  if (gameObject()) gameObject()->scene()->scheduler().StopAll(this);
}
int Behaviour::runningCoroutines() const {
  return gameObject() ? gameObject()->scene()->scheduler().Count(this) : 0;
}

void Behaviour::Invoke(std::string_view method, double delay) {
  if (gameObject()) gameObject()->scene()->scheduler().AddInvoke(this, std::string(method), delay, 0);
}
void Behaviour::InvokeRepeating(std::string_view method, double delay, double rate) {
  if (gameObject()) gameObject()->scene()->scheduler().AddInvoke(this, std::string(method), delay, rate);
}
void Behaviour::CancelInvoke(std::string_view method) {
  const std::string m(method);
  if (gameObject()) gameObject()->scene()->scheduler().CancelInvoke(this, &m);
}
void Behaviour::CancelInvoke() {
  if (gameObject()) gameObject()->scene()->scheduler().CancelInvoke(this, nullptr);
}
bool Behaviour::IsInvoking(std::string_view method) const {
  const std::string m(method);
  return gameObject() && gameObject()->scene()->scheduler().IsInvoking(this, &m);
}
bool Behaviour::IsInvoking() const {
  return gameObject() && gameObject()->scene()->scheduler().IsInvoking(this, nullptr);
}
// The default knows no names, so a call that reaches it ends in the warning from RunInvokes.
bool Behaviour::OnInvoke(std::string_view) { return false; }

}  // namespace engine

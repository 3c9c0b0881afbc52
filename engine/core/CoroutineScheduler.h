#pragma once
// Runs the coroutines and delayed calls of a scene's behaviours. Used by Scene and Behaviour.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"

namespace engine {

class CoroutineScheduler {
 public:
  ~CoroutineScheduler();

  CoroutineId Start(Behaviour* owner, Coroutine::Handle h);
  // Resumes every coroutine whose wait is met; endOfFrame selects EndOfFrame waits only.
  void Resume(bool endOfFrame);
  void RunInvokes();
  void Stop(CoroutineId id);
  void StopAll(const Behaviour* owner);
  int Count(const Behaviour* owner) const;
  // Ends every coroutine and delayed call of a behaviour that is going away.
  void ForgetOwner(const Behaviour* owner);

  void AddInvoke(Behaviour* owner, std::string name, double delay, double repeat);
  void CancelInvoke(const Behaviour* owner, const std::string* name);
  bool IsInvoking(const Behaviour* owner, const std::string* name) const;

  // The coroutine being resumed (for child awaits).
  static CoroutineScheduler* current;
  static CoroutineId currentId;

 private:
  struct Entry {
    CoroutineId id;
    Coroutine::Handle h;
    Behaviour* owner;
    bool cancelled = false;
    CoroutineId parent = 0;
  };
  struct InvokeEntry {
    Behaviour* owner;
    std::string name;
    double at;
    double repeat;
    bool cancelled = false;
  };
  friend struct Coroutine::ChildAwaiter;
  Entry* FindEntry(CoroutineId id);
  bool Ready(const Entry& e, bool endOfFrame);
  void Step(std::size_t index);
  void Cleanup();

  std::vector<Entry> entries_;
  std::vector<InvokeEntry> invokes_;
  CoroutineId nextId_ = 1;
  int depth_ = 0;  // nesting of Step calls; frames are only destroyed at depth 0
};

}  // namespace engine

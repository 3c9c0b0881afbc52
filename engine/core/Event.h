#pragma once
// A list of listeners called in the order they were added. Adding returns a token that removes
// exactly that listener. Copying an event copies no listeners: listeners are run-time wiring
// (they usually capture the object that added them), never data of a template.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using ListenerToken = uint64_t;

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;
  Event() = default;
  Event(const Event&) {}
  Event& operator=(const Event&) { return *this; }

  ListenerToken AddListener(Fn fn) {
    ListenerToken t = ++lastToken_;
    listeners_.push_back({t, std::move(fn)});
    return t;
  }
  bool RemoveListener(ListenerToken t) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->first == t) {
        listeners_.erase(it);
        return true;
      }
    return false;
  }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  // Listeners added or removed while invoking take effect from the next Invoke.
  void Invoke(Args... args) const {
    auto snapshot = listeners_;
    for (auto& l : snapshot) l.second(args...);
  }

 private:
  std::vector<std::pair<ListenerToken, Fn>> listeners_;
  ListenerToken lastToken_ = 0;
};

}  // namespace engine

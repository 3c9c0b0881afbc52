#pragma once
// Deliveries due at a real (unscaled) time, run on the main thread by their owner once a frame.
// A task is never run inside the call that queued it, so answers always come asynchronously.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Time.h"

namespace engine {

class TimedQueue {
 public:
  void After(double seconds, std::function<void()> task) {
    tasks_.push_back({Time::unscaledTime + (seconds > 0 ? seconds : 0), ++seq_, std::move(task)});
  }
  // Runs the tasks that are due, earliest first; tasks queued meanwhile wait for the next call.
  void RunDue() {
    const uint64_t last = seq_;
    for (;;) {
      std::size_t best = tasks_.size();
      for (std::size_t i = 0; i < tasks_.size(); ++i) {
        const Task& t = tasks_[i];
        if (t.seq > last || t.at > Time::unscaledTime + 1e-9) continue;
        if (best == tasks_.size() || t.at < tasks_[best].at || (t.at == tasks_[best].at && t.seq < tasks_[best].seq))
          best = i;
      }
      if (best == tasks_.size()) return;
      std::function<void()> fn = std::move(tasks_[best].fn);
      tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(best));
      fn();
    }
  }
  void Clear() { tasks_.clear(); }
  std::size_t size() const { return tasks_.size(); }

 private:
  struct Task {
    double at;
    uint64_t seq;
    std::function<void()> fn;
  };
  std::vector<Task> tasks_;
  uint64_t seq_ = 0;
};

}  // namespace engine

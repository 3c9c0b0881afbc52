#pragma once
// Timed sequences as C++20 coroutines, started on a behaviour:
//   Coroutine Flash() { Show(); co_await Wait(1.5f); Hide(); }
//   StartCoroutine(Flash());
// A coroutine runs at once up to its first co_await. It stops when its behaviour's object is
// deactivated or destroyed, or on StopCoroutine/StopAllCoroutines. Awaiting another Coroutine
// runs it as a child and resumes when the child has finished.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind { None, NextFrame, Scaled, Realtime, EndOfFrame, Until, Child };

struct WaitSpec {
  WaitKind kind = WaitKind::None;
  double until = 0;
  long long frame = 0;  // the frame the wait began in
  std::function<bool()> predicate;
  uint64_t child = 0;
};

class Coroutine {
 public:
  struct promise_type {
    WaitSpec wait;
    Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
    std::exception_ptr exception;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Coroutine() = default;
  explicit Coroutine(Handle h) : h_(h) {}
  Coroutine(Coroutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Coroutine& operator=(Coroutine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Coroutine(const Coroutine&) = delete;
  ~Coroutine() {
    if (h_) h_.destroy();
  }
  Handle Release() { return std::exchange(h_, {}); }

  // co_await child: the child is started as a coroutine of the same behaviour.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    void await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

 private:
  Handle h_;
};

// Awaitables. Each sets the awaiting coroutine's wait; the scheduler resumes it when it is met.
struct WaitAwaiter {
  WaitSpec condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h);
  void await_resume() const noexcept {}
};

WaitAwaiter Wait(double seconds);          // scaled time; Wait(0) resumes on the next frame
WaitAwaiter WaitRealtime(double seconds);  // unscaled time
WaitAwaiter NextFrame();
WaitAwaiter EndOfFrame();
WaitAwaiter WaitUntil(std::function<bool()> predicate);  // checked once per frame from the next one
WaitAwaiter WaitWhile(std::function<bool()> predicate);

// Identifies a started coroutine for StopCoroutine; 0 is "none".
using CoroutineId = uint64_t;

}  // namespace engine

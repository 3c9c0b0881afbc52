/*
 * Keeps the game's input in one shared State and answers queries from it. Feed only queues an
 * event; BeginFrame clears the previous frame's marks, ages the axis overrides, then applies the
 * queue in order and returns it for routing. Key and pointer queries therefore stay constant
 * between two BeginFrame calls. GetAxis draws on an override, a published value and the keys.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct AxisOverride {
  float value;
  int remaining;
  bool started;
};

struct State {
  std::vector<InputEvent> queue;
  // A press and release applied in the same frame leaves the key in both down and up, but not in
  // held.
  std::unordered_set<int32_t> held, down, up;
  std::map<int64_t, glm::vec2> pointers;
  int touchesBegan = 0;
  glm::vec2 mouse{0.f};
  bool mouseHeld = false, mouseDown = false, mouseUp = false;
  std::map<std::string, float, std::less<>> virtualAxes;
  std::map<std::string, AxisOverride, std::less<>> overrides;
  std::set<std::string, std::less<>> warned;
  bool captured = false;
};

State& S() {
  static State s;
  return s;
}

constexpr std::string_view kBuiltinAxes[] = {"Horizontal", "Vertical", "RotationX", "RotationY", "Depth"};

bool Builtin(std::string_view name) {
  return std::find(std::begin(kBuiltinAxes), std::end(kBuiltinAxes), name) != std::end(kBuiltinAxes);
}

int32_t Code(Key k) { return static_cast<int32_t>(k); }

float KeyAxis(std::string_view name) {
  const State& s = S();
  if (s.captured) return 0.f;
  auto held = [&](Key a, Key b) { return s.held.count(Code(a)) || s.held.count(Code(b)); };
  // Opposite keys cancel: D with A gives 1 - 1 = 0, while D with Right still gives 1.
  if (name == "Horizontal") return (held(Key::D, Key::Right) ? 1.f : 0.f) - (held(Key::A, Key::Left) ? 1.f : 0.f);
  if (name == "Vertical") return (held(Key::W, Key::Up) ? 1.f : 0.f) - (held(Key::S, Key::Down) ? 1.f : 0.f);
  return 0.f;
}

void Apply(State& s, const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::KeyDown:
      // Insertion fails for a key already held, so a second KeyDown does not mark it as newly
      // pressed.
      if (!e.repeat && s.held.insert(Code(e.key)).second) s.down.insert(Code(e.key));
      break;
    case T::KeyUp:
      if (s.held.erase(Code(e.key))) s.up.insert(Code(e.key));
      break;
    case T::PointerDown:
      s.pointers[e.pointerId] = e.position;
      if (e.pointerId == InputEvent::kMouse) {
        s.mouse = e.position;
        s.mouseHeld = s.mouseDown = true;
      } else {
        ++s.touchesBegan;
      }
      break;
    case T::PointerMove:
      // A move never adds a pointer, so a hovering mouse updates its position without counting as
      // pressed.
      if (auto it = s.pointers.find(e.pointerId); it != s.pointers.end()) it->second = e.position;
      if (e.pointerId == InputEvent::kMouse) s.mouse = e.position;
      break;
    case T::PointerUp:
    case T::PointerCancel:
      s.pointers.erase(e.pointerId);
      if (e.pointerId == InputEvent::kMouse) {
        s.mouse = e.position;
        if (s.mouseHeld) s.mouseUp = true;
        s.mouseHeld = false;
      }
      break;
    case T::Text:
    case T::Wheel: break;
  }
}

}  // namespace

void Input::Feed(const InputEvent& e) { S().queue.push_back(e); }

std::vector<InputEvent> Input::BeginFrame() {
  State& s = S();
  s.down.clear();
  s.up.clear();
  s.mouseDown = s.mouseUp = false;
  s.touchesBegan = 0;
  for (auto it = s.overrides.begin(); it != s.overrides.end();) {
    // The first BeginFrame after SetAxisOverride only sets started. With frames = 2 the count
    // stays 2, then drops to 1, and the third call removes the entry, so the value holds for two
    // whole frames.
    if (it->second.started) --it->second.remaining;
    it->second.started = true;
    it = it->second.remaining <= 0 ? s.overrides.erase(it) : std::next(it);
  }
  std::vector<InputEvent> events;
  // Swapping empties the queue first, so an event fed while the returned list is being routed
  // waits for the next frame.
  events.swap(s.queue);
  for (const auto& e : events) Apply(s, e);
  return events;
}

bool Input::HasAxis(std::string_view name) { return Builtin(name) || S().virtualAxes.count(name) > 0; }

float Input::GetAxis(std::string_view name) {
  State& s = S();
  // An override wins outright: it is not clamped, and neither the keys nor keyboard capture affect
  // it.
  if (auto it = s.overrides.find(name); it != s.overrides.end()) return it->second.value;
  auto v = s.virtualAxes.find(name);
  if (!Builtin(name) && v == s.virtualAxes.end()) {
    if (s.warned.insert(std::string(name)).second) Log::Warning("Input: no axis named \"" + std::string(name) + "\"");
    return 0.f;
  }
  float value = (v != s.virtualAxes.end() ? v->second : 0.f);
  // A published 0.6 plus a held D gives 1.6, clamped to 1. Other axes return the published value
  // unclamped.
  if (name == "Horizontal" || name == "Vertical") value = std::clamp(value + KeyAxis(name), -1.f, 1.f);
  return value;
}

bool Input::SetAxisOverride(std::string_view name, float value, int frames) {
  if (!HasAxis(name)) return false;
  State& s = S();
  if (frames <= 0) {
    if (auto it = s.overrides.find(name); it != s.overrides.end()) s.overrides.erase(it);
    return true;
  }
  s.overrides.insert_or_assign(std::string(name), AxisOverride{value, frames, false});
  return true;
}

void Input::ClearAxisOverrides() { S().overrides.clear(); }

void Input::SetVirtualAxis(std::string_view name, float value) {
  State& s = S();
  if (auto it = s.virtualAxes.find(name); it != s.virtualAxes.end())
    it->second = value;
  else
    s.virtualAxes.emplace(std::string(name), value);
}

bool Input::GetKey(Key k) { return S().held.count(Code(k)) > 0; }
bool Input::GetKeyDown(Key k) { return S().down.count(Code(k)) > 0; }
bool Input::GetKeyUp(Key k) { return S().up.count(Code(k)) > 0; }
bool Input::anyKey() { return !S().held.empty() || S().mouseHeld || touchCount() > 0; }
bool Input::anyKeyDown() { return !S().down.empty() || S().mouseDown || S().touchesBegan > 0; }

int Input::touchCount() {
  const State& s = S();
  // The mouse is in pointers while pressed: with two fingers also down, 3 - 1 = 2.
  return static_cast<int>(s.pointers.size()) - (s.pointers.count(InputEvent::kMouse) ? 1 : 0);
}

glm::vec2 Input::mousePosition() { return S().mouse; }
bool Input::GetMouseButton(int button) { return button == 0 && S().mouseHeld; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().mouseDown; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().mouseUp; }

void Input::SetKeyboardCaptured(bool captured) { S().captured = captured; }
bool Input::keyboardCaptured() { return S().captured; }

// Also drops queued events, published axes, overrides and keyboard capture. A key still physically
// down reads as up until a KeyDown that is not a repeat arrives.
void Input::Reset() { S() = State{}; }

}  // namespace engine

// The verbs that act as a player would: presses and taps, the camera and the sticks, and input
// played over frames (a finger's drag or hold, typing, walking somewhere).
#include <cmath>
#include <cstdint>
#include <memory>

#include "app/Automation.h"
#include "app/automation/Protocol.h"
#include "app/automation/Walk.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/services/ServiceOverlay.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"

namespace app {
using namespace automation;
namespace {

constexpr double kMaxAxisValue = 10000.0;
constexpr int64_t kAutomationFinger = 1 << 20;  // the pointer id of drags and holds

void Finger(engine::InputEvent::Type type, glm::vec2 window) {
  engine::Input::Feed(engine::InputEvent::Pointer(type, kAutomationFinger, window));
}

// `frames` of a request: a whole number in [lo, hi], or `fallback` when absent.
std::optional<int> FramesArg(const Json& body, int fallback, int lo, int hi) {
  if (!body.contains("frames")) return fallback;
  const Json& f = body["frames"];
  if (!f.is_number_integer() || f.get<long long>() < lo || f.get<long long>() > hi) return std::nullopt;
  return f.get<int>();
}

}  // namespace

AutomationServer::Reply AutomationServer::Press(const Request& r) {
  auto target = r.Str("target");
  if (!target) target = r.Str("object");
  if (!target) return r.Fail("press needs \"target\"");
  if (!hooks_.press) return r.Fail("press is not available in this build");
  const std::string err = hooks_.press(*target);
  return err.empty() ? r.Ok() : r.Fail(err);
}

AutomationServer::Reply AutomationServer::TapWorld(const Request& r) {
  auto target = r.Str("target");
  if (!target) target = r.Str("object");
  if (!target) return r.Fail("tap_world needs \"target\"");
  if (!hooks_.tapWorld) return r.Fail("tap_world is not available in this build");
  const std::string err = hooks_.tapWorld(*target);
  return err.empty() ? r.Ok() : r.Fail(err);
}

AutomationServer::Reply AutomationServer::LookAt(const Request& r) {
  if (!hooks_.lookAt) return r.Fail("look_at is not available in this build");
  const std::string err = hooks_.lookAt(r.body);
  return err.empty() ? r.Ok() : r.Fail(err);
}

AutomationServer::Reply AutomationServer::Axis(const Request& r) {
  const Json& req = r.body;
  auto name = r.Str("name");
  if (!name || !req.contains("value") || !req["value"].is_number())
    return r.Fail("axis needs \"name\" and a number \"value\"");
  // Far past any stick or mouse reading, a value would fling the player's transform to infinity.
  if (!FitsFloat(req["value"]) || std::fabs(req["value"].get<double>()) > kMaxAxisValue)
    return r.Fail("value must be a number from -10000 to 10000");
  int frames = 1;
  if (req.contains("frames")) {
    const auto n = WholeArg(req["frames"], 0, 10'000'000);
    if (!n) return r.Fail("frames must be a whole number from 0 to 10000000");
    frames = static_cast<int>(*n);
  }
  if (!hooks_.axis) return r.Fail("axis is not available in this build");
  const std::string err = hooks_.axis(*name, req["value"].get<float>(), frames);
  return err.empty() ? r.Ok() : r.Fail(err);
}

std::string PressMisses(engine::Scene& scene, engine::GameObject* target, const std::string& name, glm::vec2 point) {
  if (auto* overlay = scene.FindSystem<engine::ServiceOverlay>()) overlay->Update(0.f);
  auto* ui = scene.GetSystem<engine::UiSystem>();
  const engine::UiHit hit = ui->Raycast(point);
  if (!hit.object) return "a press on '" + name + "' would reach nothing";
  // What is hit must be the target or lie inside it (or the target inside it, a label in its
  // button), and the press must act on the same receiver the target's own press would.
  engine::Transform* t = target->transform();
  const bool related =
      hit.object == target || hit.object->transform()->IsChildOf(t) || t->IsChildOf(hit.object->transform());
  if (!related) return "'" + name + "' is covered by '" + hit.object->path() + "'";
  engine::GameObject* receiver = engine::UiSystem::PressReceiver(hit.object);
  if (receiver != engine::UiSystem::PressReceiver(target))
    return "a press on '" + name + "' lands on '" + (receiver ? receiver : hit.object)->path() + "'";
  return "";
}

std::string AutomationServer::AimAt(const std::string& target, glm::vec2* point) {
  engine::GameObject* obj = scene_.Find(target, false);
  if (!obj) return scene_.Find(target, true) ? "'" + target + "' is not active" : "no object '" + target + "'";
  auto* ui = scene_.GetSystem<engine::UiSystem>();
  auto p = ui->ScreenPointOf(obj);
  if (!p) return "'" + target + "' is not on screen";
  // A covered target is refused instead of pressing whatever covers it.
  if (std::string miss = PressMisses(scene_, obj, target, *p); !miss.empty()) return miss;
  *point = *p;
  return "";
}

// ---- requests that span frames: a real finger, keyboard or stick over several frames ----

// Press at the start, move in even steps over the frames, release at the end.
AutomationServer::Reply AutomationServer::Drag(const Request& r) {
  const Json& b = r.body;
  glm::vec2 from, to;
  if (auto target = r.Str("target")) {
    const std::string err = AimAt(*target, &from);
    if (!err.empty()) return r.Fail(err);
  } else if (b.contains("from")) {
    glm::vec2 c;
    if (!ReadVec2(b["from"], &c)) return r.Fail("from must be [x, y] in canvas pixels");
    from = ToWindow(c);
  } else {
    return r.Fail("drag needs \"target\" or \"from\"");
  }
  glm::vec2 c;
  if (b.contains("to")) {
    if (!ReadVec2(b["to"], &c)) return r.Fail("to must be [x, y] in canvas pixels");
    to = ToWindow(c);
  } else if (b.contains("by")) {
    if (!ReadVec2(b["by"], &c)) return r.Fail("by must be [dx, dy] in canvas pixels");
    to = from + ToWindow(c);
  } else {
    return r.Fail("drag needs \"to\" or \"by\"");
  }
  const auto frames = FramesArg(b, 10, 1, 3600);
  if (!frames) return r.Fail("frames must be a whole number from 1 to 3600");
  // The finger may stay down at the end, e.g. holding the stick pushed while the player walks.
  int holdFrames = 0;
  if (b.contains("holdFrames")) {
    const auto hold = WholeArg(b["holdFrames"], 0, 36000);
    if (!hold) return r.Fail("holdFrames must be a whole number from 0 to 36000");
    holdFrames = static_cast<int>(*hold);
  }
  Finger(engine::InputEvent::Type::PointerDown, from);
  RunOverFrames([id = r.id, from, to, n = *frames, hold = holdFrames, k = 0]() mutable -> std::optional<Json> {
    ++k;
    if (k <= n) {
      Finger(engine::InputEvent::Type::PointerMove, glm::mix(from, to, float(k) / float(n)));
    } else if (k <= n + hold) {
      return std::nullopt;  // kept still: the element keeps what the last move gave it
    } else if (k == n + hold + 1) {
      Finger(engine::InputEvent::Type::PointerUp, to);
    } else {
      return Json{{"id", id}, {"ok", true}, {"from", Point(ToCanvas(from))}, {"to", Point(ToCanvas(to))}};
    }
    return std::nullopt;
  });
  return std::nullopt;
}

// Press and keep the finger still for the frames, then release.
AutomationServer::Reply AutomationServer::Hold(const Request& r) {
  auto target = r.Str("target");
  if (!target) return r.Fail("hold needs \"target\"");
  const auto frames = FramesArg(r.body, 30, 1, 36000);
  if (!frames) return r.Fail("frames must be a whole number from 1 to 36000");
  glm::vec2 at;
  const std::string err = AimAt(*target, &at);
  if (!err.empty()) return r.Fail(err);
  Finger(engine::InputEvent::Type::PointerDown, at);
  RunOverFrames([id = r.id, at, n = *frames, k = 0]() mutable -> std::optional<Json> {
    ++k;
    if (k == n) Finger(engine::InputEvent::Type::PointerUp, at);
    if (k <= n) return std::nullopt;
    return Json{{"id", id}, {"ok", true}, {"frames", n}};
  });
  return std::nullopt;
}

// A press focuses the field; the next frame gets the characters, one text event each, at the
// caret (after the text already there; `clear` first deletes it with backspaces), and `submit`
// then presses enter. The reply carries the field's text.
AutomationServer::Reply AutomationServer::Type(const Request& r) {
  auto target = r.Str("target");
  auto text = r.Str("text");
  if (!target || !text) return r.Fail("type needs \"target\" and \"text\"");
  bool submit = false, clear = false;
  for (auto [key, flag] : {std::pair<const char*, bool*>{"submit", &submit}, {"clear", &clear}}) {
    if (!r.body.contains(key)) continue;
    if (!r.body[key].is_boolean()) return r.Fail(std::string(key) + " must be true or false");
    *flag = r.body[key].get<bool>();
  }
  engine::GameObject* obj = scene_.Find(*target, false);
  engine::InputField* field = obj ? obj->GetComponent<engine::InputField>() : nullptr;
  if (obj && !field) return r.Fail("'" + *target + "' is not a text entry");
  glm::vec2 at;
  const std::string err = AimAt(*target, &at);
  if (!err.empty()) return r.Fail(err);
  Finger(engine::InputEvent::Type::PointerDown, at);
  Finger(engine::InputEvent::Type::PointerUp, at);
  engine::UiSystem* ui = scene_.GetSystem<engine::UiSystem>();
  RunOverFrames([id = r.id, ui, entry = engine::Ref<engine::InputField>(field), chars = *text, submit, clear,
                 target = *target, k = 0]() mutable -> std::optional<Json> {
    ++k;
    engine::InputField* f = entry.get();
    if (!f) return Error(id, "'" + target + "' went away while typing");
    if (k == 1) {
      if (ui->focusedField() != f)
        return Error(id, "'" + target + "' did not take the keyboard (not interactable, or its press lands elsewhere)");
      if (clear) {  // to the end, then back over every character
        auto key = [](engine::Key k) {
          engine::Input::Feed(engine::InputEvent::KeyEvent(true, k));
          engine::Input::Feed(engine::InputEvent::KeyEvent(false, k));
        };
        key(engine::Key::End);
        for (std::size_t i = 0; i < f->text().size(); ++i)
          if ((static_cast<unsigned char>(f->text()[i]) & 0xC0) != 0x80) key(engine::Key::Backspace);
      }
      // One event a character (UTF-8 sequences kept whole), as a keyboard sends them.
      for (std::size_t i = 0; i < chars.size();) {
        std::size_t n = 1;
        while (i + n < chars.size() && (static_cast<unsigned char>(chars[i + n]) & 0xC0) == 0x80) ++n;
        engine::Input::Feed(engine::InputEvent::TextEvent(chars.substr(i, n)));
        i += n;
      }
      return std::nullopt;
    }
    if (k == 2 && submit) {
      engine::Input::Feed(engine::InputEvent::KeyEvent(true, engine::Key::Return));
      engine::Input::Feed(engine::InputEvent::KeyEvent(false, engine::Key::Return));
      return std::nullopt;
    }
    return Json{{"id", id}, {"ok", true}, {"text", f->text()}, {"focused", ui->focusedField() == f}};
  });
  return std::nullopt;
}

// Turns the camera and holds the stick until the player stands within reach of the goal.
AutomationServer::Reply AutomationServer::WalkTo(const Request& r) {
  const Json& b = r.body;
  glm::vec3 goal;
  if (b.contains("point")) {
    if (!ReadVec3(b["point"], &goal)) return r.Fail("point must be [x, y, z] of finite numbers");
  } else if (auto name = r.Str("object")) {
    engine::GameObject* g = scene_.Find(*name, false);
    if (!g) return r.Fail("no active object '" + *name + "'");
    goal = g->transform()->position();
  } else {
    return r.Fail("walk_to needs \"object\" or \"point\"");
  }
  float within = 1.2f;
  if (b.contains("within")) {
    if (!b["within"].is_number() || !(b["within"].get<double>() > 0) || b["within"].get<double>() > 1000)
      return r.Fail("within must be a number above 0 and up to 1000");
    within = b["within"].get<float>();
  }
  const auto frames = FramesArg(b, 1800, 1, 360000);
  if (!frames) return r.Fail("frames must be a whole number from 1 to 360000");
  std::string err;
  std::shared_ptr<app::WalkTo> walk = app::WalkTo::Start(scene_, goal, within, *frames, &err);
  if (!walk) return r.Fail(err);
  RunOverFrames([id = r.id, walk]() -> std::optional<Json> {
    auto outcome = walk->AfterFrame();
    if (!outcome) return std::nullopt;
    Json reply = {{"id", id}, {"ok", true}};
    for (auto it = outcome->begin(); it != outcome->end(); ++it) reply[it.key()] = it.value();
    return reply;
  });
  return std::nullopt;
}

// The way the player would walk to a point or an object: the map a player looks at before going.
AutomationServer::Reply AutomationServer::Path(const Request& r) {
  const Json& b = r.body;
  glm::vec3 goal;
  if (b.contains("to")) {
    if (!ReadVec3(b["to"], &goal)) return r.Fail("to must be [x, y, z] of finite numbers");
  } else if (auto name = r.Str("object")) {
    engine::GameObject* g = scene_.Find(*name, false);
    if (!g) return r.Fail("no active object '" + *name + "'");
    goal = g->transform()->position();
  } else {
    return r.Fail("path needs \"to\" or \"object\"");
  }
  std::string err;
  engine::Transform* body = app::PlayerBody(&err);
  if (!body) return r.Fail(err);
  const glm::vec3 from = body->position();
  Json corners = Json::array();
  for (const glm::vec3& c : app::RouteCorners(scene_, from, goal)) corners.push_back(Vec(c));
  return r.Ok({{"from", Vec(from)}, {"corners", corners}});
}

}  // namespace app

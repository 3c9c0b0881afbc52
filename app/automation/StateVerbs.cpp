// The verbs that read the game's state: the scene's objects and their fields (and `set`, which
// finds its field as `get` does), the log, the process's memory, pictures of the screen.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "app/Automation.h"
#include "app/automation/FieldJson.h"
#include "app/automation/Protocol.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/WaypointArrow.h"
#include "engine/services/AdNetwork.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace app {
using namespace automation;
namespace {

// UI elements on screen also say where, so a script can aim: `screen` is the centre of the
// visible part and `size` its extent (screen canvases), in reference-canvas pixels.
void AddScreenFacts(engine::UiSystem* ui, engine::GameObject* g, Json& out) {
  if (!ui || !g->GetComponent<engine::RectTransform>()) return;
  if (auto p = ui->ScreenPointOf(g)) out["screen"] = Point(ToCanvas(*p));
  if (auto rect = ui->ScreenRectOf(g)) out["size"] = Point(ToCanvas(rect->size()));
}

// A waypoint arrow says where the player sees it: the pin over its target while that is in view,
// else the arrow at the screen's edge and the way it points (degrees clockwise from up).
void AddWaypointFacts(engine::GameObject* g, Json& out) {
  auto* w = g->GetComponent<engine::WaypointArrow>();
  engine::Camera* cam = engine::Camera::main();
  if (!w || !w->enabled() || !g->activeInHierarchy() || !cam || !w->target || !w->target->activeInHierarchy()) return;
  const glm::vec2 screen(std::max(1, engine::Screen::width), std::max(1, engine::Screen::height));
  const engine::WaypointPlacement place = engine::PlaceWaypoint(*cam, *w, screen);
  out["waypoint"] = {{"screen", Point(ToCanvas(place.position))},
                     {"onScreen", place.onScreen},
                     {"angle", std::round(glm::degrees(place.angle) * 10.f) / 10.f}};
}

Json ObjectJson(engine::GameObject* g, engine::UiSystem* ui) {
  Json comps = Json::array();
  for (auto& c : g->components()) comps.push_back(c->TypeName());
  Json j = {{"path", g->path()},
            {"name", g->name},
            {"active", g->activeSelf()},
            {"activeInHierarchy", g->activeInHierarchy()},
            {"layer", g->layer},
            {"position", Vec(g->transform()->position())},
            {"euler", Vec(g->transform()->eulerAngles())},
            {"components", comps}};
  AddUiFacts(g, j);
  AddScreenFacts(ui, g, j);
  AddWaypointFacts(g, j);
  return j;
}

// The object a path from `find` names. A path without '/' is a root's own name before it is any
// object's name, and active objects come before inactive ones: a live box lying at the root is not
// mistaken for the template of its name kept out of sight under another root.
engine::GameObject* ObjectAt(const engine::Scene& scene, std::string_view path) {
  for (const bool active : {true, false}) {
    if (path.find('/') == std::string_view::npos)
      for (engine::GameObject* r : scene.roots())
        if (r->name == path && !r->IsDestroyPending() && (!active || r->activeInHierarchy())) return r;
    if (engine::GameObject* g = scene.Find(path, !active)) return g;
  }
  return nullptr;
}

}  // namespace

AutomationServer::Reply AutomationServer::State(const Request& r) {
  Json reply =
      r.Ok({{"scene", scene_.activeSceneIndex()}, {"frame", engine::Time::frameCount}, {"time", engine::Time::time}});
  reply["game"] = hooks_.gameState ? hooks_.gameState() : Json::object();
  // Where the banner advertisements are, so a script can check that nothing it presses is under one.
  Json banners = Json::array();
  if (auto* net = scene_.FindSystem<engine::ads::AdNetwork>())
    for (const engine::ads::BannerView* b : net->BannersOnScreen()) {
      const auto [mn, mx] = b->ScreenRect();
      const Json at = Point(ToCanvas(mn)), size = Point(ToCanvas(mx - mn));
      banners.push_back({{"rect", Json::array({at[0], at[1], size[0], size[1]})}});
    }
  reply["banners"] = std::move(banners);
  return reply;
}

// What the game's process holds in memory now and at most so far, from the kernel's own count.
AutomationServer::Reply AutomationServer::Memory(const Request& r) {
  long long rss = -1, peak = -1;
  if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
      if (std::strncmp(line, "VmRSS:", 6) == 0) rss = std::atoll(line + 6);
      if (std::strncmp(line, "VmHWM:", 6) == 0) peak = std::atoll(line + 6);
    }
    std::fclose(f);
  }
  if (rss < 0 || peak < 0) return r.Fail("the process's memory cannot be read here");
  return r.Ok({{"rssKb", rss}, {"peakRssKb", peak}});
}

AutomationServer::Reply AutomationServer::LogLines(const Request& r) {
  const Json& req = r.body;
  uint64_t since = 0;
  if (req.contains("since")) {
    if (!req["since"].is_number_unsigned() && !req["since"].is_number_integer())
      return r.Fail("since must be a number");
    since = req["since"].is_number_unsigned()
                ? req["since"].get<uint64_t>()
                : static_cast<uint64_t>(std::max<long long>(0, req["since"].get<long long>()));
  }
  Json lines = Json::array();
  for (auto& l : engine::Log::Since(since))
    lines.push_back({{"seq", l.seq},
                     {"level", l.level == engine::LogLevel::Error     ? "error"
                               : l.level == engine::LogLevel::Warning ? "warning"
                                                                      : "info"},
                     {"text", l.text}});
  return r.Ok({{"lines", lines}, {"last", engine::Log::lastSeq()}});
}

AutomationServer::Reply AutomationServer::Screenshot(const Request& r) {
  auto file = r.Str("file");
  if (!file) return r.Fail("screenshot needs \"file\"");
  if (!hooks_.screenshot) return r.Fail("screenshots need a window (not --headless)");
  const std::string err = hooks_.screenshot(*file);
  return err.empty() ? r.Ok({{"file", *file}}) : r.Fail(err);
}

AutomationServer::Reply AutomationServer::Find(const Request& r) {
  Json objects = Json::array();
  engine::UiSystem* ui = scene_.GetSystem<engine::UiSystem>();
  auto ObjectJson = [ui](engine::GameObject* g) { return app::ObjectJson(g, ui); };
  if (auto path = r.Str("path")) {
    if (auto* g = ObjectAt(scene_, *path)) objects.push_back(ObjectJson(g));
  } else if (auto name = r.Str("name")) {
    scene_.ForEachObject([&](engine::GameObject* g) {
      if (g->name == *name && !g->IsDestroyPending()) objects.push_back(ObjectJson(g));
    });
  } else if (auto comp = r.Str("component")) {
    // Every object has a Transform, which is not kept among its components.
    const bool everyObject = *comp == "Transform";
    scene_.ForEachObject([&](engine::GameObject* g) {
      if ((everyObject || g->GetComponentByName(*comp)) && !g->IsDestroyPending()) objects.push_back(ObjectJson(g));
    });
  } else {
    return r.Fail("find needs \"name\", \"path\" or \"component\"");
  }
  return r.Ok({{"objects", objects}});
}

AutomationServer::Reply AutomationServer::GetOrSet(const Request& r, bool set) {
  const std::string cmd = set ? "set" : "get";
  auto comp = r.Str("component");
  auto field = r.Str("field");
  if (!comp || !field) return r.Fail(cmd + " needs \"component\" and \"field\"");
  if (*comp == "Transform") return TransformField(r, set);
  engine::Component* c = nullptr;
  if (auto path = r.Str("object")) {
    engine::GameObject* g = ObjectAt(scene_, *path);
    if (!g) return r.Fail("no object at '" + *path + "'");
    c = g->GetComponentByName(*comp);
    if (!c) return r.Fail("'" + *path + "' has no " + *comp);
  } else {
    scene_.ForEachObject([&](engine::GameObject* g) {
      if (!c) c = g->GetComponentByName(*comp);
    });
    if (!c) return r.Fail("no object carries " + *comp);
  }
  if (!set) {
    std::string error;
    auto v = ReadField(c, *field, &error);
    if (!v) return r.Fail(error);
    return r.Ok({{"value", *v}});
  }
  const Json& req = r.body;
  if (!req.contains("value")) return r.Fail("set needs \"value\"");
  if (*field == "enabled") {
    if (!req["value"].is_boolean()) return r.Fail("expected true or false");
    c->SetEnabled(req["value"].get<bool>());
    return r.Ok();
  }
  SetVisitor v(c, *field, req["value"]);
  c->Fields(v);
  if (!v.found) return r.Fail(*comp + " has no field '" + *field + "'");
  if (!v.error.empty()) return r.Fail(*field + ": " + v.error);
  v.Apply();
  return r.Ok();
}

// Every object's pose, as a component would show it. A moved body takes its colliders (the
// player's character controller among them) along at once, not at the next physics step.
AutomationServer::Reply AutomationServer::TransformField(const Request& r, bool set) {
  auto path = r.Str("object");
  const std::string field = *r.Str("field");
  if (!path) return r.Fail("Transform needs \"object\" (a path)");
  engine::GameObject* g = ObjectAt(scene_, *path);
  if (!g) return r.Fail("no object at '" + *path + "'");
  engine::Transform* t = g->transform();
  struct Pose {
    const char* name;
    glm::vec3 (*get)(const engine::Transform&);
    void (*put)(engine::Transform&, const glm::vec3&);
  };
  static const Pose kPoses[] = {
      {"position", [](const engine::Transform& x) { return x.position(); },
       [](engine::Transform& x, const glm::vec3& v) { x.SetPosition(v); }},
      {"euler", [](const engine::Transform& x) { return x.eulerAngles(); },
       [](engine::Transform& x, const glm::vec3& v) { x.SetEulerAngles(v); }},
      {"localPosition", [](const engine::Transform& x) { return x.localPosition(); },
       [](engine::Transform& x, const glm::vec3& v) { x.SetLocalPosition(v); }},
      {"localEuler", [](const engine::Transform& x) { return x.localEulerAngles(); },
       [](engine::Transform& x, const glm::vec3& v) { x.SetLocalEulerAngles(v); }},
      {"localScale", [](const engine::Transform& x) { return x.localScale(); },
       [](engine::Transform& x, const glm::vec3& v) { x.SetLocalScale(v); }},
  };
  for (const Pose& pose : kPoses) {
    if (field != pose.name) continue;
    if (!set) return r.Ok({{"value", Vec(pose.get(*t))}});
    if (!r.body.contains("value")) return r.Fail("set needs \"value\"");
    glm::vec3 v;
    if (!ReadVec3(r.body["value"], &v)) return r.Fail(field + ": expected [x, y, z] of finite numbers");
    pose.put(*t, v);
    engine::Physics::SyncTransforms();
    return r.Ok();
  }
  return r.Fail("Transform has no field '" + field + "' (position, euler, localPosition, localEuler, localScale)");
}

}  // namespace app

/*
 * Lets a script drive and inspect the running game through JSON requests, one per line, over
 * standard input or a loopback TCP socket. A reader thread cuts the byte stream into lines and
 * queues them in the shared inbox. Pump takes them out one by one, HandleLine picks a handler by
 * "cmd", and Send writes the reply as one line. A handler either answers at once or returns
 * nothing and leaves a pending step or a task, which FrameDone carries on after each frame and
 * answers when it ends. Pump takes no further line while one of these is pending, so replies keep
 * the order of the requests.
 */
#include "app/Automation.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>

#include "app/AutomationWalk.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/data/DataValue.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/WaypointArrow.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/ServiceOverlay.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace app {
namespace {

// 1 MiB, not counting the newline. Both readers cut off at this size and HandleLine checks it
// again, so the three must go on using the same limit.
constexpr std::size_t kMaxLine = 1 << 20;
constexpr double kMaxAxisValue = 10000.0;
constexpr int64_t kAutomationFinger = 1 << 20;  // the pointer id of drags and holds
constexpr glm::vec2 kCanvas{1920.f, 1080.f};    // scripts aim in pixels of the reference canvas

// Scales each axis on its own: in a 960x540 window the canvas point (960, 270) becomes (480, 135).
// There is no offset, so a distance converts the same way as a point, which the "by" of a drag
// relies on.
glm::vec2 ToWindow(glm::vec2 canvas) {
  return canvas * glm::vec2(engine::Screen::width, engine::Screen::height) / kCanvas;
}
// The inverse of ToWindow. The lower bound of 1 keeps the division defined while the window has no
// width or height.
glm::vec2 ToCanvas(glm::vec2 window) {
  return window * kCanvas / glm::vec2(std::max(1, engine::Screen::width), std::max(1, engine::Screen::height));
}
// Hundredths of a pixel are plenty to aim with, and keep the figures readable.
Json Point(glm::vec2 p) {
  // 12.3456 becomes 12.35. JSON has no notation for infinity or NaN, so such a coordinate is sent
  // as null.
  auto r = [](float v) { return std::isfinite(v) ? Json(std::round(double(v) * 100.0) / 100.0) : Json(nullptr); };
  return Json::array({r(p.x), r(p.y)});
}

// An [x, y] of finite numbers.
bool ReadVec2(const Json& j, glm::vec2* out) {
  // On false `out` may already hold the first component, so callers must drop it and not go on
  // with a half-read point.
  if (!j.is_array() || j.size() != 2) return false;
  for (int i = 0; i < 2; ++i) {
    const Json& e = j[static_cast<std::size_t>(i)];
    if (!e.is_number() || !std::isfinite(e.get<double>()) || std::abs(e.get<double>()) > 1e6) return false;
    (*out)[i] = e.get<float>();
  }
  return true;
}

// The position is in window pixels. A down, its moves and its up share one pointer id and so read
// as a single finger, which means that whoever feeds a down must also see to the up.
void Finger(engine::InputEvent::Type type, glm::vec2 window) {
  engine::Input::Feed(engine::InputEvent::Pointer(type, kAutomationFinger, window));
}

Json Vec(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }

// The same contract as ReadVec2 with a wider bound. 1e9 is far inside the float range, so the
// narrowing below cannot produce infinity.
bool ReadVec3(const Json& j, glm::vec3* out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    const Json& e = j[static_cast<std::size_t>(i)];
    if (!e.is_number() || !std::isfinite(e.get<double>()) || std::abs(e.get<double>()) > 1e9) return false;
    (*out)[i] = e.get<float>();
  }
  return true;
}

// The fields a reference reply carries for the object behind it.
void AddUiFacts(const engine::GameObject* g, Json& out);

// Whatever the reference points at, the reply describes the game object that owns it: the object
// itself, or the owner of a component or a transform. A null pointer fails all three casts and
// comes out as JSON null, as does an object of another kind.
Json RefJson(const engine::Object* o) {
  const engine::GameObject* g = dynamic_cast<const engine::GameObject*>(o);
  if (!g)
    if (auto* c = dynamic_cast<const engine::Component*>(o)) g = c->gameObject();
  if (!g)
    if (auto* t = dynamic_cast<const engine::Transform*>(o)) g = t->gameObject();
  if (!g) return nullptr;
  Json j = {{"path", g->path()}, {"active", g->activeSelf()}, {"activeInHierarchy", g->activeInHierarchy()}};
  AddUiFacts(g, j);
  return j;
}

Json Finite(double d) { return std::isfinite(d) ? Json(d) : Json(nullptr); }

// A field's value, or nullopt with `type` set for a field of a type that cannot be shown.
std::optional<Json> FieldJson(const engine::FieldPtr& f, std::string* type) {
  using namespace engine;
  // The branch is chosen at compile time from the type the variant holds. The special cases have
  // to come before the last branch, which simply dereferences the pointer and hands the value to
  // JSON.
  return std::visit(
      [&](auto&& p) -> std::optional<Json> {
        using T = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<T, OpaqueField>) {
          *type = std::string(p.typeName);
          return std::nullopt;
        } else if constexpr (std::is_same_v<T, EnumField>) {
          return Json(p.Get());
        } else if constexpr (std::is_same_v<T, RefBase*>) {
          // References are shown through RefJson as a path with a few facts, not as the fields of
          // the object behind them, so the reply stays small.
          return RefJson(p->GetObject());
        } else if constexpr (std::is_same_v<T, RefList*>) {
          Json a = Json::array();
          for (std::size_t i = 0; i < p->Size(); ++i) a.push_back(RefJson(p->At(i).GetObject()));
          return a;
        } else if constexpr (std::is_same_v<T, glm::vec2*>) {
          return Json::array({Finite(p->x), Finite(p->y)});
        } else if constexpr (std::is_same_v<T, glm::vec3*>) {
          return Json::array({Finite(p->x), Finite(p->y), Finite(p->z)});
        } else if constexpr (std::is_same_v<T, glm::vec4*> || std::is_same_v<T, glm::quat*>) {
          return Json::array({Finite(p->x), Finite(p->y), Finite(p->z), Finite(p->w)});
        } else if constexpr (std::is_same_v<T, float*> || std::is_same_v<T, double*>) {
          return Finite(*p);
        } else if constexpr (std::is_same_v<T, std::vector<float>*> || std::is_same_v<T, std::vector<double>*>) {
          Json a = Json::array();
          for (double d : *p) a.push_back(Finite(d));
          return a;
        } else if constexpr (std::is_same_v<T, std::vector<bool>*>) {
          // The elements of a vector<bool> are proxies rather than real bools, so each is copied
          // into a bool before it goes into the array.
          Json a = Json::array();
          for (bool b : *p) a.push_back(b);
          return a;
        } else {
          // What is left converts directly, such as bool, the integer types and std::string.
          return Json(*p);
        }
      },
      f);
}

// A whole number of a request within [lo, hi], read without wrapping (an unsigned JSON number
// past the range of long long is out of range too).
std::optional<long long> WholeArg(const Json& v, long long lo, long long hi) {
  // Only numbers written as integers count: 5 is accepted, while 5.0 is parsed as a floating-point
  // number and refused. The bounds lo and hi are both allowed values.
  if (!v.is_number_integer()) return std::nullopt;
  if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
  const long long x = v.get<long long>();
  if (x < lo || x > hi) return std::nullopt;
  return x;
}

// A number that stays finite as a float: anything past the float range would turn a field or a
// transform into infinity.
bool FitsFloat(const Json& v) {
  // 1e39, for example, is finite as a double yet above the largest float of about 3.4e38, so
  // testing for finiteness alone would let it through.
  return v.is_number() && std::isfinite(v.get<double>()) &&
         std::fabs(v.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}

// Writes a JSON value into a plain field; returns an error text or "".
std::string SetField(const engine::FieldPtr& f, const Json& v) {
  using namespace engine;
  // Takes any finite number, with or without a fraction part. The int and enum branches build on
  // it and so accept 3.0 as 3, whereas the 64-bit branches ask for a JSON integer.
  auto num = [&](double& out) {
    if (!v.is_number() || !std::isfinite(v.get<double>())) return false;
    out = v.get<double>();
    return true;
  };
  // All components are checked before the first is written, so a refused array leaves the field as
  // it was. `dst` points at x, and the remaining components follow it in memory.
  auto vecN = [&](float* dst, int n) {
    if (!v.is_array() || static_cast<int>(v.size()) != n) return false;
    for (int i = 0; i < n; ++i) {
      if (!FitsFloat(v[static_cast<std::size_t>(i)])) return false;
    }
    for (int i = 0; i < n; ++i) dst[i] = v[static_cast<std::size_t>(i)].get<float>();
    return true;
  };
  double d = 0;
  if (auto* b = std::get_if<bool*>(&f)) {
    if (!v.is_boolean()) return "expected true or false";
    **b = v.get<bool>();
  } else if (auto* i = std::get_if<int*>(&f)) {
    // The range is tested before the cast because converting a double that does not fit an int is
    // undefined behaviour.
    if (!num(d) || d != std::floor(d) || std::abs(d) > 2147483647.0) return "expected a whole number";
    **i = static_cast<int>(d);
  } else if (auto* i64 = std::get_if<int64_t*>(&f)) {
    // Read as an integer and not through `num`: a double holds whole numbers exactly only up to
    // 2^53, so large ids would come out changed.
    if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX)))
      return "expected a whole number";
    **i64 = v.get<int64_t>();
  } else if (auto* u32 = std::get_if<uint32_t*>(&f)) {
    // An unsigned number past the range of long long turns negative when read this way, and the
    // test for values below 0 refuses it.
    if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 4294967295LL)
      return "expected a whole number from 0 to 4294967295";
    **u32 = static_cast<uint32_t>(v.get<long long>());
  } else if (auto* u64 = std::get_if<uint64_t*>(&f)) {
    if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<long long>() >= 0))
      return "expected a whole number from 0";
    **u64 = v.get<uint64_t>();
  } else if (auto* fl = std::get_if<float*>(&f)) {
    if (!num(d)) return "expected a number";
    if (!FitsFloat(v)) return "expected a number within the 32-bit float range";
    **fl = static_cast<float>(d);
  } else if (auto* db = std::get_if<double*>(&f)) {
    if (!num(d)) return "expected a number";
    **db = d;
  } else if (auto* s = std::get_if<std::string*>(&f)) {
    if (!v.is_string()) return "expected text";
    **s = v.get<std::string>();
  } else if (auto* e = std::get_if<EnumField>(&f)) {
    // 9.0e15 lies just under 2^53 (about 9.007e15), so every whole number that passes is exact as
    // a double and the cast keeps it.
    if (!num(d) || d != std::floor(d) || std::fabs(d) > 9.0e15) return "expected a whole number (enum value)";
    e->Set(static_cast<long long>(d));
  } else if (auto* v2 = std::get_if<glm::vec2*>(&f)) {
    if (!vecN(&(**v2).x, 2)) return "expected [x, y]";
  } else if (auto* v3 = std::get_if<glm::vec3*>(&f)) {
    if (!vecN(&(**v3).x, 3)) return "expected [x, y, z]";
  } else if (auto* v4 = std::get_if<glm::vec4*>(&f)) {
    if (!vecN(&(**v4).x, 4)) return "expected [x, y, z, w]";
  } else {
    // Reached by types that FieldJson may be able to show but that have no branch here: references
    // and their lists, quaternions, lists of numbers, and opaque fields.
    return "this field cannot be set";
  }
  return "";
}

// Picks one field by name out of a component's Fields visit. Afterwards there are three outcomes:
// not found, found with a value, and found with only a type name because the value cannot be
// shown. The name is held as a view, so the string behind it must live until the visit is over.
class ToJsonVisitor final : public engine::FieldVisitor {
 public:
  explicit ToJsonVisitor(std::string_view want) : want_(want) {}
  void Visit(std::string_view name, const engine::FieldPtr& f) override {
    // The first field of that name wins, and later ones of the same name are passed over.
    if (!found && name == want_) {
      found = true;
      value = FieldJson(f, &unshownType);
    }
  }
  bool found = false;
  std::optional<Json> value;
  std::string unshownType;  // set when the field exists but cannot be shown

 private:
  std::string_view want_;
};

// Finds the field and checks the value against a copy; the write itself (`Apply`) happens after
// the visit, because a control's change handlers may reach back into the component.
class SetVisitor final : public engine::FieldVisitor {
 public:
  // The name and the value are borrowed, not copied, so both must outlive the visit. The deferred
  // write holds its own copies and needs neither.
  SetVisitor(engine::Component* c, std::string_view want, const Json& v) : c_(c), want_(want), v_(v) {}
  void Visit(std::string_view name, const engine::FieldPtr& f) override {
    if (found || name != want_) return;
    found = true;
    std::visit(
        [&](auto&& p) {
          using T = std::decay_t<decltype(p)>;
          if constexpr (std::is_pointer_v<T> && !std::is_same_v<T, engine::RefBase*> &&
                        !std::is_same_v<T, engine::RefList*>) {
            using V = std::remove_pointer_t<T>;
            // SetField works on a copy that starts as the current value, so a value of the wrong
            // type or range leaves the component untouched.
            V copy = *p;
            error = SetField(engine::FieldPtr(&copy), v_);
            // The component gets the first chance to take the value as if a player had entered it;
            // if SetFieldAsInput returns false, the value is stored directly. The closure keeps a
            // raw pointer into the component, so Apply has to run while the component still
            // exists.
            if (error.empty())
              apply_ = [c = c_, name = std::string(name), p, copy]() mutable {
                if (!c->SetFieldAsInput(name, engine::FieldPtr(&copy))) *p = copy;
              };
          } else {
            // Fields that are not plain pointers, and references, come here. An enum is written at
            // once during the visit, leaving nothing for Apply; references, reference lists and
            // opaque fields get the refusal text from SetField.
            error = SetField(f, v_);
          }
        },
        f);
  }
  void Apply() {
    // Does nothing when the field was not found, when its value was refused, or when the visit
    // already wrote it.
    if (apply_) apply_();
  }
  bool found = false;
  std::string error;

 private:
  engine::Component* c_;
  std::string_view want_;
  const Json& v_;
  std::function<void()> apply_;
};

// A field's value; nullopt with `error` set when there is no such field or it cannot be shown.
std::optional<Json> ReadField(engine::Component* c, const std::string& field, std::string* error = nullptr) {
  // Answered from the component itself before any visit, so "enabled" can be read even where
  // Fields does not list it. GetOrSet treats the name the same way when writing.
  if (field == "enabled") return c->enabled();
  ToJsonVisitor v(field);
  c->Fields(v);
  // The two failures are told apart for the caller's message. Callers that merely add optional
  // facts pass no `error` and just skip the missing value.
  if (error) {
    if (!v.found)
      *error = std::string(c->TypeName()) + " has no field '" + field + "'";
    else if (!v.value)
      *error = std::string(c->TypeName()) + "." + field + " is of type " + v.unshownType + ", which cannot be shown";
  }
  return v.value;
}

// With several Text or Button components on one object, the first that yields a value is reported.
// Fields that cannot be read are left out without an error, since these facts are extras to the
// reply.
void AddUiFacts(const engine::GameObject* g, Json& out) {
  for (auto& c : g->components()) {
    const std::string type = c->TypeName();
    if (type == "Text" && !out.contains("text"))
      if (auto t = ReadField(c.get(), "text")) out["text"] = *t;
    if (type == "Button" && !out.contains("interactable"))
      if (auto t = ReadField(c.get(), "interactable")) out["interactable"] = *t;
  }
}

// UI elements on screen also say where, so a script can aim: `screen` is the centre of the
// visible part and `size` its extent (screen canvases), in reference-canvas pixels.
void AddScreenFacts(engine::UiSystem* ui, engine::GameObject* g, Json& out) {
  // The keys are added independently: an element may have a screen point but no rectangle, and
  // then "size" is missing. A client has to treat both as optional.
  if (!ui || !g->GetComponent<engine::RectTransform>()) return;
  if (auto p = ui->ScreenPointOf(g)) out["screen"] = Point(ToCanvas(*p));
  if (auto rect = ui->ScreenRectOf(g)) out["size"] = Point(ToCanvas(rect->size()));
}

// A waypoint arrow says where the player sees it: the pin over its target while that is in view,
// else the arrow at the screen's edge and the way it points (degrees clockwise from up).
void AddWaypointFacts(engine::GameObject* g, Json& out) {
  auto* w = g->GetComponent<engine::WaypointArrow>();
  engine::Camera* cam = engine::Camera::main();
  // No "waypoint" key is added unless the arrow and its target are both live and there is a main
  // camera to project with.
  if (!w || !w->enabled() || !g->activeInHierarchy() || !cam || !w->target || !w->target->activeInHierarchy()) return;
  const glm::vec2 screen(std::max(1, engine::Screen::width), std::max(1, engine::Screen::height));
  // The arrow's margin and size are given for a screen 1080 pixels high. In a window 720 high the
  // factor is 2/3, so a margin of 60 and a size of 90 give an inset of 40 + 30 = 70 window pixels;
  // half the size is added because the placement is about the arrow's centre.
  const float px = screen.y / 1080.f;
  const engine::WaypointPlacement place =
      engine::PlaceWaypoint(*cam, w->target->transform()->position() + w->offset, screen,
                            w->edgeMargin * px + w->size * px * 0.5f, engine::ScreenSafeInsets());
  out["waypoint"] = {{"screen", Point(ToCanvas(place.position))},
                     {"onScreen", place.onScreen},
                     {"angle", std::round(glm::degrees(place.angle) * 10.f) / 10.f}};
}

// The full description used by `find`. The screen and waypoint facts are worked out for the moment
// of the request, so a script that lets frames pass should ask again before aiming.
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

Json Error(const Json& id, const std::string& msg) { return {{"id", id}, {"error", msg}}; }

// The object a path from `find` names. A path without '/' is a root's own name before it is any
// object's name, and active objects come before inactive ones: a live box lying at the root is not
// mistaken for the template of its name kept out of sight under another root.
engine::GameObject* ObjectAt(const engine::Scene& scene, std::string_view path) {
  // The tries run in this order: an active root, an active object anywhere, any root, any object
  // at all. A path with a slash skips the root tries. Roots already waiting to be destroyed are
  // passed over, and null means that nothing matched.
  for (const bool active : {true, false}) {
    if (path.find('/') == std::string_view::npos)
      for (engine::GameObject* r : scene.roots())
        if (r->name == path && !r->IsDestroyPending() && (!active || r->activeInHierarchy())) return r;
    if (engine::GameObject* g = scene.Find(path, !active)) return g;
  }
  return nullptr;
}

}  // namespace

AutomationServer::AutomationServer(engine::Scene& scene, AutomationHooks hooks)
    : scene_(scene), hooks_(std::move(hooks)) {}

// The TCP reader thread works on this object's members, so it has to be joined before they are
// destroyed.
AutomationServer::~AutomationServer() { Stop(); }

// On false `error` holds the reason, so it must not be null. No reader thread is running after a
// failure.
bool AutomationServer::Start(const std::string& transport, std::string* error) {
  if (transport == "stdio") {
    stdio_ = true;
    // This reader is given a share of the inbox instead of the server, because Stop detaches it
    // and it may still be blocked in a read after the server is gone.
    reader_ = std::thread(ReaderStdio, inbox_);
    return true;
  }
  if (transport.rfind("tcp:", 0) != 0) {
    *error = "automation: expected stdio or tcp:PORT";
    return false;
  }
  // Port 0 asks the system for any free port, and the number it chose is read back below. Text
  // that is not a number also gives 0 here.
  const int port = std::atoi(transport.c_str() + 4);
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listenFd_ < 0) {
    *error = "automation: cannot create a socket";
    return false;
  }
  // Lets a restarted game bind the same port while connections of the previous run are still
  // timing out in the system.
  int yes = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // never reachable from another machine
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 1) != 0) {
    *error = "automation: cannot listen on 127.0.0.1:" + std::to_string(port);
    ::close(listenFd_);
    listenFd_ = -1;
    return false;
  }
  // Replaces the requested address with the bound one, so port_ and the log line show the real
  // port even when 0 was asked for.
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  engine::Log::Info("automation: listening on 127.0.0.1:" + std::to_string(port_));
  // Started last, because the thread polls listenFd_ from its first moment.
  reader_ = std::thread([this] { ReaderTcp(); });
  return true;
}

void AutomationServer::Stop() {
  // Set before the descriptors are shut down, so a reader woken by the shutdown sees the flag and
  // leaves its loop instead of waiting for another client.
  inbox_->stopping = true;
  if (listenFd_ >= 0) {
    ::shutdown(listenFd_, SHUT_RDWR);
    ::close(listenFd_);
    listenFd_ = -1;
  }
  // The exchange hands the descriptor to exactly one side. The reader closes its client in the
  // same way, so whichever comes second finds -1 and does not close a number the system may have
  // given out again.
  if (int fd = clientFd_.exchange(-1); fd >= 0) {
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
  }
  // Not joinable when Start failed or Stop has run before, so the call from the destructor after
  // an explicit Stop passes through here without effect.
  if (reader_.joinable()) {
    if (stdio_)
      reader_.detach();  // a blocking read of standard input cannot be interrupted
    else
      reader_.join();
  }
  // Wakes a Pump that is waiting for lines; its wait condition looks at `stopping`.
  inbox_->cv.notify_all();
}

void AutomationServer::Inbox::Push(std::string line) {
  {
    std::lock_guard lock(mutex);
    lines.push_back(std::move(line));
  }
  // Notified after the lock is released, so the woken thread does not run straight into a mutex
  // that is still held.
  cv.notify_all();
}

void AutomationServer::ReaderStdio(std::shared_ptr<Inbox> inbox) {
  // Lines are cut by length at each '\n', so a NUL byte stays inside its own line. Lines longer
  // than the limit are refused whole, without holding more than the limit in memory.
  std::string line;
  // Once set, the rest of the line is skipped up to its newline, however many chunks that takes.
  bool tooLong = false;
  char chunk[1 << 16];
  while (!inbox->stopping) {
    // A read returns whatever is there: part of a line, or several lines at once. `line` therefore
    // carries the unfinished part from one chunk to the next.
    const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    const char* p = chunk;
    const char* const end = chunk + got;
    while (p < end) {
      const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      const std::size_t n = static_cast<std::size_t>((nl ? nl : end) - p);
      // The size is checked before appending, so a line of exactly kMaxLine bytes is kept and one
      // byte more turns it into a refused one.
      if (!tooLong && line.size() + n <= kMaxLine)
        line.append(p, n);
      else
        tooLong = true;
      if (!nl) break;
      // A marker takes the place of a refused line. HandleLine recognises it and answers with an
      // error, so the client still gets one reply for the line it sent.
      inbox->Push(tooLong ? std::string("\x01too-long") : line);
      line.clear();
      tooLong = false;
      p = nl + 1;
    }
  }
  // A last line without a newline still counts when the input ends, so a request piped in without
  // a line break is answered.
  if (!line.empty() && !tooLong) inbox->Push(line);
  // Set after the last push. Pump first works off the lines still queued and then returns 0
  // instead of waiting for more.
  inbox->closed = true;
  inbox->cv.notify_all();
}

// Serves one client at a time and goes back to accepting when it leaves. `closed` stays unset
// here, so a client that disconnects does not end the session and another can follow.
void AutomationServer::ReaderTcp() {
  while (!inbox_->stopping) {
    pollfd pfd{listenFd_, POLLIN, 0};
    // The timeout of 200 ms bounds how long the loop can go without looking at `stopping`.
    if (::poll(&pfd, 1, 200) <= 0) continue;
    const int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    // Published so that Send can write to this client and Stop can cut off a recv that is blocking
    // on it.
    clientFd_ = fd;
    std::string buf;
    char chunk[4096];
    bool tooLong = false;
    while (!inbox_->stopping) {
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      // Covers an orderly close, an error and the shutdown made by Stop. A line left without its
      // newline is dropped with `buf`.
      if (n <= 0) break;
      for (ssize_t i = 0; i < n; ++i) {
        if (chunk[i] == '\n') {
          inbox_->Push(tooLong ? std::string("\x01too-long") : buf);
          buf.clear();
          tooLong = false;
        } else if (buf.size() < kMaxLine) {
          buf.push_back(chunk[i]);
        } else {
          tooLong = true;
        }
      }
    }
    if (int old = clientFd_.exchange(-1); old >= 0) ::close(old);
  }
}

// A replySink, when set, takes the reply in place of the transport. With TCP and no client
// connected the reply is dropped.
void AutomationServer::Send(const Json& reply) {
  if (replySink) {
    replySink(reply);
    return;
  }
  // Indent -1 keeps the reply on one line, with line breaks in strings escaped, so the closing
  // newline marks its end. Bytes that are not valid UTF-8 are replaced, because by default dump
  // throws on them.
  const std::string text = reply.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
  std::lock_guard lock(sendMutex_);
  if (stdio_) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  } else if (int fd = clientFd_.load(); fd >= 0) {
    std::size_t off = 0;
    while (off < text.size()) {
      // MSG_NOSIGNAL turns a write to a client that has gone into an error return instead of a
      // SIGPIPE, which would end the process. send may take only part of the text, hence the loop.
      const ssize_t n = ::send(fd, text.data() + off, text.size() - off, MSG_NOSIGNAL);
      if (n <= 0) break;
      off += static_cast<std::size_t>(n);
    }
  }
}

// Works through queued requests and returns how many frames may run before the next call: 0 when
// nothing is pending, 1 for a task or a step of game time, else the frames left, capped at 2^20. A
// step of 3,000,000 frames is handed out as 1,048,576 twice and then 902,848, provided FrameDone
// is called after every frame.
int AutomationServer::Pump(bool block) {
  for (;;) {
    // A step of game time ends at a frame nobody can count beforehand: one frame at a time.
    if (stepPending_) return stepUntilTime_ >= 0 ? 1 : static_cast<int>(std::min<long long>(stepFramesLeft_, 1 << 20));
    if (task_) return 1;
    std::string line;
    {
      Inbox& in = *inbox_;
      std::unique_lock lock(in.mutex);
      if (in.lines.empty()) {
        // Without `block` an empty queue returns at once. With it, Pump gives up waiting when the
        // input has ended or a quit was requested.
        if (!block || in.closed || quit_) return 0;
        // Not for ever: a signal to end the game is looked at between waits.
        in.cv.wait_for(lock, std::chrono::milliseconds(100),
                       [&] { return !in.lines.empty() || in.closed || in.stopping; });
        if (in.lines.empty()) return 0;
      }
      line = std::move(in.lines.front());
      in.lines.pop_front();
    }
    // Handled after the inbox lock is released, so the reader can go on queueing while a slow
    // request such as a scene load runs.
    if (auto reply = HandleLine(line)) Send(*reply);
    if (quit_) return 0;
    // A non-blocking call drains what is queued and then returns. If the request just handled
    // started a step or a task, the loop goes round once more so that the top can return its frame
    // count.
    if (!block && !stepPending_ && !task_) {
      std::lock_guard lock(inbox_->mutex);
      if (inbox_->lines.empty()) return 0;
    }
  }
}

// Must be called once after each frame, since both the step counter and the tasks count their
// frames by these calls. A task and a step cannot be pending together, because Pump reads no new
// line while either is.
void AutomationServer::FrameDone() {
  if (task_) {
    // The task is called after every frame until it returns a reply, which may be an error as well
    // as a success.
    if (auto reply = task_()) {
      task_ = nullptr;
      Send(*reply);
    }
    return;
  }
  if (!stepPending_) return;
  // A step counted in frames has a negative stepUntilTime_ and ends by the counter alone. A step
  // of game time ends at the first frame that reaches the time, with the counter as its upper
  // limit.
  if (--stepFramesLeft_ <= 0 || (stepUntilTime_ >= 0 && engine::Time::time >= stepUntilTime_)) {
    stepPending_ = false;
    stepUntilTime_ = -1.0;
    Send({{"id", stepId_}, {"ok", true}, {"frame", engine::Time::frameCount}, {"time", engine::Time::time}});
  }
}

// A value of the wrong type is treated as absent, so "target": 5 gets the same message as no
// target at all.
std::optional<std::string> AutomationServer::Request::Str(const char* key) const {
  if (body.contains(key) && body[key].is_string()) return body[key].get<std::string>();
  return std::nullopt;
}

// The keys of `extra` are copied last and would replace "id" or "ok" if they carried those names.
Json AutomationServer::Request::Ok(Json extra) const {
  Json r = {{"id", id}, {"ok", true}};
  for (auto it = extra.begin(); it != extra.end(); ++it) r[it.key()] = it.value();
  return r;
}

Json AutomationServer::Request::Fail(const std::string& message) const { return Error(id, message); }

// Returns the reply, or nothing when the handler has left a step or a task that will answer later.
// Errors found before the request is parsed carry a null id, because the client's id is not known
// yet.
std::optional<Json> AutomationServer::HandleLine(const std::string& line) {
  using Handler = Reply (AutomationServer::*)(const Request&);
  static const std::pair<std::string_view, Handler> kVerbs[] = {
      {"step", &AutomationServer::Step},
      {"state", &AutomationServer::State},
      {"load_scene", &AutomationServer::LoadScene},
      {"find", &AutomationServer::Find},
      {"get", &AutomationServer::Get},
      {"set", &AutomationServer::Set},
      {"press", &AutomationServer::Press},
      {"tap_world", &AutomationServer::TapWorld},
      {"look_at", &AutomationServer::LookAt},
      {"axis", &AutomationServer::Axis},
      {"pref_get", &AutomationServer::PrefGet},
      {"pref_set", &AutomationServer::PrefSet},
      {"log", &AutomationServer::LogLines},
      {"screenshot", &AutomationServer::Screenshot},
      {"quit", &AutomationServer::Quit},
      {"drag", &AutomationServer::Drag},
      {"hold", &AutomationServer::Hold},
      {"type", &AutomationServer::Type},
      {"walk_to", &AutomationServer::WalkTo},
      {"memory", &AutomationServer::Memory},
      {"path", &AutomationServer::Path},
  };
  // A client waits for a reply to every line it sends, an empty one included.
  if (line.find_first_not_of(" \t\r") == std::string::npos) return Error(nullptr, "empty request line");
  if (line.size() > kMaxLine || line == "\x01too-long") return Error(nullptr, "request line longer than 1 MiB");
  // Replies copy the id, and copying recurses: input nested past the limit is refused unparsed.
  if (engine::DataValue::NestedDeeperThan(line)) return Error(nullptr, "request " + engine::DataValue::TooDeepError());
  Json req;
  try {
    req = Json::parse(line);
  } catch (const std::exception& e) {
    return Error(nullptr, std::string("malformed JSON: ") + e.what());
  }
  if (!req.is_object()) return Error(nullptr, "a request must be a JSON object");
  // The id may be any JSON value. It is sent back unchanged, and a request without one is answered
  // with null.
  const Json id = req.contains("id") ? req["id"] : Json(nullptr);
  if (!req.contains("cmd") || !req["cmd"].is_string()) return Error(id, "missing \"cmd\"");
  const std::string cmd = req["cmd"].get<std::string>();
  // An exception from a handler, such as a JSON type error, becomes an error reply, so one bad
  // request does not end the game.
  try {
    for (const auto& [name, handler] : kVerbs)
      if (name == cmd) return (this->*handler)(Request{req, id});
    return Error(id, "unknown cmd '" + cmd + "'");
  } catch (const std::exception& e) {
    return Error(id, std::string("request failed: ") + e.what());
  }
}

// Of the three ways to give a length, "gameSeconds" is looked at first, then "frames", then
// "seconds"; with none of them one frame runs.
AutomationServer::Reply AutomationServer::Step(const Request& r) {
  const Json& req = r.body;
  long long frames = 1;
  double until = -1.0;
  if (req.contains("gameSeconds")) {
    if (!req["gameSeconds"].is_number() || req["gameSeconds"].get<double>() < 0 ||
        req["gameSeconds"].get<double>() > 100000)
      return r.Fail("gameSeconds must be a number from 0 to 100000");
    const double seconds = req["gameSeconds"].get<double>();
    if (seconds <= 0) return r.Ok({{"frame", engine::Time::frameCount}, {"time", engine::Time::time}});
    // The slack of 1e-9 lets a sum of frame times that lands a hair short still count as arrived.
    // For 2 game seconds asked at time 10 the step ends at 11.999999999 or later, and after 2001
    // frames at the latest.
    until = engine::Time::time + seconds - 1e-9;
    // However short the frames, the step ends: a frame takes at least a millisecond of game time.
    frames = static_cast<long long>(std::ceil(seconds * 1000.0)) + 1;
  } else if (req.contains("frames")) {
    if (!req["frames"].is_number_integer() || req["frames"].get<long long>() < 0 ||
        req["frames"].get<long long>() > 10'000'000)
      return r.Fail("frames must be a whole number from 0 to 10000000");
    frames = req["frames"].get<long long>();
  } else if (req.contains("seconds")) {
    if (!req["seconds"].is_number() || req["seconds"].get<double>() < 0 || req["seconds"].get<double>() > 100000)
      return r.Fail("seconds must be a number from 0 to 100000");
    // Plain seconds become frames at 60 a second, rounded up: 0.51 gives 30.6 and so 31 frames.
    // The small subtraction keeps a product that rounding left just above a whole number from
    // costing an extra frame.
    frames = static_cast<long long>(std::ceil(req["seconds"].get<double>() * 60.0 - 1e-9));
  }
  // A step of no frames has to be answered here, since a pending step is answered by FrameDone
  // only after at least one frame has run.
  if (frames == 0) return r.Ok({{"frame", engine::Time::frameCount}, {"time", engine::Time::time}});
  stepId_ = r.id;
  stepFramesLeft_ = frames;
  stepUntilTime_ = until;
  stepPending_ = true;
  return std::nullopt;  // answered when the frames have run
}

AutomationServer::Reply AutomationServer::State(const Request& r) {
  Json reply =
      r.Ok({{"scene", scene_.activeSceneIndex()}, {"frame", engine::Time::frameCount}, {"time", engine::Time::time}});
  // Without a hook for it, "game" is an empty object, so the key is present in either case.
  reply["game"] = hooks_.gameState ? hooks_.gameState() : Json::object();
  // Where the banner advertisements are, so a script can check that nothing it presses is under one.
  Json banners = Json::array();
  if (auto* net = scene_.FindSystem<engine::ads::AdNetwork>())
    for (const engine::ads::BannerView* b : net->BannersOnScreen()) {
      // The corners turn into x, y, width and height in canvas pixels. In a 960x540 window,
      // corners (240, 0) and (720, 45) are reported as [480, 0, 960, 90].
      const auto [mn, mx] = b->ScreenRect();
      const Json at = Point(ToCanvas(mn)), size = Point(ToCanvas(mx - mn));
      banners.push_back({{"rect", Json::array({at[0], at[1], size[0], size[1]})}});
    }
  reply["banners"] = std::move(banners);
  return reply;
}

// What the game's process holds in memory now and at most so far, from the kernel's own count.
AutomationServer::Reply AutomationServer::Memory(const Request& r) {
  // -1 marks a figure that was not found, and both are needed for a reply. Where the file cannot
  // be opened, both stay -1 and the request fails.
  long long rss = -1, peak = -1;
  if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
      // The kernel writes the name, blanks, the number and its unit in kB; atoll skips the blanks
      // and stops at the unit.
      if (std::strncmp(line, "VmRSS:", 6) == 0) rss = std::atoll(line + 6);
      if (std::strncmp(line, "VmHWM:", 6) == 0) peak = std::atoll(line + 6);
    }
    std::fclose(f);
  }
  if (rss < 0 || peak < 0) return r.Fail("the process's memory cannot be read here");
  return r.Ok({{"rssKb", rss}, {"peakRssKb", peak}});
}

AutomationServer::Reply AutomationServer::LoadScene(const Request& r) {
  const Json& req = r.body;
  if (!req.contains("index") || !req["index"].is_number_integer()) return r.Fail("load_scene needs \"index\"");
  const auto wanted = WholeArg(req["index"], 0, INT_MAX);
  if (!wanted) return r.Fail("index must be a whole number from 0 to " + std::to_string(INT_MAX));
  const int index = static_cast<int>(*wanted);
  // Remembers the end of the log before loading, so that a failure is explained by an error this
  // load wrote and not by an older one.
  const uint64_t before = engine::Log::lastSeq();
  scene_.LoadSceneNow(index);
  // The outcome is judged by the scene that is active afterwards. If the log has no error to
  // quote, a general message is used.
  if (scene_.activeSceneIndex() != index) {
    for (auto& l : engine::Log::Since(before))
      if (l.level == engine::LogLevel::Error) return r.Fail(l.text);
    return r.Fail("scene " + std::to_string(index) + " did not load");
  }
  return r.Ok({{"scene", index}});
}

// One selector is used, with "path" before "name" before "component". A path gives at most one
// object and the other two give all matches. Finding nothing is a success with an empty list.
AutomationServer::Reply AutomationServer::Find(const Request& r) {
  Json objects = Json::array();
  engine::UiSystem* ui = scene_.GetSystem<engine::UiSystem>();
  // Binds `ui` and hides the function of the same name, which is why the call inside needs the
  // app:: prefix.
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

// Handles reading and writing together, so that both find the component by the same rules and
// report the same errors.
AutomationServer::Reply AutomationServer::GetOrSet(const Request& r, bool set) {
  const std::string cmd = set ? "set" : "get";
  auto comp = r.Str("component");
  auto field = r.Str("field");
  if (!comp || !field) return r.Fail(cmd + " needs \"component\" and \"field\"");
  // A Transform is not kept among an object's components, so GetComponentByName is not the way to
  // reach it.
  if (*comp == "Transform") return TransformField(r, set);
  engine::Component* c = nullptr;
  if (auto path = r.Str("object")) {
    engine::GameObject* g = ObjectAt(scene_, *path);
    if (!g) return r.Fail("no object at '" + *path + "'");
    c = g->GetComponentByName(*comp);
    if (!c) return r.Fail("'" + *path + "' has no " + *comp);
  } else {
    // Without "object" the first carrier that ForEachObject visits is used. Where several objects
    // have the component, a script should name the one it means.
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
  // The order matters: the visit finds the field and checks the value, both kinds of failure are
  // reported, and only then does Apply make the deferred write.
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
  // Relies on GetOrSet having checked that "field" is present; called without it, this would
  // dereference an empty optional.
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
  // One row a field, with its reader and writer as plain function pointers. A new row is enough to
  // support another field, but the names in the closing error message are a separate list to keep
  // in step.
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

AutomationServer::Reply AutomationServer::Press(const Request& r) {
  auto target = r.Str("target");
  // "object" is accepted as a second name for the target, as it is in TapWorld.
  if (!target) target = r.Str("object");
  if (!target) return r.Fail("press needs \"target\"");
  if (!hooks_.press) return r.Fail("press is not available in this build");
  const std::string err = hooks_.press(*target);
  // The hooks that carry out an action report by text: an empty string means success, and anything
  // else goes to the client as the error.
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
  // The whole request body goes to the hook, so checking its arguments is the hook's task and not
  // done here.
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
  // The reply does not wait for these frames to run. A script sets the axis and then asks for a
  // step to see its effect.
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

AutomationServer::Reply AutomationServer::PrefGet(const Request& r) {
  auto key = r.Str("key");
  if (!key) return r.Fail("pref_get needs \"key\"");
  if (!hooks_.prefGet) return r.Fail("no save store");
  auto [kind, value] = hooks_.prefGet(*key);
  return r.Ok({{"kind", kind}, {"value", value}});
}

AutomationServer::Reply AutomationServer::PrefSet(const Request& r) {
  auto key = r.Str("key");
  auto kind = r.Str("kind");
  if (!key || !kind || !r.body.contains("value")) return r.Fail("pref_set needs \"key\", \"kind\" and \"value\"");
  if (!hooks_.prefSet) return r.Fail("no save store");
  const std::string err = hooks_.prefSet(*key, *kind, r.body["value"]);
  return err.empty() ? r.Ok() : r.Fail(err);
}

AutomationServer::Reply AutomationServer::LogLines(const Request& r) {
  const Json& req = r.body;
  uint64_t since = 0;
  if (req.contains("since")) {
    if (!req["since"].is_number_unsigned() && !req["since"].is_number_integer())
      return r.Fail("since must be a number");
    // A negative number is taken as 0. Cast directly it would wrap to a huge sequence number, past
    // every line in the log.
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
  // A client can pass "last" as its next "since" to read on from here.
  return r.Ok({{"lines", lines}, {"last", engine::Log::lastSeq()}});
}

AutomationServer::Reply AutomationServer::Screenshot(const Request& r) {
  auto file = r.Str("file");
  if (!file) return r.Fail("screenshot needs \"file\"");
  if (!hooks_.screenshot) return r.Fail("screenshots need a window (not --headless)");
  const std::string err = hooks_.screenshot(*file);
  return err.empty() ? r.Ok({{"file", *file}}) : r.Fail(err);
}

AutomationServer::Reply AutomationServer::Quit(const Request& r) {
  // Pump sends this reply before it looks at quit_, so the client still hears that the request was
  // accepted. Lines queued behind it are not handled by that call.
  quit_ = true;
  return r.Ok();
}

// ---- requests that span frames: a real finger, keyboard or stick over several frames ----

void AutomationServer::RunOverFrames(std::function<std::optional<Json>()> afterFrame) { task_ = std::move(afterFrame); }

// Tests whether a press at `point`, in window pixels, would act on the target. Returns "" if so,
// else a reason that names what is in the way.
std::string PressMisses(engine::Scene& scene, engine::GameObject* target, const std::string& name, glm::vec2 point) {
  // Brought up to date with no time passing, ahead of the raycast, so the hit test works with the
  // overlay's present state.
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
  // Being related is not enough: a child with a receiver of its own inside the target passes the
  // test above, yet the press would go to the child. Comparing receivers catches that.
  engine::GameObject* receiver = engine::UiSystem::PressReceiver(hit.object);
  if (receiver != engine::UiSystem::PressReceiver(target))
    return "a press on '" + name + "' lands on '" + (receiver ? receiver : hit.object)->path() + "'";
  return "";
}

// Shared by drag, hold and type. Returns "" and sets `point` in window pixels, or returns a reason
// and leaves `point` alone. The second lookup, which includes inactive objects, serves only to
// word the message.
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

namespace {

// `frames` of a request: a whole number in [lo, hi], or `fallback` when absent.
std::optional<int> FramesArg(const Json& body, int fallback, int lo, int hi) {
  // An absent value gives the fallback without a range check, so callers must pass one that lies
  // within their own limits.
  if (!body.contains("frames")) return fallback;
  const Json& f = body["frames"];
  if (!f.is_number_integer() || f.get<long long>() < lo || f.get<long long>() > hi) return std::nullopt;
  return f.get<int>();
}

}  // namespace

// Press at the start, move in even steps over the frames, release at the end.
AutomationServer::Reply AutomationServer::Drag(const Request& r) {
  const Json& b = r.body;
  glm::vec2 from, to;
  // A target is checked for cover through AimAt, and it wins if "from" is given as well. A bare
  // "from" point is used as it is, so a drag can start where there is no element.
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
    // "by" is a distance; scaling it alone is enough because ToWindow adds no offset.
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
  // `k` counts finished frames. With 10 frames and a hold of 5, calls 1 to 10 move the finger and
  // the tenth reaches `to`, calls 11 to 15 wait, call 16 lifts it and call 17 replies, so a frame
  // has handled the release before the client hears of it. The captures are copies, because the
  // request is gone by then.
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
  // With 30 frames the release is fed after frame 30 and the reply follows after frame 31, when
  // the game has seen the finger go up.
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
  // Both switches are optional and go through the same check, each writing to the variable its
  // entry points at.
  for (auto [key, flag] : {std::pair<const char*, bool*>{"submit", &submit}, {"clear", &clear}}) {
    if (!r.body.contains(key)) continue;
    if (!r.body[key].is_boolean()) return r.Fail(std::string(key) + " must be true or false");
    *flag = r.body[key].get<bool>();
  }
  engine::GameObject* obj = scene_.Find(*target, false);
  engine::InputField* field = obj ? obj->GetComponent<engine::InputField>() : nullptr;
  // A missing object is not reported here, because AimAt below tells an unknown name from an
  // inactive object. Once AimAt succeeds, `field` is known to be set.
  if (obj && !field) return r.Fail("'" + *target + "' is not a text entry");
  glm::vec2 at;
  const std::string err = AimAt(*target, &at);
  if (!err.empty()) return r.Fail(err);
  Finger(engine::InputEvent::Type::PointerDown, at);
  Finger(engine::InputEvent::Type::PointerUp, at);
  engine::UiSystem* ui = scene_.GetSystem<engine::UiSystem>();
  // The field is held by Ref and looked up after each frame, since the press or the typing may
  // cause it to be destroyed.
  RunOverFrames([id = r.id, ui, entry = engine::Ref<engine::InputField>(field), chars = *text, submit, clear,
                 target = *target, k = 0]() mutable -> std::optional<Json> {
    ++k;
    engine::InputField* f = entry.get();
    if (!f) return Error(id, "'" + target + "' went away while typing");
    if (k == 1) {
      // Checked one frame after the press, when the UI has had the chance to move the focus.
      // Typing without it would send the characters somewhere else.
      if (ui->focusedField() != f)
        return Error(id, "'" + target + "' did not take the keyboard (not interactable, or its press lands elsewhere)");
      if (clear) {  // to the end, then back over every character
        auto key = [](engine::Key k) {
          engine::Input::Feed(engine::InputEvent::KeyEvent(true, k));
          engine::Input::Feed(engine::InputEvent::KeyEvent(false, k));
        };
        key(engine::Key::End);
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so there is one
        // backspace a character: an e with an acute accent is two bytes but one key press.
        for (std::size_t i = 0; i < f->text().size(); ++i)
          if ((static_cast<unsigned char>(f->text()[i]) & 0xC0) != 0x80) key(engine::Key::Backspace);
      }
      // One event a character (UTF-8 sequences kept whole), as a keyboard sends them.
      for (std::size_t i = 0; i < chars.size();) {
        // Extends over the continuation bytes that follow: the bytes 61 C3 B1 go out as one event
        // of one byte and one of two.
        std::size_t n = 1;
        while (i + n < chars.size() && (static_cast<unsigned char>(chars[i + n]) & 0xC0) == 0x80) ++n;
        engine::Input::Feed(engine::InputEvent::TextEvent(chars.substr(i, n)));
        i += n;
      }
      return std::nullopt;
    }
    // Enter waits for the second call so that the characters have been through a frame first. The
    // reply then comes on the third call, or on the second when there is no submit.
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
    // The position is read once, at the request. Only the point is passed on, so an object that
    // moves afterwards is not followed.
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
  // The app:: prefix is needed because inside this class WalkTo names the method. A null result
  // means the walk could not begin, with the reason in `err`.
  std::shared_ptr<app::WalkTo> walk = app::WalkTo::Start(scene_, goal, within, *frames, &err);
  if (!walk) return r.Fail(err);
  // The walk is shared rather than uniquely owned because std::function needs its captures to be
  // copyable. It lives as long as the task does.
  RunOverFrames([id = r.id, walk]() -> std::optional<Json> {
    auto outcome = walk->AfterFrame();
    if (!outcome) return std::nullopt;
    Json reply = {{"id", id}, {"ok", true}};
    // The fields of the outcome are copied over the reply, so an "ok" among them would replace the
    // true set above.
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
  // Null when there is no player body to start from, with the reason in `err`; the route is not
  // computed in that case.
  engine::Transform* body = app::PlayerBody(&err);
  if (!body) return r.Fail(err);
  const glm::vec3 from = body->position();
  Json corners = Json::array();
  for (const glm::vec3& c : app::RouteCorners(scene_, from, goal)) corners.push_back(Vec(c));
  return r.Ok({{"from", Vec(from)}, {"corners", corners}});
}

}  // namespace app

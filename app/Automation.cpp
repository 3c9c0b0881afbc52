#include "app/Automation.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace app {
namespace {

constexpr std::size_t kMaxLine = 1 << 20;

Json Vec(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }

// The fields a reference reply carries for the object behind it.
void AddUiFacts(const engine::GameObject* g, Json& out);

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

Json FieldJson(const engine::FieldPtr& f) {
  using namespace engine;
  return std::visit(
      [](auto&& p) -> Json {
        using T = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<T, EnumField>) {
          return p.Get();
        } else if constexpr (std::is_same_v<T, RefBase*>) {
          return RefJson(p->GetObject());
        } else if constexpr (std::is_same_v<T, RefList*>) {
          Json a = Json::array();
          for (std::size_t i = 0; i < p->Size(); ++i) a.push_back(RefJson(p->At(i).GetObject()));
          return a;
        } else if constexpr (std::is_same_v<T, glm::vec2*>) {
          return Json::array({p->x, p->y});
        } else if constexpr (std::is_same_v<T, glm::vec3*>) {
          return Vec(*p);
        } else if constexpr (std::is_same_v<T, glm::vec4*>) {
          return Json::array({p->x, p->y, p->z, p->w});
        } else if constexpr (std::is_same_v<T, glm::quat*>) {
          return Json::array({p->x, p->y, p->z, p->w});
        } else if constexpr (std::is_same_v<T, float*> || std::is_same_v<T, double*>) {
          return std::isfinite(*p) ? Json(*p) : Json(nullptr);
        } else {
          return *p;
        }
      },
      f);
}

// Writes a JSON value into a plain field; returns an error text or "".
std::string SetField(const engine::FieldPtr& f, const Json& v) {
  using namespace engine;
  auto num = [&](double& out) {
    if (!v.is_number()) return false;
    out = v.get<double>();
    return true;
  };
  auto vecN = [&](float* dst, int n) {
    if (!v.is_array() || static_cast<int>(v.size()) != n) return false;
    for (int i = 0; i < n; ++i) {
      if (!v[static_cast<std::size_t>(i)].is_number()) return false;
    }
    for (int i = 0; i < n; ++i) dst[i] = v[static_cast<std::size_t>(i)].get<float>();
    return true;
  };
  double d = 0;
  if (auto* b = std::get_if<bool*>(&f)) {
    if (!v.is_boolean()) return "expected true or false";
    **b = v.get<bool>();
  } else if (auto* i = std::get_if<int*>(&f)) {
    if (!num(d) || d != std::floor(d) || std::abs(d) > 2147483647.0) return "expected a whole number";
    **i = static_cast<int>(d);
  } else if (auto* fl = std::get_if<float*>(&f)) {
    if (!num(d)) return "expected a number";
    **fl = static_cast<float>(d);
  } else if (auto* db = std::get_if<double*>(&f)) {
    if (!num(d)) return "expected a number";
    **db = d;
  } else if (auto* s = std::get_if<std::string*>(&f)) {
    if (!v.is_string()) return "expected text";
    **s = v.get<std::string>();
  } else if (auto* e = std::get_if<EnumField>(&f)) {
    if (!num(d) || d != std::floor(d)) return "expected a whole number (enum value)";
    e->Set(static_cast<long long>(d));
  } else if (auto* v2 = std::get_if<glm::vec2*>(&f)) {
    if (!vecN(&(**v2).x, 2)) return "expected [x, y]";
  } else if (auto* v3 = std::get_if<glm::vec3*>(&f)) {
    if (!vecN(&(**v3).x, 3)) return "expected [x, y, z]";
  } else if (auto* v4 = std::get_if<glm::vec4*>(&f)) {
    if (!vecN(&(**v4).x, 4)) return "expected [x, y, z, w]";
  } else {
    return "this field cannot be set";
  }
  return "";
}

class ToJsonVisitor final : public engine::FieldVisitor {
 public:
  explicit ToJsonVisitor(std::string_view want) : want_(want) {}
  void Visit(std::string_view name, const engine::FieldPtr& f) override {
    if (!found && name == want_) {
      found = true;
      value = FieldJson(f);
    }
  }
  bool found = false;
  Json value;

 private:
  std::string_view want_;
};

class SetVisitor final : public engine::FieldVisitor {
 public:
  SetVisitor(std::string_view want, const Json& v) : want_(want), v_(v) {}
  void Visit(std::string_view name, const engine::FieldPtr& f) override {
    if (!found && name == want_) {
      found = true;
      error = SetField(f, v_);
    }
  }
  bool found = false;
  std::string error;

 private:
  std::string_view want_;
  const Json& v_;
};

std::optional<Json> ReadField(engine::Component* c, const std::string& field) {
  if (field == "enabled") return c->enabled();
  ToJsonVisitor v(field);
  c->Fields(v);
  if (!v.found) return std::nullopt;
  return v.value;
}

void AddUiFacts(const engine::GameObject* g, Json& out) {
  for (auto& c : g->components()) {
    const std::string type = c->TypeName();
    if (type == "Text" && !out.contains("text"))
      if (auto t = ReadField(c.get(), "text")) out["text"] = *t;
    if (type == "Button" && !out.contains("interactable"))
      if (auto t = ReadField(c.get(), "interactable")) out["interactable"] = *t;
  }
}

Json ObjectJson(engine::GameObject* g) {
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
  return j;
}

Json Error(const Json& id, const std::string& msg) { return {{"id", id}, {"error", msg}}; }

}  // namespace

AutomationServer::AutomationServer(engine::Scene& scene, AutomationHooks hooks)
    : scene_(scene), hooks_(std::move(hooks)) {}

AutomationServer::~AutomationServer() { Stop(); }

bool AutomationServer::Start(const std::string& transport, std::string* error) {
  if (transport == "stdio") {
    stdio_ = true;
    reader_ = std::thread(ReaderStdio, inbox_);
    return true;
  }
  if (transport.rfind("tcp:", 0) != 0) {
    *error = "automation: expected stdio or tcp:PORT";
    return false;
  }
  const int port = std::atoi(transport.c_str() + 4);
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listenFd_ < 0) {
    *error = "automation: cannot create a socket";
    return false;
  }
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
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  engine::Log::Info("automation: listening on 127.0.0.1:" + std::to_string(port_));
  reader_ = std::thread([this] { ReaderTcp(); });
  return true;
}

void AutomationServer::Stop() {
  inbox_->stopping = true;
  if (listenFd_ >= 0) {
    ::shutdown(listenFd_, SHUT_RDWR);
    ::close(listenFd_);
    listenFd_ = -1;
  }
  if (int fd = clientFd_.exchange(-1); fd >= 0) {
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
  }
  if (reader_.joinable()) {
    if (stdio_)
      reader_.detach();  // a blocking read of standard input cannot be interrupted
    else
      reader_.join();
  }
  inbox_->cv.notify_all();
}

void AutomationServer::Inbox::Push(std::string line) {
  {
    std::lock_guard lock(mutex);
    lines.push_back(std::move(line));
  }
  cv.notify_all();
}

void AutomationServer::ReaderStdio(std::shared_ptr<Inbox> inbox) {
  // Lines longer than the limit are refused whole, without holding more than the limit in memory.
  std::string line;
  bool tooLong = false;
  char chunk[1 << 16];
  while (!inbox->stopping && std::fgets(chunk, sizeof chunk, stdin)) {
    std::size_t n = std::strlen(chunk);
    const bool ends = n > 0 && chunk[n - 1] == '\n';
    if (ends) --n;
    if (!tooLong && line.size() + n <= kMaxLine)
      line.append(chunk, n);
    else
      tooLong = true;
    if (ends) {
      inbox->Push(tooLong ? std::string("\x01too-long") : line);
      line.clear();
      tooLong = false;
    }
  }
  if (!line.empty() && !tooLong) inbox->Push(line);
  inbox->closed = true;
  inbox->cv.notify_all();
}

void AutomationServer::ReaderTcp() {
  while (!inbox_->stopping) {
    pollfd pfd{listenFd_, POLLIN, 0};
    if (::poll(&pfd, 1, 200) <= 0) continue;
    const int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    clientFd_ = fd;
    std::string buf;
    char chunk[4096];
    bool tooLong = false;
    while (!inbox_->stopping) {
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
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

void AutomationServer::Send(const Json& reply) {
  const std::string text = reply.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
  std::lock_guard lock(sendMutex_);
  if (stdio_) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  } else if (int fd = clientFd_.load(); fd >= 0) {
    std::size_t off = 0;
    while (off < text.size()) {
      const ssize_t n = ::send(fd, text.data() + off, text.size() - off, MSG_NOSIGNAL);
      if (n <= 0) break;
      off += static_cast<std::size_t>(n);
    }
  }
}

int AutomationServer::Pump(bool block) {
  for (;;) {
    if (stepPending_) return static_cast<int>(std::min<long long>(stepFramesLeft_, 1 << 20));
    std::string line;
    {
      Inbox& in = *inbox_;
      std::unique_lock lock(in.mutex);
      if (in.lines.empty()) {
        if (!block || in.closed || quit_) return 0;
        in.cv.wait(lock, [&] { return !in.lines.empty() || in.closed || in.stopping; });
        if (in.lines.empty()) return 0;
      }
      line = std::move(in.lines.front());
      in.lines.pop_front();
    }
    if (auto reply = HandleLine(line)) Send(*reply);
    if (quit_) return 0;
    if (!block && !stepPending_) {
      std::lock_guard lock(inbox_->mutex);
      if (inbox_->lines.empty()) return 0;
    }
  }
}

void AutomationServer::FrameDone() {
  if (!stepPending_) return;
  if (--stepFramesLeft_ <= 0) {
    stepPending_ = false;
    Send({{"id", stepId_}, {"ok", true}, {"frame", engine::Time::frameCount}, {"time", engine::Time::time}});
  }
}

std::optional<Json> AutomationServer::HandleLine(const std::string& line) {
  if (line.empty() || line == "\r") return std::nullopt;
  if (line.size() > kMaxLine || line == "\x01too-long") return Error(nullptr, "request line longer than 1 MiB");
  Json req;
  try {
    req = Json::parse(line);
  } catch (const std::exception& e) {
    return Error(nullptr, std::string("malformed JSON: ") + e.what());
  }
  if (!req.is_object()) return Error(nullptr, "a request must be a JSON object");
  const Json id = req.contains("id") ? req["id"] : Json(nullptr);
  if (!req.contains("cmd") || !req["cmd"].is_string()) return Error(id, "missing \"cmd\"");
  const std::string cmd = req["cmd"].get<std::string>();
  auto str = [&](const char* k) -> std::optional<std::string> {
    if (req.contains(k) && req[k].is_string()) return req[k].get<std::string>();
    return std::nullopt;
  };
  auto ok = [&](Json extra = Json::object()) {
    Json r = {{"id", id}, {"ok", true}};
    for (auto it = extra.begin(); it != extra.end(); ++it) r[it.key()] = it.value();
    return r;
  };
  try {
    if (cmd == "step") {
      long long frames = 1;
      if (req.contains("frames")) {
        if (!req["frames"].is_number_integer() || req["frames"].get<long long>() < 0 ||
            req["frames"].get<long long>() > 10'000'000)
          return Error(id, "frames must be a whole number from 0 to 10000000");
        frames = req["frames"].get<long long>();
      } else if (req.contains("seconds")) {
        if (!req["seconds"].is_number() || req["seconds"].get<double>() < 0 || req["seconds"].get<double>() > 100000)
          return Error(id, "seconds must be a number from 0 to 100000");
        frames = static_cast<long long>(std::ceil(req["seconds"].get<double>() * 60.0 - 1e-9));
      }
      if (frames == 0) return ok({{"frame", engine::Time::frameCount}, {"time", engine::Time::time}});
      stepId_ = id;
      stepFramesLeft_ = frames;
      stepPending_ = true;
      return std::nullopt;  // answered when the frames have run
    }
    if (cmd == "state") {
      Json r = ok({{"scene", scene_.activeSceneIndex()}, {"frame", engine::Time::frameCount}, {"time", engine::Time::time}});
      r["game"] = hooks_.gameState ? hooks_.gameState() : Json::object();
      return r;
    }
    if (cmd == "load_scene") {
      if (!req.contains("index") || !req["index"].is_number_integer()) return Error(id, "load_scene needs \"index\"");
      const int index = req["index"].get<int>();
      const uint64_t before = engine::Log::lastSeq();
      scene_.LoadSceneNow(index);
      if (scene_.activeSceneIndex() != index) {
        for (auto& l : engine::Log::Since(before))
          if (l.level == engine::LogLevel::Error) return Error(id, l.text);
        return Error(id, "scene " + std::to_string(index) + " did not load");
      }
      return ok({{"scene", index}});
    }
    if (cmd == "find") {
      Json objects = Json::array();
      if (auto path = str("path")) {
        if (auto* g = scene_.Find(*path, true)) objects.push_back(ObjectJson(g));
      } else if (auto name = str("name")) {
        scene_.ForEachObject([&](engine::GameObject* g) {
          if (g->name == *name && !g->IsDestroyPending()) objects.push_back(ObjectJson(g));
        });
      } else if (auto comp = str("component")) {
        scene_.ForEachObject([&](engine::GameObject* g) {
          if (g->GetComponentByName(*comp) && !g->IsDestroyPending()) objects.push_back(ObjectJson(g));
        });
      } else {
        return Error(id, "find needs \"name\", \"path\" or \"component\"");
      }
      return ok({{"objects", objects}});
    }
    if (cmd == "get" || cmd == "set") {
      auto comp = str("component");
      auto field = str("field");
      if (!comp || !field) return Error(id, cmd + " needs \"component\" and \"field\"");
      engine::Component* c = nullptr;
      if (auto path = str("object")) {
        engine::GameObject* g = scene_.Find(*path, true);
        if (!g) return Error(id, "no object at '" + *path + "'");
        c = g->GetComponentByName(*comp);
        if (!c) return Error(id, "'" + *path + "' has no " + *comp);
      } else {
        scene_.ForEachObject([&](engine::GameObject* g) {
          if (!c) c = g->GetComponentByName(*comp);
        });
        if (!c) return Error(id, "no object carries " + *comp);
      }
      if (cmd == "get") {
        auto v = ReadField(c, *field);
        if (!v) return Error(id, *comp + " has no field '" + *field + "'");
        return ok({{"value", *v}});
      }
      if (!req.contains("value")) return Error(id, "set needs \"value\"");
      if (*field == "enabled") {
        if (!req["value"].is_boolean()) return Error(id, "expected true or false");
        c->SetEnabled(req["value"].get<bool>());
        return ok();
      }
      SetVisitor v(*field, req["value"]);
      c->Fields(v);
      if (!v.found) return Error(id, *comp + " has no field '" + *field + "'");
      if (!v.error.empty()) return Error(id, *field + ": " + v.error);
      return ok();
    }
    if (cmd == "press" || cmd == "tap_world") {
      auto target = str("target");
      if (!target) target = str("object");
      if (!target) return Error(id, cmd + " needs \"target\"");
      auto& hook = cmd == "press" ? hooks_.press : hooks_.tapWorld;
      if (!hook) return Error(id, cmd + " is not available in this build");
      const std::string err = hook(*target);
      return err.empty() ? ok() : Error(id, err);
    }
    if (cmd == "look_at") {
      if (!hooks_.lookAt) return Error(id, "look_at is not available in this build");
      const std::string err = hooks_.lookAt(req);
      return err.empty() ? ok() : Error(id, err);
    }
    if (cmd == "axis") {
      auto name = str("name");
      if (!name || !req.contains("value") || !req["value"].is_number())
        return Error(id, "axis needs \"name\" and a number \"value\"");
      int frames = 1;
      if (req.contains("frames")) {
        if (!req["frames"].is_number_integer() || req["frames"].get<int>() < 0) return Error(id, "frames must be >= 0");
        frames = req["frames"].get<int>();
      }
      if (!hooks_.axis) return Error(id, "axis is not available in this build");
      const std::string err = hooks_.axis(*name, req["value"].get<float>(), frames);
      return err.empty() ? ok() : Error(id, err);
    }
    if (cmd == "pref_get") {
      auto key = str("key");
      if (!key) return Error(id, "pref_get needs \"key\"");
      if (!hooks_.prefGet) return Error(id, "no save store");
      auto [kind, value] = hooks_.prefGet(*key);
      return ok({{"kind", kind}, {"value", value}});
    }
    if (cmd == "pref_set") {
      auto key = str("key");
      auto kind = str("kind");
      if (!key || !kind || !req.contains("value")) return Error(id, "pref_set needs \"key\", \"kind\" and \"value\"");
      if (!hooks_.prefSet) return Error(id, "no save store");
      const std::string err = hooks_.prefSet(*key, *kind, req["value"]);
      return err.empty() ? ok() : Error(id, err);
    }
    if (cmd == "log") {
      uint64_t since = 0;
      if (req.contains("since")) {
        if (!req["since"].is_number_unsigned() && !req["since"].is_number_integer()) return Error(id, "since must be a number");
        since = static_cast<uint64_t>(std::max<long long>(0, req["since"].get<long long>()));
      }
      Json lines = Json::array();
      for (auto& l : engine::Log::Since(since))
        lines.push_back({{"seq", l.seq},
                         {"level", l.level == engine::LogLevel::Error ? "error"
                                   : l.level == engine::LogLevel::Warning ? "warning"
                                                                           : "info"},
                         {"text", l.text}});
      return ok({{"lines", lines}, {"last", engine::Log::lastSeq()}});
    }
    if (cmd == "screenshot") {
      auto file = str("file");
      if (!file) return Error(id, "screenshot needs \"file\"");
      if (!hooks_.screenshot) return Error(id, "screenshots need a window (not --headless)");
      const std::string err = hooks_.screenshot(*file);
      return err.empty() ? ok({{"file", *file}}) : Error(id, err);
    }
    if (cmd == "quit") {
      quit_ = true;
      return ok();
    }
    return Error(id, "unknown cmd '" + cmd + "'");
  } catch (const std::exception& e) {
    return Error(id, std::string("request failed: ") + e.what());
  }
}

}  // namespace app

// The server's own work: the queue of request lines, the dispatch of each to its verb's handler,
// and the replies of requests that span frames.
#include <algorithm>
#include <chrono>
#include <string_view>

#include "app/Automation.h"
#include "app/automation/Protocol.h"
#include "engine/core/Time.h"
#include "engine/data/DataValue.h"

namespace app {
using namespace automation;

AutomationServer::AutomationServer(engine::Scene& scene, AutomationHooks hooks)
    : scene_(scene), hooks_(std::move(hooks)) {}

AutomationServer::~AutomationServer() { Stop(); }

// Turns one request line into its reply. An empty optional means the handler has started something
// that spans frames, and FrameDone sends the reply later.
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
  // The marker line gets the same answer as a line over the limit, with a null id since nothing
  // was parsed.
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
  // Read before the command is checked, so every later error can carry the id. A request without
  // one is answered with null.
  const Json id = req.contains("id") ? req["id"] : Json(nullptr);
  if (!req.contains("cmd") || !req["cmd"].is_string()) return Error(id, "missing \"cmd\"");
  const std::string cmd = req["cmd"].get<std::string>();
  // A handler that throws, on a JSON type mismatch for instance, still yields an error reply, and
  // the exception does not leave the request loop.
  try {
    for (const auto& [name, handler] : kVerbs)
      if (name == cmd) return (this->*handler)(Request{req, id});
    return Error(id, "unknown cmd '" + cmd + "'");
  } catch (const std::exception& e) {
    return Error(id, std::string("request failed: ") + e.what());
  }
}

std::optional<std::string> AutomationServer::Request::Str(const char* key) const {
  if (body.contains(key) && body[key].is_string()) return body[key].get<std::string>();
  return std::nullopt;
}

// Keys in extra are written last, so an "id" or "ok" among them would replace the standard one. A
// null or empty extra adds nothing.
Json AutomationServer::Request::Ok(Json extra) const {
  Json r = {{"id", id}, {"ok", true}};
  for (auto it = extra.begin(); it != extra.end(); ++it) r[it.key()] = it.value();
  return r;
}

Json AutomationServer::Request::Fail(const std::string& message) const { return Error(id, message); }

// Handles queued lines until a request needs frames or nothing is left to do. The result is the
// number of frames to run: 1 for a task or a step of game time, otherwise the frames left in the
// step, capped at 1048576.
int AutomationServer::Pump(bool block) {
  for (;;) {
    // A step of game time ends at a frame nobody can count beforehand: one frame at a time.
    if (stepPending_) return stepUntilTime_ >= 0 ? 1 : static_cast<int>(std::min<long long>(stepFramesLeft_, 1 << 20));
    // Further lines stay queued while a task runs, so its reply goes out before the next request
    // is handled.
    if (task_) return 1;
    std::string line;
    {
      // This scope releases the mutex before HandleLine runs, so new lines can be queued during a
      // slow handler.
      Inbox& in = *inbox_;
      std::unique_lock lock(in.mutex);
      if (in.lines.empty()) {
        // Tested only when the queue is empty: lines that arrived before the inbox closed are
        // still handled.
        if (!block || in.closed || quit_) return 0;
        // Not for ever: a signal to end the game is looked at between waits.
        in.cv.wait_for(lock, std::chrono::milliseconds(100),
                       [&] { return !in.lines.empty() || in.closed || in.stopping; });
        if (in.lines.empty()) return 0;
      }
      line = std::move(in.lines.front());
      in.lines.pop_front();
    }
    if (auto reply = HandleLine(line)) Send(*reply);
    if (quit_) return 0;
    // Without blocking, the loop ends once the queue is drained. If the line just handled began a
    // step or a task, the next pass returns its frame count instead.
    if (!block && !stepPending_ && !task_) {
      std::lock_guard lock(inbox_->mutex);
      if (inbox_->lines.empty()) return 0;
    }
  }
}

// Must run once after each frame, since it counts the step down. A task is called every frame
// until it returns a reply.
void AutomationServer::FrameDone() {
  if (task_) {
    if (auto reply = task_()) {
      task_ = nullptr;
      Send(*reply);
    }
    return;
  }
  if (!stepPending_) return;
  // A step of 3 frames counts 2, 1, 0 and replies after the third. For game time the frame count
  // is only an upper bound, and the clock normally ends the step first.
  if (--stepFramesLeft_ <= 0 || (stepUntilTime_ >= 0 && engine::Time::time >= stepUntilTime_)) {
    stepPending_ = false;
    stepUntilTime_ = -1.0;
    Send({{"id", stepId_}, {"ok", true}, {"frame", engine::Time::frameCount}, {"time", engine::Time::time}});
  }
}

// Holds a single task. Pump reads no line while one is set, so a later request taken from the
// queue cannot replace it.
void AutomationServer::RunOverFrames(std::function<std::optional<Json>()> afterFrame) { task_ = std::move(afterFrame); }

}  // namespace app

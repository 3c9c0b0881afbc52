#pragma once
// The JSON-lines automation protocol: one request object a line in, one reply a line out.
// Transport runs on its own thread; every request is handled on the main thread between frames.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace app {

using Json = nlohmann::ordered_json;

// Whether a press at `point` (window pixels) acts on `target`: "" when it does, else an error
// naming what it would land on instead (an ad, a banner, a panel, another control). The ad
// overlay is brought up to date first, so an ad opened since the last frame already covers.
std::string PressMisses(engine::Scene& scene, engine::GameObject* target, const std::string& name, glm::vec2 point);

// What the protocol reaches beyond the scene; each is optional.
struct AutomationHooks {
  std::function<Json()> gameState;                                      // "game" part of `state`
  std::function<std::string(const std::string& target)> press;          // "" or an error
  std::function<std::string(const std::string& target)> tapWorld;
  std::function<std::string(const Json& request)> lookAt;
  std::function<std::string(const std::string& axis, float value, int frames)> axis;
  std::function<std::string(const std::string& file)> screenshot;
  // Preference store: kind is "text", "int", "float" or "none".
  std::function<std::pair<std::string, Json>(const std::string& key)> prefGet;
  std::function<std::string(const std::string& key, const std::string& kind, const Json& value)> prefSet;
};

class AutomationServer {
 public:
  AutomationServer(engine::Scene& scene, AutomationHooks hooks);
  ~AutomationServer();

  // "stdio" or "tcp:PORT" (bound to 127.0.0.1 only).
  bool Start(const std::string& transport, std::string* error);
  void Stop();

  // Handles queued requests. With `block`, waits for a request when nothing is queued and no
  // step is running (lock-step headless runs). Returns how many frames the loop should run now.
  int Pump(bool block);
  // The loop reports each frame it ran so pending steps can be answered.
  void FrameDone();
  bool quitRequested() const { return quit_; }
  bool inputClosed() const { return inbox_->closed; }
  int port() const { return port_; }

  // Handles one request line and returns the reply (exposed for tests and fuzzing).
  std::optional<Json> HandleLine(const std::string& line);
  // Where replies of requests that span frames go instead of the transport (tests).
  std::function<void(const Json&)> replySink;

  // One verb's request, as its handler sees it.
  struct Request {
    const Json& body;
    Json id;
    std::optional<std::string> Str(const char* key) const;
    Json Ok(Json extra = Json::object()) const;
    Json Fail(const std::string& message) const;
  };
  using Reply = std::optional<Json>;  // nullopt: answered later, when its frames have run

 private:
  // Each verb's handler lives in app/automation/ with the verbs of its kind; the dispatch table
  // is HandleLine's.
  // The session (SessionVerbs.cpp).
  Reply Step(const Request& r);
  Reply LoadScene(const Request& r);
  Reply Quit(const Request& r);
  // Reading the game's state (StateVerbs.cpp).
  Reply State(const Request& r);
  Reply Find(const Request& r);
  Reply GetOrSet(const Request& r, bool set);
  Reply TransformField(const Request& r, bool set);
  Reply Get(const Request& r) { return GetOrSet(r, false); }
  Reply Set(const Request& r) { return GetOrSet(r, true); }
  Reply Memory(const Request& r);
  Reply LogLines(const Request& r);
  Reply Screenshot(const Request& r);
  // Acting as a player (PlayerVerbs.cpp).
  Reply Press(const Request& r);
  Reply TapWorld(const Request& r);
  Reply LookAt(const Request& r);
  Reply Axis(const Request& r);
  Reply Drag(const Request& r);
  Reply Hold(const Request& r);
  Reply Type(const Request& r);
  Reply WalkTo(const Request& r);
  Reply Path(const Request& r);
  // The preference store (StoreVerbs.cpp).
  Reply PrefGet(const Request& r);
  Reply PrefSet(const Request& r);

  // Where a finger would press `target` (window pixels), or an error.
  std::string AimAt(const std::string& target, glm::vec2* point);
  // Runs `afterFrame` after every frame until it gives the reply.
  void RunOverFrames(std::function<std::optional<Json>()> afterFrame);

  // Request lines waiting for the main thread. Shared with the reader thread, which may outlive
  // the server: a blocking read of standard input cannot be interrupted, so that thread is let go.
  struct Inbox {
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<std::string> lines;
    std::atomic<bool> closed{false};
    std::atomic<bool> stopping{false};
    void Push(std::string line);
  };
  void Send(const Json& reply);
  static void ReaderStdio(std::shared_ptr<Inbox> inbox);
  void ReaderTcp();

  engine::Scene& scene_;
  AutomationHooks hooks_;
  std::thread reader_;
  std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
  bool quit_ = false;
  int listenFd_ = -1;
  std::atomic<int> clientFd_{-1};
  int port_ = 0;
  bool stdio_ = false;
  std::mutex sendMutex_;

  // The running step.
  Json stepId_;
  long long stepFramesLeft_ = 0;
  bool stepPending_ = false;
  double stepUntilTime_ = -1.0;  // a step of game seconds: it ends when Time::time reaches this
  // The running request that spans frames (drag, hold, type, walk_to).
  std::function<std::optional<Json>()> task_;
};

}  // namespace app

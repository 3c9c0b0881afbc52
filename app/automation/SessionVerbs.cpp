// The session's verbs: running frames, loading a scene, quitting.
#include <climits>
#include <cmath>
#include <cstdint>

#include "app/Automation.h"
#include "app/automation/Protocol.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace app {
using namespace automation;

// Only one length is used: "gameSeconds" wins over "frames", which wins over "seconds". With none
// of them the step is one frame.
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
    // The small slack absorbs rounding in the summed clock, which could otherwise fall just short
    // of the target and cost an extra frame.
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
    // Counts 60 frames to a second and rounds up: 0.51 gives 30.6, so 31 frames. The subtraction
    // keeps a product a hair above a whole number from adding a frame.
    frames = static_cast<long long>(std::ceil(req["seconds"].get<double>() * 60.0 - 1e-9));
  }
  // A step of no frames is answered here, because FrameDone could reply only after a frame had
  // run.
  if (frames == 0) return r.Ok({{"frame", engine::Time::frameCount}, {"time", engine::Time::time}});
  // FrameDone needs these four fields to end the step and address its reply. Pump reads no further
  // line while stepPending_ is set, so they are not overwritten by the next queued request.
  stepId_ = r.id;
  stepFramesLeft_ = frames;
  stepUntilTime_ = until;
  stepPending_ = true;
  return std::nullopt;  // answered when the frames have run
}

AutomationServer::Reply AutomationServer::LoadScene(const Request& r) {
  const Json& req = r.body;
  if (!req.contains("index") || !req["index"].is_number_integer()) return r.Fail("load_scene needs \"index\"");
  // The range is checked before narrowing: 4294967296 cast straight to int would become 0 and load
  // the wrong scene.
  const auto wanted = WholeArg(req["index"], 0, INT_MAX);
  if (!wanted) return r.Fail("index must be a whole number from 0 to " + std::to_string(INT_MAX));
  const int index = static_cast<int>(*wanted);
  // Taken before the load, so that an error logged earlier is not reported as the cause of this
  // failure.
  const uint64_t before = engine::Log::lastSeq();
  scene_.LoadSceneNow(index);
  // The active index alone decides success. Errors logged during a load that did switch scenes do
  // not fail the request.
  if (scene_.activeSceneIndex() != index) {
    for (auto& l : engine::Log::Since(before))
      if (l.level == engine::LogLevel::Error) return r.Fail(l.text);
    return r.Fail("scene " + std::to_string(index) + " did not load");
  }
  return r.Ok({{"scene", index}});
}

// Only raises the flag. Pump sends this reply first and then sees quit_ and returns, leaving later
// lines unhandled.
AutomationServer::Reply AutomationServer::Quit(const Request& r) {
  quit_ = true;
  return r.Ok();
}

}  // namespace app

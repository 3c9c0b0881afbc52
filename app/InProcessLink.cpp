/*
 * Turns a bot request into one line of text for the session's automation server. If the answer is
 * not ready at once, it runs the session's frames right here until the reply sink receives it.
 */
#include "app/InProcessLink.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "app/Automation.h"
#include "app/GameSession.h"

namespace app {

bot::Json InProcessLink::Call(bot::Json request) {
  request["id"] = ++nextId_;
  // The same text a pipe carries, so the reply is built from exactly the same request.
  return Answer(session_, request.dump(), request["id"]);
}

bot::Json InProcessLink::Answer(GameSession& session, const std::string& line, const bot::Json& id) {
  AutomationServer* server = session.automation();
  if (!server) return {{"error", "the game runs without automation"}};
  if (session.Ended()) return {{"error", "the game has ended"}};
  std::optional<bot::Json> later;
  // The sink holds a reference to a local, so both returns below clear it first.
  server->replySink = [&later](const Json& reply) { later = reply; };
  if (std::optional<Json> now = server->HandleLine(line)) {
    server->replySink = nullptr;
    return std::move(*now);
  }
  while (!later) {
    const int frames = server->Pump(/*block=*/false);
    // With no frame to run, nothing here could bring the reply; stopping avoids an endless loop.
    if (frames == 0 || session.Ended()) break;
    for (int i = 0; i < frames && !later; ++i) session.Frame();
  }
  server->replySink = nullptr;
  if (!later) return {{"id", id}, {"error", session.Ended() ? "the game has ended" : "no reply came"}};
  return std::move(*later);
}

}  // namespace app

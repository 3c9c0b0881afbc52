#include "app/InProcessLink.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "app/Automation.h"
#include "app/GameSession.h"

namespace app {

bot::Json InProcessLink::Call(bot::Json request) {
  AutomationServer* server = session_.automation();
  if (!server) return {{"error", "the game runs without automation"}};
  if (session_.Ended()) return {{"error", "the game has ended"}};
  request["id"] = ++nextId_;
  std::optional<bot::Json> later;
  server->replySink = [&later](const Json& reply) { later = reply; };
  // The same text a pipe carries, so the reply is built from exactly the same request.
  if (std::optional<Json> now = server->HandleLine(request.dump())) {
    server->replySink = nullptr;
    return std::move(*now);
  }
  while (!later) {
    const int frames = server->Pump(/*block=*/false);
    if (frames == 0 || session_.Ended()) break;
    for (int i = 0; i < frames && !later; ++i) session_.Frame();
  }
  server->replySink = nullptr;
  if (!later) return {{"id", request["id"]}, {"error", session_.Ended() ? "the game has ended" : "no reply came"}};
  return std::move(*later);
}

}  // namespace app

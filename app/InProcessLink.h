#pragma once
// The bot's link to a game session in this very process: each request goes to the automation
// server as the line a pipe would carry, and the session runs the frames a request spans, exactly
// as the executable's loop runs them for a request from standard input. So a run here and a run
// over the protocol are the same run.
#include "app/bot/Link.h"

namespace app {

class GameSession;

class InProcessLink final : public bot::Link {
 public:
  explicit InProcessLink(GameSession& session) : session_(session) {}
  bot::Json Call(bot::Json request) override;
  // One request line as a pipe carries it, answered once the frames it spans have run; `id` goes
  // into the reply when none comes.
  static bot::Json Answer(GameSession& session, const std::string& line, const bot::Json& id);

 private:
  GameSession& session_;
  long long nextId_ = 0;
};

}  // namespace app

#pragma once
// How the bot reaches a game: one automation request in, its reply out. The game may run in this
// process (the same verbs dispatched without a pipe), as a child process over stdio, or anywhere
// on this machine over TCP; the bot cannot tell them apart.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bot {

using Json = nlohmann::ordered_json;

class Link {
 public:
  virtual ~Link() = default;
  // Sends one request (the link gives it its id) and waits for its reply. A game that has gone
  // away answers {"error": "..."}.
  virtual Json Call(Json request) = 0;
};

// Starts `argv` (a game with `--automation stdio`) as a child process and talks over its pipes.
std::unique_ptr<Link> SpawnStdio(const std::vector<std::string>& argv, std::string* error);
// Connects to a game listening with `--automation tcp:PORT` on 127.0.0.1.
std::unique_ptr<Link> ConnectTcp(int port, std::string* error);

}  // namespace bot

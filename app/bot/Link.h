#pragma once
// How the bot reaches a game: one automation request in, its reply out. The game may run in this
// process (the same verbs dispatched without a pipe), as a child process over stdio, or anywhere
// on this machine over TCP; the bot cannot tell them apart.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace bot {

using Json = nlohmann::ordered_json;

// A reply's field read defensively: `fallback` unless `j` is an object holding `key` with a value
// of the fallback's kind. A game restarting or answering an error may send null, a missing field
// or another kind anywhere, and none of that may stop the bot.
template <class T>
T Value(const Json& j, const char* key, T fallback) {
  if (!j.is_object()) return fallback;
  const auto it = j.find(key);
  if (it == j.end()) return fallback;
  if constexpr (std::is_same_v<T, Json>) {
    return *it;
  } else if constexpr (std::is_same_v<T, bool>) {
    return it->is_boolean() ? it->template get<bool>() : fallback;
  } else if constexpr (std::is_arithmetic_v<T>) {
    return it->is_number() ? it->template get<T>() : fallback;
  } else {
    return it->is_string() ? it->template get<std::string>() : fallback;
  }
}
// Element `i` of the list under `key` as a number, 0 when there is none.
inline float Element(const Json& j, const char* key, std::size_t i) {
  const Json list = Value(j, key, Json());
  return list.is_array() && i < list.size() && list[i].is_number() ? list[i].get<float>() : 0.f;
}
inline std::string Value(const Json& j, const char* key, const char* fallback) {
  return Value<std::string>(j, key, std::string(fallback));
}

class Link {
 public:
  virtual ~Link() = default;
  // Sends one request (the link gives it its id) and waits for its reply. A game that has gone
  // away answers {"error": "..."}.
  virtual Json Call(Json request) = 0;
  // The game's process, when the link started it (a child over stdio); 0 otherwise.
  virtual long processId() const { return 0; }
};

// Starts `argv` (a game with `--automation stdio`) as a child process and talks over its pipes.
std::unique_ptr<Link> SpawnStdio(const std::vector<std::string>& argv, std::string* error);
// Connects to a game listening with `--automation tcp:PORT` on 127.0.0.1.
std::unique_ptr<Link> ConnectTcp(int port, std::string* error);

}  // namespace bot

#pragma once
// The bot's body and fingers. The bot decides what to do; Hands decide how a player's input does
// it: with the protocol's walking and looking verbs, or with touches only (presses, drags, the
// on-screen stick and pad), as on a phone.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "app/bot/Link.h"

namespace bot {

class Hands {
 public:
  virtual ~Hands() = default;
  // Walks across the floor until within `within` metres of the point / object (its path or name).
  virtual bool WalkTo(const glm::vec3& point, float within) = 0;
  virtual bool WalkToObject(const std::string& object, float within) = 0;
  // Turns the view onto a point / an object.
  virtual bool LookAt(const glm::vec3& point) = 0;
  virtual bool LookAtObject(const std::string& object) = 0;
  // Turns the view sideways by that many degrees (positive: to the right).
  virtual bool Turn(float degrees) = 0;
  // A finger on a UI element / on a world object where it shows on screen.
  virtual bool Press(const std::string& target) = 0;
  virtual bool TapWorld(const std::string& object) = 0;
  // A finger pressed at `from` (canvas pixels), moved by `by` and held still before it lets go:
  // a list scrolled without flinging it.
  virtual bool Drag(const glm::vec2& from, const glm::vec2& by) = 0;
  // Types into an entry field the way the on-screen keyboard does.
  virtual bool Type(const std::string& field, const std::string& text) = 0;
  // Lets the game run for the game time of that many frames at 60 a second.
  virtual void Wait(int frames) = 0;
};

// The path of what a refused press or drag lies under ("... is covered by 'PATH'"); empty when
// the refusal was for anything else.
inline std::string CoverPath(const Json& reply) {
  const std::string why = Value(reply, "error", "");
  const std::string mark = "is covered by '";
  const std::size_t at = why.find(mark);
  if (at == std::string::npos || why.size() < at + mark.size() + 1 || why.back() != '\'') return "";
  return why.substr(at + mark.size(), why.size() - at - mark.size() - 1);
}

// The requests both kinds of hands send for Drag and Type: a slow drag the list follows, held
// still before letting go so it does not fling on, and typing as the on-screen keyboard does.
inline Json ScrollDragRequest(const glm::vec2& from, const glm::vec2& by) {
  constexpr int kScrollFrames = 20;
  constexpr int kScrollHoldFrames = 10;
  return {{"cmd", "drag"},
          {"from", {from.x, from.y}},
          {"by", {by.x, by.y}},
          {"frames", kScrollFrames},
          {"holdFrames", kScrollHoldFrames}};
}
inline Json TypeRequest(const std::string& field, const std::string& text) {
  return {{"cmd", "type"}, {"target", field}, {"text", text}, {"clear", true}, {"submit", true}};
}

// With the protocol's walk_to, look_at, axis, press, tap_world and type.
std::unique_ptr<Hands> MakeVerbHands(Link& link);
// With pointer presses, drags and the on-screen stick and touch pad only.
std::unique_ptr<Hands> MakeTouchHands(Link& link);

}  // namespace bot

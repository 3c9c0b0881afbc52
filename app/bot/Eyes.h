#pragma once
// What the bot sees of the game: the `state` reply, objects found by name, path or component, the
// action buttons on offer. Reads go straight through the link; the only acting here is letting
// time pass while waiting for something, and dismissing what a player dismisses on the way (a
// full-screen ad, the consent questions), both through Hands.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/bot/Hands.h"
#include "app/bot/Link.h"

namespace bot {

class Eyes {
 public:
  explicit Eyes(Link& link) : link_(link) {}

  Link& link() { return link_; }
  // The whole `state` reply (`scene`, `frame`, `time`, `game`); an {"error"} reply as it came.
  Json State();
  // `state.game`, null when the game did not answer.
  Json Game() { return State().value("game", Json()); }

  // Active objects (in the hierarchy) by name / by component type.
  std::vector<Json> Find(const std::string& name);
  std::vector<Json> FindComponent(const std::string& component);
  // The object at that path when it is active, else null.
  Json FindPath(const std::string& path);
  // A UI element that is active and shows on screen.
  bool OnScreen(const std::string& path);

  // The action button is on screen and can be pressed.
  static bool Offered(const Json& game, const std::string& button);
  // A number in a reply, 0 when it is missing or not a number.
  static double Number(const Json& j, const char* key);
  // The shop's open hours in game time, as the game reports them (720 s unless content says).
  static double DaySeconds(const Json& game);
  static glm::vec3 Where(const Json& object);
  // A line about the game for a message saying where the bot got stuck.
  static std::string Describe(const Json& game);

  // Closes a full-screen ad (waiting out a rewarded one until its reward is earned), answers the
  // consent form and the age question. True when something was on screen (the caller looks again).
  bool DismissInterruptions(Hands& hands);

  // Lets the game run `stepFrames` at a time until `done` holds on `state.game`, at most `seconds`
  // of game time. On giving up (or when `stopRequested` says so) false, with `*error` naming what
  // was awaited and where the game stood.
  bool WaitUntil(Hands& hands, const std::function<bool(const Json&)>& done, double seconds, const std::string& what,
                 std::string* error, int stepFrames = 30);
  // The last `state.game` and `scene` seen.
  const Json& lastGame() const { return lastGame_; }
  int scene() const { return scene_; }

  std::function<bool()> stopRequested;
  bool Stopped() const { return stopRequested && stopRequested(); }

 private:
  std::vector<Json> Objects(const Json& request, bool activeOnly);

  Link& link_;
  Json lastGame_;
  int scene_ = -1;
};

}  // namespace bot

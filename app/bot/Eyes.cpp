/*
 * Turns the link's replies into answers the rest of the bot can act on. State refreshes the cached
 * game report and scene number, the find calls share Objects, and the static helpers read a report
 * already in hand without calling the link. WaitUntil ties these together: it polls State, tests
 * the caller's condition, clears whatever covers the view and lets frames pass through Hands. The
 * cached scene decides whether the consent questions are looked for at all.
 */
#include "app/bot/Eyes.h"

#include <cmath>

namespace bot {
namespace {

const char* const kFullScreenAd = "ServiceOverlay/FullScreenAd";
const char* const kConsentForm = "ServiceOverlay/ConsentForm/Panel/Consent";
const char* const kAgeDialogue = "AdsManager/ConsentDialogue";
const char* const kIdleBreak = "HUD/adBreakPanel";
constexpr int kShopScene = 3;

}  // namespace

// A reply without `game` or a whole-number `scene` leaves the cached value as it was, so
// lastGame() can be older than the last call.
Json Eyes::State() {
  Json reply = link_.Call({{"cmd", "state"}});
  if (reply.contains("game")) lastGame_ = reply["game"];
  if (reply.contains("scene") && reply["scene"].is_number_integer()) scene_ = reply["scene"].get<int>();
  return reply;
}

std::vector<Json> Eyes::Objects(const Json& request, bool activeOnly) {
  std::vector<Json> out;
  const Json reply = link_.Call(request);
  // A failed call and a search without matches both come back as an empty list; callers cannot
  // tell them apart.
  if (!reply.contains("objects")) return out;
  for (const Json& o : reply["objects"])
    if (!activeOnly || Value(o, "activeInHierarchy", false)) out.push_back(o);
  return out;
}

std::vector<Json> Eyes::Find(const std::string& name) { return Objects({{"cmd", "find"}, {"name", name}}, true); }

std::vector<Json> Eyes::FindComponent(const std::string& component) {
  return Objects({{"cmd", "find"}, {"component", component}}, true);
}

Json Eyes::FindPath(const std::string& path) {
  for (Json& o : Objects({{"cmd", "find"}, {"path", path}}, true)) return o;
  return nullptr;
}

bool Eyes::OnScreen(const std::string& path) {
  const Json o = FindPath(path);
  return !o.is_null() && o.contains("screen");
}

bool Eyes::Offered(const Json& game, const std::string& button) {
  if (!game.is_object() || !game.contains("buttons")) return false;
  // The first button of that name decides, even if a later one with the same name could be
  // pressed.
  for (const Json& b : game["buttons"])
    if (Value(b, "name", "") == button) return Value(b, "shown", false) && Value(b, "pressable", false);
  return false;
}

glm::vec3 Eyes::Where(const Json& object) {
  return {Element(object, "position", 0), Element(object, "position", 1), Element(object, "position", 2)};
}

// Absent fields print as null, so a partial report still gives a usable line.
std::string Eyes::Describe(const Json& game) {
  if (!game.is_object()) return "the game did not answer";
  const Json reg = Value(game, "register", Json());
  std::string out = "day " + Value(game, "day", Json()).dump() + ", " + Value(game, "clock", Json()).dump() +
                    ", tutorial " + Value(game, "tutorialStep", Json()).dump() + ", hint " +
                    Value(game, "hint", Json()).dump() + ", panels " + Value(game, "panels", Json::array()).dump() +
                    ", held " + Value(game, "held", Json()).dump() + ", target " + Value(game, "target", Json()).dump();
  if (reg.is_object())
    out += ", queue " + Value(reg, "queueLength", Json()).dump() + ", behind the counter " +
           Value(reg, "locked", Json()).dump() + ", paying " + Value(reg, "paymentMode", Json()).dump();
  std::string offered;
  if (game.contains("buttons"))
    for (const Json& b : game["buttons"])
      if (Value(b, "shown", false) && Value(b, "pressable", false))
        offered += (offered.empty() ? "" : " ") + Value(b, "name", "");
  return out + ", buttons offered: " + (offered.empty() ? "none" : offered);
}

// Does one round of work per call and does not check that the cover is gone, so callers repeat it
// until it returns false.
bool Eyes::DismissInterruptions(Hands& hands) {
  bool any = false;
  if (!FindPath(kFullScreenAd).is_null()) {
    any = true;
    const Json countdown = FindPath(std::string(kFullScreenAd) + "/Countdown/Text");
    const std::string text = countdown.is_null() ? "" : Value(countdown, "text", "");
    // A rewarded ad pays only once it has run: wait for it, then close it like any other.
    if (text.rfind("Reward in", 0) == 0)
      hands.Wait(60);
    else
      hands.Press(std::string(kFullScreenAd) + "/Close");
    hands.Wait(2);
  }
  // The idle break counts down over the view before its advertisement: it passes by itself.
  if (OnScreen(kIdleBreak)) {
    any = true;
    hands.Wait(30);
  }
  // The consent questions come only before the shop, at the first start.
  if (scene_ == kShopScene) return any;
  if (OnScreen(kConsentForm)) {
    any = true;
    hands.Press(kConsentForm);
    hands.Wait(2);
  }
  if (!FindPath(kAgeDialogue).is_null()) {
    any = true;
    const std::string card = std::string(kAgeDialogue) + "/Card/";
    const Json accept = FindPath(card + "ContinueButton");
    // A press on the middle of the slider sets an age of about fifty, which opens the button.
    if (accept.is_null() || !Value(accept, "interactable", false)) hands.Press(card + "AgeSlider");
    hands.Wait(2);
    hands.Press(card + "ContinueButton");
    hands.Wait(2);
  }
  return any;
}

// Counts 60 frames to the second: 1.0 s with steps of 10 gives a limit of 60, hence up to seven
// looks with six waits between them. `stepFrames` must be above zero, or the limit is never
// reached.
bool Eyes::WaitUntil(Hands& hands, const std::function<bool(const Json&)>& done, double seconds,
                     const std::string& what, std::string* error, int stepFrames) {
  const int limit = static_cast<int>(std::ceil(seconds * 60.0));
  int interruptions = 0;
  for (int waited = 0;; waited += stepFrames) {
    const Json reply = State();
    if (!reply.contains("game")) {
      *error = "waiting for " + what + ": " + Value(reply, "error", std::string("no game state"));
      return false;
    }
    // Tested before the stop request and the limit, so a condition met at the last look still
    // succeeds, and lastGame() is then the very report that met it.
    if (done(reply["game"])) return true;
    // Counter compares this text exactly to tell a stop from a failure.
    if (Stopped()) {
      *error = "stopped";
      return false;
    }
    // Counter::ServeOne recognises a timeout by the opening words "gave up"; keep them first in
    // the message.
    if (waited >= limit) {
      *error = "gave up waiting " + std::to_string(static_cast<int>(seconds)) + " s for " + what + " (" +
               Describe(reply["game"]) + ")";
      return false;
    }
    // Time spent on an ad does not count against what the bot waits for (within reason: an ad
    // that never goes away does).
    if (DismissInterruptions(hands)) {
      // Cancels the loop's own increment, so the first 99 interrupted rounds are free and later
      // ones use up the limit.
      if (++interruptions < 100) waited -= stepFrames;
      continue;
    }
    hands.Wait(stepFrames);
  }
}

double Eyes::Number(const Json& j, const char* key) {
  return j.is_object() && j.contains(key) && j[key].is_number() ? j[key].get<double>() : 0.0;
}

// Number gives 0 for a missing length, which takes the fallback as well.
double Eyes::DaySeconds(const Json& game) {
  const double day = Number(game, "dayLength");
  return day > 0 ? day : 720.0;
}

}  // namespace bot

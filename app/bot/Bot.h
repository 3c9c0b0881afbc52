#pragma once
// A player that plays the whole game through the automation protocol: from the splash screen into
// the shop, through the tutorial, then day after day with a named strategy. It decides only from
// what the game answers, so the same seed gives the same run over any link.
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "app/bot/Link.h"

namespace bot {

class Counter;
class Eyes;
class Hands;
class Shopkeeper;

struct BotConfig {
  std::string strategy = "balanced";
  bool touchOnly = false;
};

class Bot {
 public:
  Bot(Link& link, BotConfig config);
  ~Bot();
  Bot(const Bot&) = delete;
  Bot& operator=(const Bot&) = delete;

  // Splash, consent and main menu, into the shop.
  bool StartGame(std::string* error);
  // Every tutorial step on a fresh save, then the rest of that first day, into DAY 2. Nothing to
  // do (true) when the tutorial is behind the save already.
  bool FinishTutorial(std::string* error);
  // One whole day, from the morning of a day to the morning of the next: the shop prepared, the
  // door opened, customers served (errands between them), END THE DAY, into the next day.
  bool PlayDay(std::string* error);

  // Checked often; a run asked to stop ends with the error "stopped".
  std::function<bool()> stopRequested;
  // The number of the last day played to its end.
  int dayPlayed() const { return dayPlayed_; }

 private:
  bool Fail(std::string* error, const std::string& why);
  bool PressWhenOffered(const std::string& button, std::string* error);
  bool PressOnScreen(const std::string& path, std::string* error);
  bool CloseStartPanels();
  bool EmptyHands(std::string* error);
  bool WalkNear(const glm::vec3& at, float within, std::string* error);
  bool TutorialStep(const std::string& step, std::string* error);
  bool UnpackAndPickUp(std::string* error);
  // A game started again mid-tutorial shows the step's hint, but not what led to it (the box is
  // back on the floor, the door shut, the computer closed): this puts that back first.
  bool ResumeStep(const std::string& step, std::string* error);
  bool PickUpAnyBox(std::string* error);
  bool KnowTheShelf(std::string* error);
  bool FillShelf(std::string* error);
  bool BinTheBox(std::string* error);
  bool SetFirstPrice(std::string* error);
  bool OrderWater(std::string* error);
  bool OpenShop(std::string* error);
  bool UseComputer(std::string* error);
  // Serves at the counter while `until` does not hold; errands when nobody queues, if allowed.
  bool Serve(const std::function<bool(const Json&)>& until, double seconds, bool errands, const std::string& what,
             std::string* error);
  bool ServeAtTheCounter(std::string* error);
  bool ServeTheEvening(std::string* error);
  bool EndTheDay(std::string* error);

  Link& link_;
  BotConfig config_;
  std::unique_ptr<Hands> hands_;
  std::unique_ptr<Eyes> eyes_;
  std::unique_ptr<Counter> counter_;
  std::unique_ptr<Shopkeeper> shopkeeper_;
  int dayPlayed_ = 0;
  int troubles_ = 0;  // customers in a row the counter could not serve
  bool shelfKnown_ = false;
  glm::vec3 shelf_{0.f};  // where the first delivery's big box stood: the first shelf
};

}  // namespace bot

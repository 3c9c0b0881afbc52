#include "app/bot/Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "app/bot/Counter.h"
#include "app/bot/Eyes.h"
#include "app/bot/Hands.h"
#include "app/bot/Shopkeeper.h"
#include "app/bot/Strategy.h"

namespace bot {
namespace {

constexpr int kMenuScene = 2;
constexpr int kShopScene = 3;
const std::string kButtons = "HUD/Gameplay/";
const std::string kComputer = "HUD/PanelComputer/computerBg/";

std::string Step(const Json& game) { return game.is_object() ? Value(game, "tutorialStep", "") : ""; }
double Number(const Json& game, const char* key) { return Eyes::Number(game, key); }
double DaySeconds(const Json& game) { return Eyes::DaySeconds(game); }
bool ShopOpen(const Json& game) { return game.is_object() && Value(game, "shopOpen", false); }
bool Closed(const Json& game) { return !ShopOpen(game) && Number(game, "dayTime") >= DaySeconds(game); }
const Json& Register(const Json& game) {
  static const Json none;
  return game.is_object() && game.contains("register") && game["register"].is_object() ? game["register"] : none;
}
// Someone waits at the counter, or is already on the counter's belt or paying.
bool Queueing(const Json& game) {
  const Json& reg = Register(game);
  return Number(reg, "queueLength") > 0 || Number(reg, "productsOnCounter") > 0 ||
         (reg.is_object() && reg.contains("paymentMode") && reg["paymentMode"].is_string());
}
int HeldUnits(const Json& game) {
  const Json held = game.is_object() ? Value(game, "held", Json()) : Json();
  return held.is_object() ? Value(held, "units", 0) : -1;
}
// Paid deliveries still on their way.
int Pending(const Json& game) {
  return game.is_object() && game.contains("deliveries") && game["deliveries"].is_array()
             ? static_cast<int>(game["deliveries"].size())
             : 0;
}
// Customers still shopping: they will queue before the evening is over.
int Shopping(const Json& game) {
  int n = 0;
  if (game.is_object() && game.contains("customers"))
    for (const Json& c : game["customers"]) n += Value(c, "state", "") != "leaving";
  return n;
}

}  // namespace

Bot::Bot(Link& link, BotConfig config) : link_(link), config_(std::move(config)) {
  hands_ = config_.touchOnly ? MakeTouchHands(link_) : MakeVerbHands(link_);
  eyes_ = std::make_unique<Eyes>(link_);
  eyes_->stopRequested = [this] { return stopRequested && stopRequested(); };
  if (!hands_) return;
  counter_ = std::make_unique<Counter>(*eyes_, *hands_);
  if (const Strategy* s = FindStrategy(config_.strategy))
    shopkeeper_ = std::make_unique<Shopkeeper>(link_, *hands_, *s);
}

Bot::~Bot() = default;

bool Bot::Fail(std::string* error, const std::string& why) {
  *error = why + " (" + Eyes::Describe(eyes_->Game()) + ")";
  return false;
}

bool Bot::PressWhenOffered(const std::string& button, std::string* error) {
  if (!eyes_->WaitUntil(
          *hands_, [&](const Json& g) { return Eyes::Offered(g, button); }, 15, "the " + button + " button", error, 10))
    return false;
  hands_->Press(kButtons + button);
  hands_->Wait(2);
  return true;
}

bool Bot::PressOnScreen(const std::string& path, std::string* error) {
  if (!eyes_->WaitUntil(
          *hands_, [&](const Json&) { return eyes_->OnScreen(path); }, 10, path + " on screen", error, 10))
    return false;
  // Something may lie over it for a moment (an ad, a notice, a panel just opening): put away what
  // can be put away and try again, a few times.
  for (int attempt = 0; attempt < 6; ++attempt) {
    if (hands_->Press(path)) {
      hands_->Wait(2);
      return true;
    }
    eyes_->DismissInterruptions(*hands_);
    hands_->Wait(60);
  }
  return Fail(error, "cannot press " + path);
}

bool Bot::CloseStartPanels() {
  // Closing one may bring up the next (or an ad): until nothing is left in the way.
  bool any = false;
  for (int round = 0; round < 10; ++round) {
    bool now = eyes_->DismissInterruptions(*hands_);
    for (const char* close : {"HUD/welcomeScreen/Card/CloseWelcome", "HUD/ObjectiveScreen/Card/CloseObjective"})
      if (eyes_->OnScreen(close)) {
        hands_->Press(close);
        hands_->Wait(30);
        now = true;
      }
    if (!now) break;
    any = true;
  }
  return any;
}

bool Bot::EmptyHands(std::string* error) {
  if (HeldUnits(eyes_->Game()) < 0) return true;
  // A box still in hand would keep the bot from the counter: it goes down on the floor ahead,
  // to be fetched on a later errand.
  const std::vector<Json> cams = eyes_->FindComponent("Camera");
  if (cams.empty()) return Fail(error, "no camera to look with");
  const glm::vec3 eye = Eyes::Where(cams.front());
  for (float yawOffset : {0.f, 90.f, -90.f, 180.f}) {
    const float yaw = glm::radians(Element(cams.front(), "euler", 1) + yawOffset);
    hands_->LookAt({eye.x + 1.2f * std::sin(yaw), 0.05f, eye.z + 1.2f * std::cos(yaw)});
    if (!Eyes::Offered(eyes_->Game(), "DropBtn")) continue;
    hands_->Press(kButtons + "DropBtn");
    std::string ignored;
    if (eyes_->WaitUntil(
            *hands_, [](const Json& g) { return HeldUnits(g) < 0; }, 3, "empty hands", &ignored, 15))
      return true;
  }
  return Fail(error, "cannot put the box in hand down");
}

bool Bot::WalkNear(const glm::vec3& at, float within, std::string* error) {
  if (hands_->WalkTo({at.x, 0.f, at.z}, within)) return true;
  // Held up on the way (a customer in the aisle): once more, a little less exact.
  hands_->Wait(30);
  if (hands_->WalkTo({at.x, 0.f, at.z}, within + 0.3f)) return true;
  char where[64];
  std::snprintf(where, sizeof where, "(%.1f, %.1f)", at.x, at.z);
  return Fail(error, std::string("cannot walk to ") + where);
}

bool Bot::StartGame(std::string* error) {
  if (!hands_) {
    *error = "no hands for this mode in this build";
    return false;
  }
  // Splash and loading (the consent question on the way) lead to the main menu.
  if (!eyes_->WaitUntil(
          *hands_, [&](const Json&) { return eyes_->scene() == kMenuScene || eyes_->scene() == kShopScene; }, 60,
          "the main menu", error))
    return false;
  if (eyes_->scene() == kMenuScene) {
    hands_->Wait(60);
    const std::string play = "MainMenuCanvas/PlayButton";
    for (int attempt = 0; attempt < 3 && eyes_->scene() != kShopScene; ++attempt) {
      eyes_->DismissInterruptions(*hands_);
      if (!PressOnScreen(play, error)) return false;
      eyes_->WaitUntil(
          *hands_, [&](const Json&) { return eyes_->scene() == kShopScene; }, 15, "the shop", error);
    }
    if (eyes_->scene() != kShopScene) return false;
  }
  hands_->Wait(60);
  CloseStartPanels();
  error->clear();
  return true;
}

bool Bot::FinishTutorial(std::string* error) {
  if (!hands_) return StartGame(error);
  Json game = eyes_->Game();
  if (Number(game, "day") > 1) return true;  // the tutorial day is behind this save
  for (int guard = 0; guard < 40; ++guard) {
    if (eyes_->Stopped()) {
      *error = "stopped";
      return false;
    }
    CloseStartPanels();
    game = eyes_->Game();
    if (Number(game, "day") > 1) {
      dayPlayed_ = static_cast<int>(Number(game, "day")) - 1;
      return true;
    }
    const std::string step = Step(game);
    if (!TutorialStep(step, error)) return false;
  }
  return Fail(error, "the tutorial does not end");
}

bool Bot::TutorialStep(const std::string& step, std::string* error) {
  auto moved = [&](const Json& g) { return Step(g) != step || Number(g, "day") > 1; };
  auto next = [&](double seconds) {
    return eyes_->WaitUntil(*hands_, moved, seconds, "the tutorial past " + step, error, 15);
  };
  if (step == "LookAround") {
    // A glance down at the floor ahead.
    const std::vector<Json> cams = eyes_->FindComponent("Camera");
    if (cams.empty()) return Fail(error, "no camera to look with");
    const glm::vec3 eye = Eyes::Where(cams.front());
    const float yaw = glm::radians(Element(cams.front(), "euler", 1));
    hands_->LookAt(eye + glm::vec3(3.f * std::sin(yaw), -1.f, 3.f * std::cos(yaw)));
    std::string ignored;
    if (eyes_->WaitUntil(*hands_, moved, 4, "the tutorial past " + step, &ignored, 15)) return true;
    // The hint can stay up after the look has counted (an ad came in between): walking on
    // moves the tutorial along all the same.
    return UnpackAndPickUp(error) && next(6);
  }
  if (step == "MoveAround" || step == "PickedDeliveryItems") return UnpackAndPickUp(error) && next(6);
  if (!ResumeStep(step, error)) return false;
  if (step == "PutInToShelf") return FillShelf(error) && next(6);
  if (step == "BoxPutInToBasket") return BinTheBox(error) && next(6);
  if (step == "SetPrice") return SetFirstPrice(error) && next(6);
  if (step == "OpenShop") return OpenShop(error) && next(10);
  if (step == "GoCashCounter") return counter_->StepBehind(error) && next(10);
  if (step == "CheckOut" || step == "FastDelivery") return Serve(moved, 300, false, "the tutorial past " + step, error);
  if (step == "leaveCashCounter") return counter_->Leave(error) && next(10);
  if (step == "InteractComputer") return UseComputer(error) && next(10);
  if (step == "OrderSomeItems") return OrderWater(error) && next(10);
  if (step == "ProcessComplete" || step == "EndDay") {
    // The rest of the first day, as on any other.
    const int day = static_cast<int>(Number(eyes_->Game(), "day"));
    if (!Serve(Closed, DaySeconds(eyes_->Game()) * 1.5, false, "the shop's closing time", error)) return false;
    if (!ServeTheEvening(error) || !EndTheDay(error)) return false;
    dayPlayed_ = day;
    return true;
  }
  return Fail(error, "an unknown tutorial step \"" + step + "\"");
}

bool Bot::UnpackAndPickUp(std::string* error) {
  // The first deliveries stand in the storage room: a big box that unpacks into a shelf, and a
  // small one with its goods.
  if (!eyes_->WaitUntil(
          *hands_, [&](const Json&) { return !eyes_->Find("Interactive Box").empty(); }, 15, "the first delivery",
          error))
    return false;
  const std::vector<Json> big = eyes_->Find("BigBox");
  if (!big.empty()) {
    shelf_ = Eyes::Where(big.front());
    shelfKnown_ = true;
    if (!WalkNear({shelf_.x, 0.f, shelf_.z - 2.2f}, 0.4f, error)) return false;
    hands_->LookAt(shelf_);
    if (!PressWhenOffered("UnpackItem", error)) return false;
    hands_->Wait(40);
  }
  if (HeldUnits(eyes_->Game()) > 0) return true;
  const std::vector<Json> small = eyes_->Find("Interactive Box");
  if (small.empty()) return Fail(error, "no box to pick up");
  const glm::vec3 box = Eyes::Where(small.front());
  if (!WalkNear({box.x, 0.f, box.z - 1.8f}, 0.4f, error)) return false;
  hands_->LookAt(box);
  if (!PressWhenOffered("PickUp", error)) return false;
  return eyes_->WaitUntil(
      *hands_, [](const Json& g) { return HeldUnits(g) > 0; }, 5, "the box in hand", error, 10);
}

bool Bot::PickUpAnyBox(std::string* error) {
  const std::vector<Json> boxes = eyes_->Find("Interactive Box");
  if (boxes.empty()) return Fail(error, "no box to pick up");
  const glm::vec3 box = Eyes::Where(boxes.front());
  if (!WalkNear({box.x, 0.f, box.z - 1.8f}, 0.4f, error)) return false;
  hands_->LookAt(box);
  if (!PressWhenOffered("PickUp", error)) return false;
  return eyes_->WaitUntil(
      *hands_, [](const Json& g) { return HeldUnits(g) >= 0; }, 5, "the box in hand", error, 10);
}

bool Bot::ResumeStep(const std::string& step, std::string* error) {
  const Json game = eyes_->Game();
  if (step == "PutInToShelf" && HeldUnits(game) <= 0) {
    // A box emptied onto the shelf before the restart stays empty; the full one is the one wanted.
    if (!eyes_->Find("BigBox").empty()) return UnpackAndPickUp(error);
    return PickUpAnyBox(error);
  }
  if (step == "BoxPutInToBasket" && HeldUnits(game) < 0) return PickUpAnyBox(error);
  static const char* const kAfterOpening[] = {
      "GoCashCounter",    "CheckOut",       "FastDelivery",    "leaveCashCounter",
      "InteractComputer", "OrderSomeItems", "ProcessComplete", "EndDay"};
  for (const char* s : kAfterOpening)
    if (step == s && !ShopOpen(game) && !Closed(game)) {
      if (!EmptyHands(error) || !OpenShop(error)) return false;
      break;
    }
  // The step is done by leaving the counter: a restart put the player elsewhere.
  if (step == "leaveCashCounter" && !Counter::Behind(eyes_->Game())) return counter_->StepBehind(error);
  if (step == "OrderSomeItems" && !eyes_->OnScreen(kComputer + "Shop")) {
    if (Counter::Behind(eyes_->Game()) && !counter_->Leave(error)) return false;
    return UseComputer(error);
  }
  return true;
}

bool Bot::KnowTheShelf(std::string* error) {
  if (shelfKnown_) return true;
  // Resumed after the big box was unpacked: the shelf it became.
  const std::vector<Json> shelves = eyes_->Find("GeneralShelf");
  if (shelves.empty()) return Fail(error, "no shelf from the first delivery");
  shelf_ = Eyes::Where(shelves.front());
  shelfKnown_ = true;
  return true;
}

bool Bot::FillShelf(std::string* error) {
  if (!KnowTheShelf(error)) return false;
  if (!WalkNear({shelf_.x, 0.f, shelf_.z - 1.9f}, 0.3f, error)) return false;
  for (float rowY : {0.6f, 0.95f, 1.3f}) {
    hands_->LookAt({shelf_.x + 0.2f, rowY, shelf_.z});
    for (int i = 0; i < 8 && HeldUnits(eyes_->Game()) > 0; ++i) {
      const Json game = eyes_->Game();
      if (!Eyes::Offered(game, "FillShelfBtn")) break;  // this row is full
      hands_->Press(kButtons + "FillShelfBtn");
      hands_->Wait(15);
    }
    if (HeldUnits(eyes_->Game()) <= 0) return true;
  }
  return HeldUnits(eyes_->Game()) <= 0 || Fail(error, "the box does not empty onto the shelf");
}

bool Bot::BinTheBox(std::string* error) {
  const std::vector<Json> bins = eyes_->Find("BoxDestroyer");
  if (bins.empty()) return Fail(error, "no bin for the empty box");
  const glm::vec3 bin = Eyes::Where(bins.front());
  if (!WalkNear({bin.x + 2.f, 0.f, bin.z}, 0.3f, error)) return false;
  hands_->LookAt({bin.x, 1.f, bin.z});
  if (!PressWhenOffered("DropBtn", error)) return false;
  hands_->Wait(60);
  return true;
}

bool Bot::SetFirstPrice(std::string* error) {
  if (!KnowTheShelf(error)) return false;
  if (!WalkNear({shelf_.x, 0.f, shelf_.z - 1.6f}, 0.3f, error)) return false;
  std::vector<glm::vec3> tags;
  for (const Json& o : eyes_->Find("PriceTag")) tags.push_back(Eyes::Where(o));
  std::sort(tags.begin(), tags.end(), [](const glm::vec3& a, const glm::vec3& b) {
    return a.y != b.y ? a.y < b.y : (a.x != b.x ? a.x < b.x : a.z < b.z);
  });
  if (tags.size() < 2) return Fail(error, "no price tag on the filled row");
  // Square in front of the tag: seen from the side, the row's edge hides it.
  if (!WalkNear({tags[1].x, 0.f, tags[1].z - 1.5f}, 0.3f, error)) return false;
  // The tag is a few centimetres tall: when the ray still meets the row, a little higher.
  for (float up : {0.f, 0.012f, -0.012f}) {
    hands_->LookAt(tags[1] + glm::vec3(0.f, up, 0.f));
    if (Eyes::Offered(eyes_->Game(), "ChangePriceBtn")) break;
  }
  if (!PressWhenOffered("ChangePriceBtn", error)) return false;
  if (!PressOnScreen("HUD/PanelPrices/Frame/Content/PlusButton", error)) return false;
  for (int i = 1; i < 5; ++i) hands_->Press("HUD/PanelPrices/Frame/Content/PlusButton");
  if (!PressOnScreen("HUD/PanelPrices/Frame/ConfirmArea/ConfirmPrice", error)) return false;
  return true;
}

bool Bot::OpenShop(std::string* error) {
  if (!WalkNear({0.3f, 0.f, 2.f}, 0.3f, error)) return false;
  // An advertisement that comes up as the door is pressed takes the press: put away, pressed again.
  for (int attempt = 0;; ++attempt) {
    hands_->LookAt({0.f, 1.1f, 0.f});
    if (!PressWhenOffered("BtnInteract", error)) return false;
    if (eyes_->WaitUntil(*hands_, ShopOpen, 5, "the shop to open", error, 10)) return true;
    if (attempt == 2) return false;
    eyes_->DismissInterruptions(*hands_);
  }
}

bool Bot::UseComputer(std::string* error) {
  if (!hands_->WalkToObject("InteractComputer", 1.2f)) return Fail(error, "cannot walk to the computer");
  hands_->LookAtObject("InteractComputer");
  return PressWhenOffered("BtnInteract", error);
}

bool Bot::OrderWater(std::string* error) {
  const std::string shop = kComputer + "shopPage/";
  const std::string water = shop + "Catalogue/CatalogueTabs/General/Content/WATER";
  for (const std::string& p : {kComputer + "Shop", shop + "Catalogue/CategoryTabs/TabGeneral", water + "/Adding/+",
                               water + "/AdToBasket", shop + "PanelBasket/OrderBtn"})
    if (!PressOnScreen(p, error)) return false;
  hands_->Wait(5);
  return PressOnScreen("crossBtn", error);
}

bool Bot::Serve(const std::function<bool(const Json&)>& until, double seconds, bool errands, const std::string& what,
                std::string* error) {
  // Game time, from the replies: the same run whatever the link's speed.
  double start = -1, lastBusy = 0, nextErrand = 0;
  int lastPending = 0;
  // A clock that stops (a game paused for good) must not hold the bot for ever either: every
  // round lets at least a few frames pass.
  for (int round = 0;; ++round) {
    if (round > seconds * 60 / 2) return Fail(error, "the clock stands still while serving until " + what);
    const Json reply = eyes_->State();
    static const Json kNone;
    const Json& game = reply.is_object() && reply.contains("game") ? reply["game"] : kNone;
    if (!game.is_object()) return Fail(error, "the game does not answer: " + Value(reply, "error", std::string()));
    if (until(game)) return true;
    if (eyes_->Stopped()) {
      *error = "stopped";
      return false;
    }
    const double now = Number(reply, "time");
    if (start < 0) start = lastBusy = nextErrand = now;
    if (now - start > seconds) return Fail(error, "gave up serving until " + what);
    if (eyes_->DismissInterruptions(*hands_)) continue;
    if (!Counter::Behind(game)) {
      if (!EmptyHands(error) || !counter_->StepBehind(error)) return false;
      continue;
    }
    if (Queueing(game)) {
      if (!ServeAtTheCounter(error)) return false;
      lastBusy = now;
      continue;
    }
    // Nobody queues: an errand, if there may be one worth leaving the counter for: soon after a
    // delivery has come in, else now and then (every time out costs a walk, and now and then an
    // ad break).
    const int pending = Pending(game);
    if (pending < lastPending) nextErrand = std::min(nextErrand, now);
    lastPending = pending;
    if (errands && shopkeeper_ && now - lastBusy >= 10 && now >= nextErrand && !Closed(game)) {
      if (!counter_->Leave(error)) return false;
      // An errand that goes wrong (a customer in the aisle, say) waits for a quieter moment;
      // the counter comes first.
      std::string trouble;
      const bool did = shopkeeper_->Errand(30, &trouble);
      if (trouble == "stopped" || eyes_->Stopped()) {
        *error = "stopped";
        return false;
      }
      const double every = shopkeeper_->strategy().errandEvery;
      nextErrand = now + (did ? 10 : trouble.empty() ? every : every + 120);
      lastBusy = now;
      continue;
    }
    // Customers take seconds to walk up to the counter, and longer to shop: no need to look
    // more often.
    hands_->Wait(Shopping(game) > 0 ? 120 : 240);
  }
}

bool Bot::ServeAtTheCounter(std::string* error) {
  bool served = false;
  if (counter_->ServeOne(20, &served, error)) {
    troubles_ = 0;
    return true;
  }
  // One customer gone wrong (a view that did not open, a payment that would not take) is worth
  // another look; the same again and again is the bot stuck.
  if (*error == "stopped" || ++troubles_ > 3) return false;
  error->clear();
  return true;
}

bool Bot::ServeTheEvening(std::string* error) {
  // After closing time the door is shut; whoever is still inside is served, then END THE DAY.
  // Its figures come up once the last customer has gone.
  constexpr double kEveningSeconds = 600, kQuietSeconds = 20;
  auto dayEndOrQueue = [&](const Json& g) { return Queueing(g) || eyes_->OnScreen("dayEnd"); };
  double start = -1, lastBusy = 0;
  for (int round = 0;; ++round) {
    if (round > kEveningSeconds * 60 / 2) return Fail(error, "the clock stands still in the evening");
    if (eyes_->Stopped()) {
      *error = "stopped";
      return false;
    }
    const Json reply = eyes_->State();
    static const Json kNone;
    const Json& game = reply.is_object() && reply.contains("game") ? reply["game"] : kNone;
    if (!game.is_object()) return Fail(error, "the game does not answer: " + Value(reply, "error", std::string()));
    const double now = Number(reply, "time");
    if (start < 0) start = lastBusy = now;
    if (now - start > kEveningSeconds) return Fail(error, "the evening does not end");
    if (eyes_->OnScreen("dayEnd") || eyes_->OnScreen("NextDay")) return true;
    if (eyes_->DismissInterruptions(*hands_)) continue;
    if (Queueing(game)) {
      if (!Counter::Behind(game) && (!EmptyHands(error) || !counter_->StepBehind(error))) return false;
      if (!ServeAtTheCounter(error)) return false;
      lastBusy = now;
      continue;
    }
    // Nobody left to come, or nobody has come for a while: out from behind the counter.
    if (Counter::Behind(game) && (Shopping(game) == 0 || now - lastBusy >= kQuietSeconds)) {
      if (!counter_->Leave(error)) return false;
      std::string ignored;
      eyes_->WaitUntil(*hands_, dayEndOrQueue, 30, "the day's end", &ignored, 30);
      continue;
    }
    hands_->Wait(60);
  }
}

bool Bot::EndTheDay(std::string* error) {
  // The day's figures, unless they are up already.
  if (!eyes_->OnScreen("NextDay") && !PressOnScreen("dayEnd", error)) return false;
  // The shop reloads with a fresh clock (the day's number has gone up with the evening already).
  auto morning = [&](const Json& g) {
    return !Value(g, "dayEnd", true) && Number(g, "dayTime") < 1.0 && !ShopOpen(g) && !eyes_->OnScreen("NextDay");
  };
  // An advertisement can come over the panel at any moment and take the press: put away, and
  // the button pressed again while the morning does not come.
  for (int attempt = 0;; ++attempt) {
    if (!PressOnScreen("NextDay", error)) return false;
    if (eyes_->WaitUntil(*hands_, morning, attempt < 2 ? 10 : 30, "the next morning", error)) break;
    if (attempt == 2 || !eyes_->OnScreen("NextDay")) return false;
    eyes_->DismissInterruptions(*hands_);
  }
  hands_->Wait(30);
  CloseStartPanels();
  return true;
}

bool Bot::PlayDay(std::string* error) {
  if (!hands_) return StartGame(error);
  if (!shopkeeper_) {
    *error = "unknown strategy \"" + config_.strategy + "\"";
    return false;
  }
  error->clear();
  CloseStartPanels();
  const Json game = eyes_->Game();
  if (!game.is_object() || eyes_->scene() != kShopScene) return Fail(error, "not in the shop");
  const int day = static_cast<int>(Number(game, "day"));
  if (!ShopOpen(game) && !Closed(game)) {
    if (!shopkeeper_->PrepareShop(error)) return false;
    if (!OpenShop(error)) return false;
  }
  if (!Serve(Closed, DaySeconds(eyes_->Game()) * 1.5, true, "the shop's closing time", error)) return false;
  if (!ServeTheEvening(error) || !EndTheDay(error)) return false;
  dayPlayed_ = day;
  return true;
}

}  // namespace bot

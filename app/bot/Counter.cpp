#include "app/bot/Counter.h"

#include <cmath>
#include <cstdio>

namespace bot {
namespace {

const std::string kTerminal = "Payment/CardTerminal/";
const std::string kDrawer = "Payment/CashDrawer/";
constexpr int kAttempts = 3;

double Number(const Json& j, const char* key) { return Eyes::Number(j, key); }
std::string Text(const Json& j, const char* key) {
  return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}
const Json& Register(const Json& game) {
  static const Json none;
  return game.is_object() && game.contains("register") && game["register"].is_object() ? game["register"] : none;
}
bool Paying(const Json& game) { return !Text(Register(game), "paymentMode").empty(); }
bool LayingOut(const Json& game) {
  return game.is_object() && Value(Value(game, "flags", Json()), "IsBusyWithItems", false);
}

}  // namespace

bool Counter::Behind(const Json& game) { return Value(Register(game), "locked", false); }

bool Counter::StepBehind(std::string* error) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // An advertisement or the idle break over the view first runs its course.
    for (int i = 0; i < 20 && eyes_.DismissInterruptions(hands_); ++i) {
    }
    const Json game = eyes_.Game();
    if (Behind(game)) return true;
    // The counter's leave button left up on the walking view bars the way back in: put it away.
    if (Eyes::Offered(game, "LeaveCash")) {
      hands_.Press("HUD/Gameplay/LeaveCash");
      hands_.Wait(10);
    }
    if (!hands_.WalkToObject("CashCounter", attempt == 0 ? 1.2f : 0.8f)) hands_.WalkToObject("CashierTrigger", 1.f);
    hands_.LookAtObject("CashierTrigger");
    hands_.TapWorld("CashierTrigger");
    std::string ignored;
    if (eyes_.WaitUntil(hands_, Behind, 1.0, "the counter's view", &ignored, 10)) return true;
    // The tap went elsewhere (something stood in front of the trigger for a moment), but the
    // hand button offers the counter: a thumb on it.
    const Json now = eyes_.Game();
    const Json target = Value(now, "target", Json());
    if (Eyes::Offered(now, "BtnInteract") && target.is_object() &&
        Value(target, "path", "").find("CashierTrigger") != std::string::npos) {
      hands_.Press("HUD/Gameplay/BtnInteract");
      if (eyes_.WaitUntil(hands_, Behind, 1.0, "the counter's view", &ignored, 10)) return true;
    }
    if (eyes_.Stopped()) break;
  }
  if (eyes_.Stopped()) {
    *error = "stopped";
    return false;
  }
  *error = "cannot step behind the counter (" + Eyes::Describe(eyes_.Game()) + ")";
  return false;
}

bool Counter::Leave(std::string* error) {
  for (int tries = 0; tries < 20; ++tries) {
    const Json game = eyes_.Game();
    if (!Behind(game)) return true;
    if (Eyes::Offered(game, "LeaveCash")) {
      hands_.Press("HUD/Gameplay/LeaveCash");
      if (eyes_.WaitUntil(
              hands_, [](const Json& g) { return !Behind(g); }, 3.0, "the walking view", error, 10))
        return true;
      continue;
    }
    if (LayingOut(game) || Paying(game)) {
      bool served = false;
      if (!ServeOne(30, &served, error)) return false;
      continue;
    }
    if (eyes_.Stopped()) {
      *error = "stopped";
      return false;
    }
    eyes_.DismissInterruptions(hands_);
    hands_.Wait(30);
  }
  *error = "the counter's leave button is never offered (" + Eyes::Describe(eyes_.Game()) + ")";
  return false;
}

bool Counter::ServeOne(double seconds, bool* served, std::string* error) {
  *served = false;
  // Someone is laying goods out, or already paying; or nobody queues any more.
  auto ready = [](const Json& g) {
    return LayingOut(g) || Paying(g) || Number(Register(g), "productsOnCounter") > 0 ||
           Number(Register(g), "queueLength") == 0;
  };
  if (!eyes_.WaitUntil(hands_, ready, seconds, "a customer at the counter", error, 20)) {
    // Someone queues but never steps up (held up on the way): not this call's failure.
    if (error->rfind("gave up", 0) != 0) return false;
    error->clear();
    return true;
  }
  Json game = eyes_.lastGame();
  if (!LayingOut(game) && !Paying(game) && Number(Register(game), "productsOnCounter") == 0) return true;
  const std::string serving = Text(Register(game), "servingId");

  bool gone = false;
  if (!Scan(serving, &gone, error)) return false;
  if (gone) return true;
  if (eyes_.Stopped()) {
    *error = "stopped";
    return false;
  }

  const Json reg = Register(eyes_.lastGame());
  const std::string mode = Text(reg, "paymentMode"), payer = Text(reg, "servingId");
  const double due = Number(reg, "due");
  // The customer holds out its card or its cash (a moment after the register asks): a tap on it
  // opens the terminal or the drawer, unless they are open already.
  const std::string ok = mode == "card" ? kTerminal + "KeyCheck" : kDrawer + "CashOk";
  for (int attempt = 0; attempt < kAttempts && !eyes_.OnScreen(ok); ++attempt) {
    std::string hand;
    for (int look = 0; look < 24 && hand.empty(); ++look) {
      for (const Json& o : eyes_.Find(mode == "card" ? "Bankcard" : "CashHandy"))
        if (!payer.empty() && Value(o, "path", "").find(payer) != std::string::npos) hand = o["path"];
      if (!hand.empty()) break;
      // The register's word on the payment can run ahead of the customer (the one before has
      // only just paid): nothing to take yet, the next round looks again.
      const Json now = Register(eyes_.Game());
      if (Text(now, "servingId") != payer || Text(now, "paymentMode") != mode) return true;
      hands_.Wait(15);
    }
    if (hand.empty()) return true;
    hands_.LookAtObject(hand);
    hands_.TapWorld(hand);
    std::string ignored;
    eyes_.WaitUntil(
        hands_, [&](const Json&) { return eyes_.OnScreen(ok); }, 4.0, "the payment view", &ignored, 15);
  }
  if (!eyes_.OnScreen(ok)) {
    *error = "the " + mode + " payment view never opens (" + Eyes::Describe(eyes_.Game()) + ")";
    return false;
  }
  hands_.Wait(20);  // the camera settles on the terminal or the drawer
  if (!(mode == "card" ? PayByCard(reg, error) : PayInCash(reg, error))) return false;
  hands_.Wait(30);  // the view flies back along the counter
  ++served_;
  takings_ += due;
  *served = true;
  return true;
}

bool Counter::Scan(const std::string& serving, bool* gone, std::string* error) {
  // Products keep arriving while the customer lays them down: tap each as it lands, until the
  // register asks for payment. A tapped product slides past the scanner on its own.
  const int kPolls = 60;
  for (int poll = 0; poll < kPolls; ++poll) {
    const Json game = eyes_.Game();
    const Json& reg = Register(game);
    if (Paying(game)) return true;
    if (Text(reg, "servingId") != serving && !serving.empty()) {
      *gone = true;  // walked off before paying
      return true;
    }
    if (!LayingOut(game) && Number(reg, "productsOnCounter") == 0 && Number(reg, "queueLength") == 0) {
      *gone = true;
      return true;
    }
    if (eyes_.Stopped()) {
      *error = "stopped";
      return false;
    }
    if (eyes_.DismissInterruptions(hands_)) continue;
    bool tapped = false;
    for (const Json& k : eyes_.FindComponent("InteractWithItem")) {
      const std::string path = Value(k, "path", "");
      if (path.find("CounterSlots") == std::string::npos) continue;
      hands_.LookAtObject(path);
      hands_.TapWorld(path);
      tapped = true;
    }
    hands_.Wait(tapped ? 40 : 20);
  }
  const Json game = eyes_.Game();
  // A customer with nothing to pay for is sent on its way by the register itself.
  if (Number(Register(game), "productsOnCounter") == 0 && !Paying(game)) {
    *gone = true;
    return true;
  }
  *error = "the register never asks for payment (" + Eyes::Describe(game) + ")";
  return false;
}

bool Counter::WaitPaid(const std::string& serving, std::string* error) {
  std::string ignored;
  if (eyes_.WaitUntil(
          hands_, [&](const Json& g) { return Text(Register(g), "servingId") != serving; }, 3.0, "the payment",
          &ignored, 15))
    return true;
  if (ignored == "stopped") *error = ignored;
  return false;
}

bool Counter::PayByCard(const Json& reg, std::string* error) {
  const std::string serving = Text(reg, "servingId");
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // What the register's screen shows ("12.50$"), else the due as the report gives it.
    std::string amount = Text(reg, "totalText");
    if (!amount.empty() && amount.back() == '$') amount.pop_back();
    if (amount.empty() || attempt > 0) {
      char text[32];
      std::snprintf(text, sizeof text, "%.2f", Number(reg, "due"));
      amount = text;
    }
    // Whatever is on the terminal's display goes first.
    const Json display = eyes_.FindPath(kTerminal + "Display/Amount");
    const size_t typed = display.is_null() ? 0 : Value(display, "text", "").size();
    for (size_t i = 0; i < typed; ++i) hands_.Press(kTerminal + "Keydel");
    for (char c : amount) hands_.Press(kTerminal + "Key" + c);
    hands_.Press(kTerminal + "KeyCheck");
    if (WaitPaid(serving, error)) return true;
    if (*error == "stopped") return false;
  }
  *error = "the card payment is refused (" + Eyes::Describe(eyes_.Game()) + ")";
  return false;
}

void Counter::CountOutChange(double change) {
  struct Piece {
    long cents;
    const char* button;
  };
  static const Piece kPieces[] = {{5000, "$50"}, {2000, "$20"}, {1000, "$10"}, {500, "$5"}, {100, "$1"},
                                  {50, "50c"},   {25, "25c"},   {10, "10c"},   {5, "5c"},   {1, "1c"}};
  long cents = std::lround(change * 100);
  for (const Piece& p : kPieces)
    for (; cents >= p.cents; cents -= p.cents) hands_.Press(kDrawer + p.button);
}

bool Counter::PayInCash(const Json& reg, std::string* error) {
  const std::string serving = Text(reg, "servingId");
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const Json now = Register(eyes_.Game());
    // Take back anything already laid down, then count the change afresh.
    for (int undo = 0; undo < 100 && Number(Register(eyes_.Game()), "changeLaidDown") > 0.001; ++undo)
      hands_.Press(kDrawer + "Undo");
    CountOutChange(Number(now.is_object() && now.contains("changeDue") ? now : reg, "changeDue"));
    hands_.Press(kDrawer + "CashOk");
    if (WaitPaid(serving, error)) return true;
    if (*error == "stopped") return false;
  }
  *error = "the change is refused (" + Eyes::Describe(eyes_.Game()) + ")";
  return false;
}

}  // namespace bot

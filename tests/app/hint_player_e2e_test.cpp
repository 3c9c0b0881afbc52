// A new player who knows nothing but what the screen shows plays a fresh save at phone size, ads
// on as shipped, through a real `tovimart --headless --automation stdio`: the hint card's words,
// the yellow pin and the pinned button say what to do; presses on what is shown, drags across the
// look pad and the on-screen stick are all it does. No object names, no poses, no saved values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/common/GameProcess.h"
#include "tests/common/TempDir.h"

namespace {

using nlohmann::json;

constexpr float kCentreX = 960.f, kCentreY = 540.f;  // the middle of the 1920x1080 reference canvas
constexpr float kAimTolerance = 30.f;                // pixels off the middle that count as aimed

// The pin (or the arrow at the screen's edge) where the player sees it.
struct Pin {
  float x = 0, y = 0, angle = 0;
  bool onScreen = false;
};

// What is on the screen at one moment.
struct Screen {
  int scene = -1;
  double time = 0;                  // seconds of game time
  std::string title, text;          // the hint card
  std::set<std::string> offered;    // action buttons shown and pressable
  std::vector<std::string> pinned;  // buttons with the pointing hand on them
  std::vector<std::string> panels;  // full-screen panels and screens
  std::optional<Pin> pin;
  json game;
};

class ScreenPlayer {
 public:
  explicit ScreenPlayer(testing_game::GameProcess& p) : p_(p) {}

  json Call(json req) {
    req["id"] = ++id_;
    return p_.Call(req);
  }
  void Wait(int frames) { Call({{"cmd", "step"}, {"frames", frames}}); }
  std::vector<json> Visible(const json& query) {
    std::vector<json> out;
    for (const json& o : Call(query).value("objects", json::array()))
      if (o.value("activeInHierarchy", false)) out.push_back(o);
    return out;
  }

  Screen Look() {
    Screen s;
    const json st = Call({{"cmd", "state"}});
    s.scene = st.value("scene", -1);
    s.time = st.value("time", 0.0);
    s.game = st.value("game", json::object());
    for (const json& b : s.game.value("buttons", json::array()))
      if (b.value("shown", false) && b.value("pressable", false)) s.offered.insert(b.value("name", ""));
    for (const json& p : s.game.value("panels", json::array())) s.panels.push_back(p.get<std::string>());
    for (const json& t : Visible({{"cmd", "find"}, {"name", "Title"}})) {
      const std::string path = t.value("path", "");
      if (path.find("/TutorialHints") == std::string::npos) continue;
      s.title = t.value("text", "");
      const std::vector<json> body = Visible({{"cmd", "find"}, {"path", path.substr(0, path.rfind('/')) + "/Text"}});
      if (!body.empty()) s.text = body.front().value("text", "");
    }
    for (const json& h : Visible({{"cmd", "find"}, {"name", "Hint"}})) {
      const std::string path = h.value("path", "");
      const std::string button = path.substr(0, path.rfind('/'));
      s.pinned.push_back(button.substr(button.rfind('/') + 1));
    }
    for (const json& w : Visible({{"cmd", "find"}, {"name", "WaypointIndicator"}}))
      if (w.contains("waypoint")) {
        const json& wp = w["waypoint"];
        s.pin = Pin{wp["screen"][0].get<float>(), wp["screen"][1].get<float>(), wp.value("angle", 0.f),
                    wp.value("onScreen", false)};
      }
    return s;
  }

  // A press on what the player sees. False (with the game's reason) when it was refused.
  bool Press(const std::string& path, std::string* why = nullptr) {
    const json r = Call({{"cmd", "press"}, {"target", path}});
    Wait(3);
    if (why) *why = r.value("error", "");
    return r.contains("ok");
  }
  bool Drag(float fromX, float fromY, float dx, float dy, int frames = 12) {
    const json r = Call({{"cmd", "drag"}, {"from", {fromX, fromY}}, {"by", {dx, dy}}, {"frames", frames}});
    Wait(3);
    return r.contains("ok");
  }
  // The stick pushed towards `heading` (degrees clockwise from ahead) and held.
  // The thumb goes down on the stick's middle, or on its upper part when the middle is covered.
  void Walk(int frames, float heading = 0.f) {
    const float r = heading * 3.14159265f / 180.f;
    const float bx = std::sin(r) * 140.f, by = -std::cos(r) * 140.f;
    const json reply =
        Call({{"cmd", "drag"}, {"target", "Joystick"}, {"by", {bx, by}}, {"frames", 1}, {"holdFrames", frames - 1}});
    if (reply.contains("ok")) return;
    const std::vector<json> stick = Visible({{"cmd", "find"}, {"name", "Joystick"}});
    if (stick.empty() || !stick.front().contains("size")) {
      ADD_FAILURE() << "the stick cannot be pushed: " << reply.dump();
      return;
    }
    const float x = stick.front()["screen"][0], y = stick.front()["screen"][1], h = stick.front()["size"][1];
    const json again = Call({{"cmd", "drag"},
                             {"from", {x, y - 0.38f * h}},
                             {"to", {x + bx, y + by}},
                             {"frames", 1},
                             {"holdFrames", frames - 1}});
    if (!again.contains("ok") && ++stickRefusals_ == 1)
      ADD_FAILURE() << "the stick is covered: " << reply.dump() << " " << again.dump();
  }

  // Full-screen ads are closed when their Close shows; a consent form is accepted.
  bool CloseAds() {
    for (const char* path : {"ServiceOverlay/FullScreenAd/Close", "ServiceOverlay/ConsentForm/Panel/Consent"})
      if (!Visible({{"cmd", "find"}, {"path", path}}).empty() && Press(path)) {
        ++adsClosed;
        Wait(5);
        return true;
      }
    return false;
  }

  // A screen over the game with buttons of its own (the welcome, the objectives) is closed with
  // the last of them, as a player taps the big button at its bottom.
  bool CloseScreens(const Screen& s) {
    for (const std::string& panel : s.panels) {
      if (panel == "PanelComputer" || panel == "PanelPrices") continue;
      std::vector<json> buttons;
      for (const json& b : Visible({{"cmd", "find"}, {"component", "Button"}}))
        if (b.value("path", "").find("/" + panel + "/") != std::string::npos) buttons.push_back(b);
      if (!buttons.empty() && Press(buttons.back().value("path", ""))) return true;
    }
    return false;
  }

  // The button on an open panel whose caption reads `caption` (the panel's OK, a tab's name).
  std::optional<std::string> ButtonCaptioned(const std::string& panel, const std::string& caption) {
    for (const json& t : Visible({{"cmd", "find"}, {"component", "Text"}})) {
      const std::string path = t.value("path", "");
      if (path.find("/" + panel + "/") == std::string::npos || t.value("text", "") != caption) continue;
      return path.substr(0, path.rfind('/'));
    }
    return std::nullopt;
  }

  // An amount as the screen writes it ("5.92$", "$3.08") in cents; -1 when there is none.
  static long Cents(const std::string& text) {
    std::string digits;
    for (char c : text)
      if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') digits += c;
    if (digits.empty() || digits == ".") return -1;
    return std::lround(std::stod(digits) * 100.0);
  }
  std::string TextAt(const std::string& path) {
    const std::vector<json> t = Visible({{"cmd", "find"}, {"path", path}});
    return t.empty() ? std::string() : t.front().value("text", "");
  }
  bool Tap(const std::string& object) {
    const json r = Call({{"cmd", "tap_world"}, {"target", object}});
    Wait(3);
    return r.contains("ok");
  }

  // One round behind the counter, by what the counter's view shows: the products laid on the
  // counter are tapped, the card or the note held out is taken, the total the register shows is
  // typed on the terminal, or the change the drawer asks for is counted out. True when it acted.
  bool ServeRound() {
    const std::string terminal = "Payment/CardTerminal/", drawer = "Payment/CashDrawer/";
    if (!Visible({{"cmd", "find"}, {"path", terminal + "KeyCheck"}}).empty()) {
      std::string total;
      for (const json& t : Visible({{"cmd", "find"}, {"name", "Total"}}))
        if (t.value("path", "").find("RegisterScreen") != std::string::npos) total = t.value("text", "");
      const long cents = Cents(total);
      if (cents <= 0) return false;
      for (std::size_t i = TextAt(terminal + "Display/Amount").size(); i > 0; --i) Press(terminal + "Keydel");
      char typed[32];
      std::snprintf(typed, sizeof typed, "%ld.%02ld", cents / 100, cents % 100);
      for (const char* c = typed; *c; ++c) Press(terminal + "Key" + *c);
      Press(terminal + "KeyCheck");
      Wait(40);
      ++paidByCard;
      return true;
    }
    if (!Visible({{"cmd", "find"}, {"path", drawer + "CashOk"}}).empty()) {
      long cents = Cents(TextAt(drawer + "Change/ChangeText"));
      if (cents < 0) return false;
      static const std::pair<long, const char*> kPieces[] = {{5000, "$50"}, {2000, "$20"}, {1000, "$10"}, {500, "$5"},
                                                             {100, "$1"},   {50, "50c"},   {25, "25c"},   {10, "10c"},
                                                             {5, "5c"},     {1, "1c"}};
      for (const auto& [value, button] : kPieces)
        for (; cents >= value; cents -= value) Press(drawer + button);
      Press(drawer + "CashOk");
      Wait(40);
      ++paidInCash;
      return true;
    }
    bool acted = false;
    for (const json& k : Visible({{"cmd", "find"}, {"component", "InteractWithItem"}})) {
      const std::string path = k.value("path", "");
      if (path.find("CounterSlots") != std::string::npos && Tap(path)) acted = true;
    }
    for (const char* held : {"Bankcard", "CashHandy"})
      for (const json& h : Visible({{"cmd", "find"}, {"name", held}}))
        if (Tap(h.value("path", ""))) acted = true;
    if (acted) Wait(20);
    return acted;
  }

  // One step on the computer, as its screen offers: the shop's page opened, a product added to
  // the basket, the basket bought, then the computer closed with its X. True when it acted.
  bool ComputerRound() {
    const std::string screen = "HUD/PanelComputer/computerBg/", shop = screen + "shopPage/";
    if (ordered) return Press(screen + "TopBar/crossBtn");
    std::vector<std::string> buttons;
    for (const json& b : Visible({{"cmd", "find"}, {"component", "Button"}}))
      if (b.value("path", "").rfind(screen, 0) == 0) buttons.push_back(b.value("path", ""));
    auto ending = [&](const std::string& tail) -> std::optional<std::string> {
      for (const std::string& b : buttons)
        if (b.size() >= tail.size() && b.compare(b.size() - tail.size(), tail.size(), tail) == 0) return b;
      return std::nullopt;
    };
    if (addedToBasket) {
      if (auto order = ending("/OrderBtn")) {
        ordered = Press(*order);
        Wait(10);
        return ordered;
      }
      return false;
    }
    // The first product card: one box more, then into the basket.
    if (auto add = ending("/AdToBasket")) {
      addedToBasket = Press(*add);
      return addedToBasket;
    }
    if (auto plus = ending("/Adding/+")) return Press(*plus);
    if (auto app = ending("computerBg/Shop")) return Press(*app);
    return false;
  }

  // The view turned until the pin is in the middle: drags towards it, the drag's length learnt
  // from how far the pin moved on the last one.
  bool Aim(int tries = 14) {
    for (int i = 0; i < tries; ++i) {
      const Screen s = Look();
      if (!s.pin) return false;
      const Pin a = *s.pin;
      float bx, by;
      if (!a.onScreen) {
        const float r = a.angle * 3.14159265f / 180.f;
        bx = std::sin(r) * 200.f;
        by = -std::cos(r) * 150.f;
      } else {
        const float ex = a.x - kCentreX, ey = a.y - kCentreY;
        if (std::abs(ex) < kAimTolerance && std::abs(ey) < kAimTolerance) return true;
        bx = std::abs(ex) < kAimTolerance ? 0.f : std::clamp(0.8f * ex / gain_[0], -400.f, 400.f);
        by = std::abs(ey) < kAimTolerance ? 0.f : std::clamp(0.8f * ey / gain_[1], -300.f, 300.f);
        const float length = std::hypot(bx, by);
        if (length < 30.f) {
          // Too short to be a drag rather than a tap: past the spot and back.
          const float ux = length > 1e-3f ? bx / length : 1.f, uy = length > 1e-3f ? by / length : 0.f;
          Drag(1300, 560, bx + ux * 45.f, by + uy * 45.f, 10);
          Drag(1300, 560, -ux * 45.f, -uy * 45.f, 10);
          continue;
        }
      }
      Drag(bx >= 0 ? 1100.f : 1750.f, 560.f, bx, by);
      const Screen after = Look();
      if (a.onScreen && after.pin && after.pin->onScreen) {
        const float moved[2] = {after.pin->x - a.x, after.pin->y - a.y}, dragged[2] = {bx, by};
        for (int k = 0; k < 2; ++k)
          if (std::abs(dragged[k]) >= 40.f) {
            const float g = -moved[k] / dragged[k];
            if (g > 0.3f && g < 8.f) gain_[k] = 0.5f * gain_[k] + 0.5f * g;
          }
      }
    }
    return false;
  }

  // One of the wanted buttons on offer, else a button the pointing hand is on.
  std::optional<std::string> OfferedOf(const std::vector<std::string>& wanted) {
    const Screen s = Look();
    for (const std::string& w : wanted)
      if (s.offered.count(w)) return w;
    for (const std::string& w : s.pinned)
      if (s.offered.count(w)) return w;
    return std::nullopt;
  }
  // The pin's thing is usually under it: the view is lowered in small steps until a button shows.
  std::optional<std::string> ScanDown(const std::vector<std::string>& wanted) {
    for (int i = 0; i < 6; ++i) {
      if (auto w = OfferedOf(wanted)) return w;
      Drag(1300, 400, 0, 45, 8);
    }
    return OfferedOf(wanted);
  }
  // Towards the pin until one of the wanted buttons is offered; round what holds the player up
  // (the pin stands still on the screen while the stick is pushed) by a step aside.
  std::optional<std::string> Approach(const std::vector<std::string>& wanted, int limit = 40) {
    for (int i = 0; i < limit; ++i) {
      if (auto w = OfferedOf(wanted)) return w;
      if (!Aim()) {
        Wait(10);
        continue;
      }
      if (auto w = ScanDown(wanted)) return w;
      Aim();
      const std::optional<Pin> before = Look().pin;
      if (std::getenv("HINT_PLAYER_TRACE") && before)
        std::printf("  approach: pin %s (%.0f, %.0f)\n", before->onScreen ? "on" : "edge", before->x, before->y);
      Walk(25);
      const std::optional<Pin> after = Look().pin;
      const bool moved =
          before && after && (!after->onScreen || std::hypot(after->x - before->x, after->y - before->y) > 4.f);
      if (moved) {
        stuck_ = 0;
        continue;
      }
      // Held up by a wall: along it, a step aside at a time, until a step ahead goes through (a
      // doorway); the pin then drops towards the bottom of the screen as its thing comes nearer.
      ++stuck_;
      bool through = false;
      for (int k = 0; k < 12 && !through; ++k) {
        Walk(24, 90.f * static_cast<float>(side_));
        const std::optional<Pin> a = Look().pin;
        Walk(20);
        const std::optional<Pin> b = Look().pin;
        through = a && b && a->onScreen && b->onScreen && b->y - a->y > 25.f;
      }
      if (through) continue;
      side_ = -side_;
      // Still no way: a look elsewhere and a walk that way, as someone lost in a shop tries.
      if (stuck_ >= 2) {
        random_ = random_ * 1103515245u + 12345u;
        const float turn = 120.f + static_cast<float>((random_ >> 8) % 280u);
        Drag(1300, 560, (random_ >> 20) % 2 ? turn : -turn, 0);
        Walk(40 + static_cast<int>((random_ >> 12) % 50u));
      }
    }
    return std::nullopt;
  }

  // The buttons whose captions the hint names, in the order it names them. The captions are read
  // off the buttons themselves.
  std::vector<std::string> Named(const std::string& text) {
    if (captions_.empty())
      for (const json& t : Call({{"cmd", "find"}, {"component", "Text"}}).value("objects", json::array())) {
        const std::string path = t.value("path", ""), caption = t.value("text", "");
        if (path.rfind("HUD/Gameplay/", 0) != 0 || caption.size() < 2) continue;
        if (std::any_of(caption.begin(), caption.end(),
                        [](char c) { return std::islower(static_cast<unsigned char>(c)); }))
          continue;
        const std::string rest = path.substr(13);
        captions_[caption] = rest.substr(0, rest.find('/'));
      }
    std::vector<std::pair<std::size_t, std::string>> found;
    for (const auto& [caption, button] : captions_) {
      std::smatch m;
      const std::regex word("\\b" + std::regex_replace(caption, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                            "\\b");
      if (std::regex_search(text, m, word)) found.emplace_back(static_cast<std::size_t>(m.position(0)), button);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (auto& f : found) out.push_back(f.second);
    return out;
  }

  static std::string Describe(const Screen& s) {
    std::ostringstream o;
    o << "hint \"" << s.title << "\" (" << s.text << "), pinned [";
    for (auto& p : s.pinned) o << p << " ";
    o << "], offered [";
    for (auto& b : s.offered) o << b << " ";
    o << "], panels [";
    for (auto& p : s.panels) o << p << " ";
    o << "], pin " << (s.pin ? (s.pin->onScreen ? "on screen" : "at the edge") : "none");
    if (s.pin) o << " (" << s.pin->x << ", " << s.pin->y << ", " << s.pin->angle << ")";
    o << ", day " << s.game.value("day", json()).dump() << " " << s.game.value("clock", json()).dump();
    return o.str();
  }

  int adsClosed = 0;
  int paidByCard = 0, paidInCash = 0;
  bool addedToBasket = false, ordered = false;

 private:
  testing_game::GameProcess& p_;
  int id_ = 0;
  float gain_[2] = {1.6f, 1.6f};  // pin pixels per dragged pixel
  int stickRefusals_ = 0;
  int stuck_ = 0, side_ = 1;  // walks held up in a row, and the side of the next step aside
  unsigned random_ = 7;       // the lost player's choices, the same every run
  std::map<std::string, std::string> captions_;
};

// A copy of the content whose opening hours pass in `seconds`, so the whole day fits the test.
std::filesystem::path ShortDayContent(const std::filesystem::path& dir, int seconds) {
  namespace fs = std::filesystem;
  const fs::path content = dir / "content";
  fs::copy(TOVI_CONTENT_DIR, content, fs::copy_options::recursive);
  std::ifstream in(content / "progress.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::regex duration(R"("shopOpenDuration":\s*[0-9.]+)");
  if (!std::regex_search(text, duration)) ADD_FAILURE() << "progress.json has no shopOpenDuration";
  text = std::regex_replace(text, duration, "\"shopOpenDuration\": " + std::to_string(seconds));
  std::ofstream(content / "progress.json") << text;
  return content;
}

// Every hint of the first day in turn, customers served at the counter by card and in cash, an
// order on the computer, the day ended and the next one begun. HINT_PLAYER_TRACE=1 prints every
// turn; to look at the play, HINT_PLAYER_SIZE=WxH plays at another size, HINT_PLAYER_WINDOW=1 in
// a window, and HINT_PLAYER_SHOTS=DIR keeps a screenshot of every hint as it comes.
TEST(HintPlayer, AFreshSaveIsPlayedToDayTwoByFollowingTheScreen) {
  tovitest::TempDir dir{"tovi-hints"};
  const std::filesystem::path content = ShortDayContent(dir.path(), 150);
  const char* size = std::getenv("HINT_PLAYER_SIZE");
  const char* shots = std::getenv("HINT_PLAYER_SHOTS");
  std::vector<std::string> args = {TOVIMART_EXE, "--size", size ? size : "844x390", "--seed", "7", "--data-dir",
                                   (dir.path() / "save").string(), "--content-dir", content.string(), "--automation",
                                   "stdio"};
  if (!std::getenv("HINT_PLAYER_WINDOW")) args.insert(args.begin() + 1, "--headless");
  testing_game::GameProcess game(args);
  ScreenPlayer p(game);

  // The splash asks for an age and consent: the slider dragged, then the big button.
  bool consented = false;
  for (int i = 0; i < 120 && p.Look().scene < 3; ++i) {
    if (p.CloseAds()) continue;
    if (!consented && !p.Visible({{"cmd", "find"}, {"path", "AdsManager/ConsentDialogue/Card/AgeSlider"}}).empty()) {
      p.Call({{"cmd", "drag"},
              {"target", "AdsManager/ConsentDialogue/Card/AgeSlider/HandleArea/Handle"},
              {"by", {300, 0}},
              {"frames", 10}});
      consented = p.Press("AdsManager/ConsentDialogue/Card/ContinueButton");
      continue;
    }
    if (p.Look().scene == 2) p.Press("MainMenuCanvas/PlayButton");
    p.Wait(30);
  }
  ASSERT_TRUE(consented) << "no age question on the way in";
  ASSERT_EQ(p.Look().scene, 3) << "never reached the shop";

  std::vector<std::string> seen;                                   // the hint titles in the order they came
  double hintSince = 0;                                            // game time the hint on screen came up
  const bool trace = std::getenv("HINT_PLAYER_TRACE") != nullptr;  // every turn printed
  for (int turn = 0; turn < 900; ++turn) {
    if (p.CloseAds()) continue;
    Screen s = p.Look();
    // The day counter turns at closing time; the next day has begun once the evening is over.
    if (s.game.value("day", 1.0) >= 2.0 && s.scene == 3 && !s.game.value("dayEnd", true) &&
        s.game.value("dayTime", 99.0) < 1.0 && !s.game.value("shopOpen", true))
      break;
    if (s.scene != 3) {
      p.Wait(30);
      continue;
    }
    if (p.CloseScreens(s)) {
      p.Wait(10);
      continue;
    }
    // The price panel: the price it opens with is the market's, a fair one; its OK confirms it.
    if (std::find(s.panels.begin(), s.panels.end(), "PanelPrices") != s.panels.end()) {
      const std::optional<std::string> ok = p.ButtonCaptioned("PanelPrices", "OK");
      ASSERT_TRUE(ok) << "the price panel has no OK: " << ScreenPlayer::Describe(s);
      std::string why;
      ASSERT_TRUE(p.Press(*ok, &why)) << "OK on the price panel: " << why;
      p.Wait(20);
      continue;
    }
    const double now = s.time;
    if (trace)
      std::printf("turn %d: %s held %s target %s\n", turn, ScreenPlayer::Describe(s).c_str(),
                  s.game.value("held", json()).dump().c_str(), s.game.value("target", json()).dump().c_str());
    std::vector<std::string> wanted = s.pinned;
    for (const std::string& b : p.Named(s.text))
      if (std::find(wanted.begin(), wanted.end(), b) == wanted.end()) wanted.push_back(b);
    if (seen.empty() || seen.back() != s.title) {
      seen.push_back(s.title);
      hintSince = now;
      if (shots)
        p.Call({{"cmd", "screenshot"},
                {"file", (std::filesystem::path(shots) / (std::to_string(seen.size()) + ".png")).string()}});
      std::printf("hint at %.0f s: %s; asks for", now, ScreenPlayer::Describe(s).c_str());
      for (const std::string& w : wanted) std::printf(" %s", w.c_str());
      std::printf("\n");
    }
    // Even the day's last hint leads somewhere within a (short) day and its evening.
    ASSERT_LT(now - hintSince, 400.0) << "stuck at " << ScreenPlayer::Describe(s);

    // The computer: ordered as its hint says, then closed.
    if (std::find(s.panels.begin(), s.panels.end(), "PanelComputer") != s.panels.end()) {
      if (!p.ComputerRound()) p.Wait(20);
      continue;
    }

    // A button the hint asks for is there: press it (the hint says when to stop).
    bool pressed = false;
    for (const std::string& w : wanted)
      if (s.offered.count(w)) {
        std::string why;
        const int before = s.game.value("held", json()).is_object() ? s.game["held"].value("units", 0) : -1;
        ASSERT_TRUE(p.Press("HUD/Gameplay/" + w, &why))
            << w << " is offered but cannot be pressed: " << why << "; " << ScreenPlayer::Describe(s);
        p.Wait(20);
        const Screen after = p.Look();
        const int now = after.game.value("held", json()).is_object() ? after.game["held"].value("units", 0) : -1;
        // Nothing changed (a full shelf row): look a little lower or higher.
        if (after.title == s.title && now == before && after.offered == s.offered)
          p.Drag(1300, 400, 0, turn % 2 ? -90.f : 60.f, 10);
        pressed = true;
        break;
      }
    if (pressed) continue;
    // Behind the counter (the stick gone, the counter's view) and not asked to leave: serve whoever
    // comes.
    const bool behindCounter = s.panels.empty() && p.Visible({{"cmd", "find"}, {"name", "Joystick"}}).empty();
    if (behindCounter && std::find(wanted.begin(), wanted.end(), "LeaveCash") == wanted.end()) {
      if (!p.ServeRound()) p.Wait(20);
      continue;
    }
    if (!s.pin) {
      p.Wait(30);
      continue;
    }
    if (wanted.empty() && (s.text.find("stick") != std::string::npos || s.text.find("Drag") != std::string::npos)) {
      // Turn to the pin; when the hint asks for a walk, walk up to it.
      p.Aim();
      if (s.text.find("stick") != std::string::npos) p.Walk(30);
      p.Wait(30);
      continue;
    }
    // Up to the pin until a button the hint asks for, or one the pointing hand is on, shows.
    if (const std::optional<std::string> b = p.Approach(wanted, 8)) {
      std::string why;
      if (!p.Press("HUD/Gameplay/" + *b, &why)) std::printf("%s refused: %s\n", b->c_str(), why.c_str());
      p.Wait(20);
    }
  }
  const Screen end = p.Look();
  std::string titles;
  for (auto& t : seen) titles += "[" + t + "] ";
  EXPECT_GE(end.game.value("day", 0.0), 2.0) << "hints followed: " << titles << "; now " << ScreenPlayer::Describe(end);
  EXPECT_GT(p.adsClosed, 0) << "ads are on as shipped";
  EXPECT_GT(p.paidByCard, 0) << "no customer paid by card";
  EXPECT_GT(p.paidInCash, 0) << "no customer paid in cash";
  EXPECT_TRUE(p.ordered) << "nothing ordered on the computer";
  // The steps that once held a player up came, in their order.
  std::size_t next = 0;
  for (const char* step : {"THROW THE BOX AWAY", "SET A PRICE", "OPEN THE SHOP", "SERVE THE CUSTOMER",
                           "USE THE COMPUTER", "ORDER PRODUCTS", "KEEP SERVING", "EVERY DAY"}) {
    const auto at = std::find(seen.begin() + static_cast<long>(next), seen.end(), step);
    EXPECT_NE(at, seen.end()) << step << " never came (or out of turn): " << titles;
    if (at != seen.end()) next = static_cast<std::size_t>(at - seen.begin());
  }
  std::printf("served %d by card and %d in cash\n", p.paidByCard, p.paidInCash);
}

}  // namespace

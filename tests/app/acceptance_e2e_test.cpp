// The whole first day as a new player plays it, through a real `tovimart --headless --automation
// stdio` process and only with a player's input (look, walk, press, hold, drag, type, tap): the
// main menu, every tutorial hint in its order, customers served by card and in cash until the shop
// closes at 06:00 PM, the end of the day and DAY 2; then a second launch finds the shop as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "tests/common/GameProcess.h"

namespace {

using nlohmann::json;

using Process = testing_game::GameProcess;

// What a player can do, in the player's words.
class Player {
 public:
  explicit Player(Process& p) : p_(p) {}
  json Call(json req) {
    req["id"] = ++id_;
    return p_.Call(req);
  }
  json Game() { return Call({{"cmd", "state"}})["game"]; }
  std::string Step() { return Game()["tutorialStep"].get<std::string>(); }
  void Wait(int frames) { Call({{"cmd", "step"}, {"frames", frames}}); }
  void WaitSeconds(double s) { Call({{"cmd", "step"}, {"seconds", s}}); }
  // Waits until `done` holds on the game state, at most `seconds` of game time.
  bool WaitUntil(const std::function<bool(const json&)>& done, double seconds) {
    for (double t = 0; t < seconds; t += 0.5) {
      if (done(Game())) return true;
      Wait(30);
    }
    return done(Game());
  }
  bool Press(const std::string& target) {
    const json r = Call({{"cmd", "press"}, {"target", target}});
    EXPECT_TRUE(r.contains("ok")) << target << ": " << r.dump();
    Wait(2);
    return r.contains("ok");
  }
  // The button is on screen and can be pressed.
  bool Offered(const std::string& button) {
    const json buttons = Game()["buttons"];
    for (auto& b : buttons)
      if (b["name"] == button) return b["shown"].get<bool>() && b["pressable"].get<bool>();
    return false;
  }
  bool PressWhenOffered(const std::string& button) {
    if (!WaitUntil([&](const json&) { return Offered(button); }, 15)) {
      ADD_FAILURE() << button << " is never offered; aiming at " << Game()["target"].dump();
      return false;
    }
    return Press("HUD/Gameplay/" + button);
  }
  bool WalkTo(glm::vec3 at, float within = 0.4f) {
    const json r = Call({{"cmd", "walk_to"}, {"point", {at.x, 0.f, at.z}}, {"within", within}, {"frames", 1800}});
    EXPECT_TRUE(r.value("arrived", false)) << r.dump();
    return r.value("arrived", false);
  }
  bool WalkToObject(const std::string& object, float within) {
    const json r = Call({{"cmd", "walk_to"}, {"object", object}, {"within", within}, {"frames", 1800}});
    EXPECT_TRUE(r.value("arrived", false)) << object << ": " << r.dump();
    return r.value("arrived", false);
  }
  void LookAt(glm::vec3 p) {
    Call({{"cmd", "look_at"}, {"point", {p.x, p.y, p.z}}});
    Wait(4);
  }
  void LookAtObject(const std::string& path) {
    Call({{"cmd", "look_at"}, {"object", path}});
    Wait(2);
  }
  void Tap(const std::string& path) {
    LookAtObject(path);
    const json r = Call({{"cmd", "tap_world"}, {"target", path}});
    EXPECT_TRUE(r.contains("ok")) << path << ": " << r.dump();
  }
  // A finger drags across the right half of the screen.
  void LookAround() {
    Call({{"cmd", "axis"}, {"name", "RotationY"}, {"value", -0.5}, {"frames", 10}});
    Wait(10);
    Call({{"cmd", "axis"}, {"name", "RotationY"}, {"value", 0.5}, {"frames", 10}});
    WaitSeconds(2.5);
  }
  // The first active object of that name, or null.
  json Find(const std::string& name) {
    const json found = Call({{"cmd", "find"}, {"name", name}});
    for (auto& o : found["objects"])
      if (o["activeInHierarchy"].get<bool>()) return o;
    return nullptr;
  }
  std::vector<json> FindAll(const std::string& name) {
    std::vector<json> out;
    const json found = Call({{"cmd", "find"}, {"name", name}});
    for (auto& o : found["objects"])
      if (o["activeInHierarchy"].get<bool>()) out.push_back(o);
    return out;
  }
  static glm::vec3 Where(const json& o) {
    return {o["position"][0].get<float>(), o["position"][1].get<float>(), o["position"][2].get<float>()};
  }
  int Held() {
    auto h = Game()["held"];
    return h.is_null() ? -1 : h["units"].get<int>();
  }
  // Units standing on shelves (not those still packed in a box).
  int UnitsOnShelves() {
    const json found = Call({{"cmd", "find"}, {"component", "ItemInfo"}});
    int units = 0;
    for (const json& o : found["objects"])
      units += o["activeInHierarchy"].get<bool>() && o["path"].get<std::string>().find("Box") == std::string::npos;
    return units;
  }
  // Units per product, on shelves and still packed in boxes, so a restart that loses either shows.
  std::map<std::string, std::pair<int, int>> StockByProduct() {
    std::map<std::string, std::pair<int, int>> stock;
    // The replies are kept: a loop over a part of a temporary would read freed memory.
    const json units = Call({{"cmd", "find"}, {"component", "ItemInfo"}});
    for (const json& o : units["objects"])
      if (o["activeInHierarchy"].get<bool>() && o["path"].get<std::string>().find("Box") == std::string::npos)
        ++stock[o["name"].get<std::string>()].first;
    const json boxes = Call({{"cmd", "find"}, {"component", "ToviBox"}});
    for (const json& o : boxes["objects"]) {
      if (!o["activeInHierarchy"].get<bool>()) continue;
      auto field = [&](const char* name) {
        return Call({{"cmd", "get"}, {"component", "ToviBox"}, {"object", o["path"]}, {"field", name}})["value"];
      };
      stock[field("ItemName").get<std::string>()].second += static_cast<int>(field("Items").size());
    }
    return stock;
  }
  bool BehindTheCounter() { return Game()["register"]["locked"].get<bool>(); }
  void StepBehindTheCounter() {
    if (BehindTheCounter()) return;
    WalkToObject("CashCounter", 1.2f);
    Tap("CashierTrigger");
    Wait(4);
    EXPECT_TRUE(BehindTheCounter());
  }
  // Lays the change out of the drawer, largest pieces first.
  void CountOutChange(double change) {
    struct Piece {
      double value;
      const char* button;
    } pieces[] = {{50, "$50"},  {20, "$20"},   {10, "$10"},  {5, "$5"},    {1, "$1"},
                  {0.5, "50c"}, {0.25, "25c"}, {0.1, "10c"}, {0.05, "5c"}, {0.01, "1c"}};
    long cents = std::lround(change * 100);
    for (const Piece& pc : pieces)
      for (const long v = std::lround(pc.value * 100); cents >= v; cents -= v)
        Call({{"cmd", "press"}, {"target", std::string("Payment/CashDrawer/") + pc.button}});
  }
  // Serves the customer at the head of the queue: scans every product it lays down, takes its
  // card or its cash. Returns the payment mode, empty when nobody came to the counter.
  std::string ServeOne(double* paid) {
    if (!WaitUntil([](const json& g) { return g["flags"]["IsBusyWithItems"].get<bool>(); }, 60)) return "";
    Wait(20);  // the last product stops bouncing
    const json products = Call({{"cmd", "find"}, {"component", "InteractWithItem"}})["objects"];
    for (const json& k : products)
      if (k["activeInHierarchy"].get<bool>() &&
          k["path"].get<std::string>().find("CounterSlots") != std::string::npos) {
        Tap(k["path"]);
        Wait(130);  // it slides past the scanner
      }
    if (!WaitUntil([](const json& g) { return !g["register"]["paymentMode"].is_null(); }, 20)) {
      ADD_FAILURE() << "no payment offered: " << Game()["register"].dump();
      return "";
    }
    const json reg = Game()["register"];
    const std::string mode = reg["paymentMode"], serving = reg["servingId"];
    const double due = reg["due"].get<double>();
    std::string hand;
    for (const json& o : FindAll(mode == "card" ? "Bankcard" : "CashHandy"))
      if (o["path"].get<std::string>().find(serving) != std::string::npos) hand = o["path"];
    EXPECT_FALSE(hand.empty()) << "the customer holds out its " << mode;
    Tap(hand);
    Wait(150);  // the camera flies to the payment view
    if (mode == "card") {
      char text[32];
      std::snprintf(text, sizeof text, "%.2f", due);
      for (const char* c = text; *c; ++c)
        Call({{"cmd", "press"}, {"target", std::string("Payment/CardTerminal/Key") + *c}});
      Call({{"cmd", "press"}, {"target", "Payment/CardTerminal/KeyCheck"}});
    } else {
      CountOutChange(Game()["register"]["changeDue"].get<double>());
      Call({{"cmd", "press"}, {"target", "Payment/CashDrawer/CashOk"}});
    }
    EXPECT_TRUE(WaitUntil([&](const json& g) { return g["register"]["servingId"] != serving; }, 10));
    Wait(150);  // the camera flies back
    *paid += due;
    return mode;
  }

 private:
  Process& p_;
  int id_ = 0;
};

TEST(Acceptance, ANewPlayerPlaysTheFirstDayIntoDayTwoAndFindsItAllAgainAfterARestart) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("tovi-accept-" + std::to_string(getpid()));
  fs::remove_all(dir);
  const std::vector<std::string> args = {TOVIMART_EXE,       "--headless", "--seed",          "7",
                                         "--data-dir",       dir.string(), "--automation",    "stdio",
                                         "--consent-dialog", "0",          "--ads-fail-rate", "1"};
  json leftAt;
  int unitsLeft = -1;
  std::string heldProduct;
  int unitsInHand = -1;
  std::map<std::string, std::pair<int, int>> stockLeft;
  {
    Process p(args);
    Player g(p);
    // The first start: splash and loading lead to the main menu, PLAY into the shop.
    ASSERT_TRUE(g.WaitUntil([&](const json&) { return g.Call({{"cmd", "state"}})["scene"] == 2; }, 30));
    g.WaitSeconds(1);
    ASSERT_TRUE(g.Press("MainMenuCanvas/PlayButton"));
    ASSERT_TRUE(g.WaitUntil([&](const json&) { return g.Call({{"cmd", "state"}})["scene"] == 3; }, 15));
    g.WaitSeconds(1);
    ASSERT_TRUE(g.Press("HUD/welcomeScreen/Card/CloseWelcome"));
    g.Wait(30);
    ASSERT_TRUE(g.Press("HUD/ObjectiveScreen/Card/CloseObjective"));
    g.Wait(5);
    EXPECT_EQ(g.Game()["hint"], "LookAround");

    // LookAround, then MoveAround: a look, then a walk to the deliveries.
    g.LookAround();
    ASSERT_EQ(g.Step(), "MoveAround");
    g.WaitUntil([&](const json&) { return !g.Find("GeneralShelf").is_null() && !g.Find("Interactive Box").is_null(); },
                10);
    const json smallBox = g.Find("Interactive Box");
    ASSERT_TRUE(!smallBox.is_null() && !g.Find("GeneralShelf").is_null())
        << "the small delivery stands in the storage room, the big one was unpacked into a shelf: "
        << g.Call({{"cmd", "find"}, {"name", "Interactive Box"}}).dump() << g.Call({{"cmd", "state"}})["scene"];
    EXPECT_TRUE(g.Find("BigBox").is_null());
    const glm::vec3 small = Player::Where(smallBox), big = Player::Where(g.Find("GeneralShelf"));

    // PickedDeliveryItems: the small box in hand.
    ASSERT_TRUE(g.WalkTo({small.x, 0, small.z - 1.8f}));
    g.LookAt(small);
    ASSERT_TRUE(g.PressWhenOffered("PickUp"));
    g.Wait(40);
    ASSERT_EQ(g.Held(), 8);
    EXPECT_EQ(g.Step(), "PutInToShelf");

    // PutInToShelf: row by row until the box is empty.
    ASSERT_TRUE(g.WalkTo({big.x, 0, big.z - 1.9f}, 0.3f));
    for (float rowY : {0.6f, 0.95f}) {
      g.LookAt({big.x + 0.2f, rowY, big.z});
      for (int i = 0; i < 6 && g.Held() > 0; ++i) {
        ASSERT_TRUE(g.PressWhenOffered("FillShelfBtn"));
        g.Wait(15);
      }
    }
    ASSERT_EQ(g.Held(), 0);
    ASSERT_EQ(g.Step(), "BoxPutInToBasket");

    // BoxPutInToBasket: the empty box into the bin.
    const glm::vec3 bin = Player::Where(g.Find("BoxDestroyer"));
    ASSERT_TRUE(g.WalkTo({bin.x + 2.f, 0, bin.z}, 0.3f));
    g.LookAt({bin.x, 1.f, bin.z});
    ASSERT_TRUE(g.PressWhenOffered("DropBtn"));
    g.Wait(120);
    ASSERT_EQ(g.Step(), "SetPrice");

    // SetPrice: the row's tag, a few taps of "+", confirmed.
    ASSERT_TRUE(g.WalkTo({big.x, 0, big.z - 1.6f}, 0.3f));
    std::vector<glm::vec3> tags;
    for (const json& o : g.FindAll("PriceTag")) tags.push_back(Player::Where(o));
    std::sort(tags.begin(), tags.end(), [](const glm::vec3& a, const glm::vec3& b) { return a.y < b.y; });
    ASSERT_GE(tags.size(), 2u);
    g.LookAt(tags[1]);
    ASSERT_TRUE(g.PressWhenOffered("ChangePriceBtn"));
    g.Wait(5);
    for (int i = 0; i < 5; ++i) g.Press("HUD/PanelPrices/Frame/Content/PlusButton");
    ASSERT_TRUE(g.Press("HUD/PanelPrices/Frame/ConfirmArea/ConfirmPrice"));
    g.Wait(5);
    ASSERT_EQ(g.Step(), "OpenShop");

    // OpenShop: the hand button at the front door; the clock starts.
    ASSERT_TRUE(g.WalkTo({0.3f, 0, 2.f}, 0.3f));
    g.LookAt({0.f, 1.1f, 0.f});
    ASSERT_TRUE(g.PressWhenOffered("BtnInteract"));
    g.Wait(60);
    ASSERT_TRUE(g.Game()["shopOpen"].get<bool>());
    ASSERT_EQ(g.Step(), "GoCashCounter");

    // GoCashCounter and CheckOut: behind the counter, the first customer served.
    g.StepBehindTheCounter();
    ASSERT_TRUE(g.WaitUntil([](const json& s) { return s["register"]["queueLength"].get<double>() > 0; }, 180))
        << "a customer queues: " << g.Game()["customers"].dump();
    EXPECT_EQ(g.Step(), "CheckOut");
    double paid = 0;
    std::set<std::string> modes;
    // The hint stays until the second customer has paid.
    for (int served = 0; served < 6 && g.Step() == "CheckOut"; ++served) {
      ASSERT_TRUE(g.WaitUntil([](const json& s) { return s["register"]["queueLength"].get<double>() > 0; }, 120));
      const std::string mode = g.ServeOne(&paid);
      ASSERT_FALSE(mode.empty()) << "customer " << served << " was served";
      modes.insert(mode);
      g.WaitSeconds(1.5);
    }
    // leaveCashCounter, InteractComputer, OrderSomeItems: an order on the computer.
    ASSERT_TRUE(g.WaitUntil([](const json& s) { return s["tutorialStep"] == "leaveCashCounter"; }, 15)) << g.Step();
    // The counter's view hides the buttons while a customer lays out goods: serve that one first.
    for (int tries = 0; tries < 6 && !g.Offered("LeaveCash"); ++tries) {
      if (g.Game()["flags"]["IsBusyWithItems"].get<bool>()) {
        const std::string mode = g.ServeOne(&paid);
        if (!mode.empty()) modes.insert(mode);
      }
      g.WaitSeconds(1);
    }
    ASSERT_TRUE(g.PressWhenOffered("LeaveCash"));
    g.Wait(30);
    ASSERT_EQ(g.Step(), "InteractComputer");
    ASSERT_TRUE(g.WalkToObject("InteractComputer", 1.2f));
    g.LookAtObject("InteractComputer");
    ASSERT_TRUE(g.PressWhenOffered("BtnInteract"));
    g.Wait(10);
    ASSERT_EQ(g.Step(), "OrderSomeItems");
    const std::string screen = "HUD/PanelComputer/computerBg/", shop = screen + "shopPage/";
    const std::string water = shop + "Catalogue/CatalogueTabs/General/Content/WATER";
    g.Press(screen + "Shop");
    g.Press(shop + "Catalogue/CategoryTabs/TabGeneral");
    g.Press(water + "/Adding/+");
    g.Press(water + "/AdToBasket");
    ASSERT_TRUE(g.Press(shop + "PanelBasket/OrderBtn"));
    ASSERT_TRUE(g.Press("crossBtn"));
    g.Wait(10);

    // FastDelivery: the box arrives at the delivery spot.
    ASSERT_EQ(g.Step(), "FastDelivery");
    ASSERT_TRUE(g.WaitUntil([](const json& s) { return s["tutorialStep"] != "FastDelivery"; }, 90))
        << g.Game()["deliveries"].dump();

    // ProcessComplete and EndDay: serve everyone who comes until the shop closes at 06:00 PM.
    g.StepBehindTheCounter();
    auto closed = [](const json& s) { return !s["shopOpen"].get<bool>() && s["dayTime"].get<double>() >= 720.0; };
    for (int guard = 0; guard < 400 && !closed(g.Game()); ++guard) {
      if (g.Game()["register"]["queueLength"].get<double>() > 0) {
        const std::string mode = g.ServeOne(&paid);
        if (!mode.empty()) modes.insert(mode);
      } else {
        g.WaitSeconds(2);
      }
    }
    ASSERT_TRUE(closed(g.Game())) << "the shop closes itself: " << g.Game()["clock"] << g.Game()["dayTime"]
                                  << g.Game()["gameState"] << g.Game()["shopOpen"] << g.Game()["register"].dump();
    EXPECT_EQ(g.Game()["clock"], "06:00 PM");
    while (g.Game()["register"]["queueLength"].get<double>() > 0) g.ServeOne(&paid);
    EXPECT_EQ(modes, (std::set<std::string>{"card", "cash"}));
    ASSERT_EQ(g.Step(), "EndDay");
    ASSERT_TRUE(g.PressWhenOffered("LeaveCash"));  // END THE DAY is on the walking view
    g.Wait(30);
    ASSERT_TRUE(g.WaitUntil([&](const json&) { return !g.Find("dayEnd").is_null(); }, 60)) << "the shop empties";
    ASSERT_TRUE(g.Press("dayEnd"));  // the day's figures, and the way into the next day
    ASSERT_TRUE(g.WaitUntil([&](const json&) { return !g.Find("NextDay").is_null(); }, 5));
    ASSERT_TRUE(g.Press("NextDay"));
    EXPECT_TRUE(g.WaitUntil([](const json& s) { return s["dayTime"].get<double>() < 1.0; }, 15))
        << "the shop reloads for the next day";

    // DAY 2: the shop stands closed with a fresh clock.
    const json s = g.Game();
    EXPECT_EQ(s["day"], 2);
    EXPECT_FALSE(s["shopOpen"].get<bool>());
    EXPECT_EQ(s["dayTime"], 0.0) << s["clock"];
    EXPECT_GT(s["money"].get<double>(), 150.0 - 20.0) << "takings in, one order paid";
    // Day 1's record accounts for every dollar that moved, and day 2 starts from where it ended.
    ASSERT_EQ(s["pastDays"].size(), 1u);
    const json& day1 = s["pastDays"][0];
    EXPECT_EQ(day1["day"], 1);
    EXPECT_EQ(day1["moneyStart"], 150.0);
    EXPECT_NEAR(day1["moneyStart"].get<double>() + day1["sales"].get<double>() - day1["purchases"].get<double>() +
                    day1["rewards"].get<double>(),
                s["money"].get<double>(), 0.011)
        << day1.dump();
    EXPECT_NEAR(day1["sales"].get<double>(), paid, 0.011);
    EXPECT_GT(day1["served"].get<int>(), 0);
    EXPECT_GT(day1["purchases"].get<double>(), 0.0);
    EXPECT_EQ(s["today"]["day"], 2);
    EXPECT_NEAR(s["today"]["moneyStart"].get<double>(), s["money"].get<double>(), 0.011);
    leftAt = s;
    // The customers emptied the shelves: two units of the ordered box go onto a row, so the restart
    // has something on the shelves to keep.
    const glm::vec3 box = Player::Where(g.Find("Interactive Box"));
    ASSERT_TRUE(g.WalkTo({box.x, 0, box.z - 1.8f}));
    g.LookAt(box);
    ASSERT_TRUE(g.PressWhenOffered("PickUp"));
    g.Wait(40);
    const int packed = g.Held();
    ASSERT_GT(packed, 2);
    ASSERT_TRUE(g.WalkTo({big.x, 0, big.z - 1.9f}, 0.3f));
    g.LookAt({big.x + 0.2f, 0.6f, big.z});
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(g.PressWhenOffered("FillShelfBtn"));
      g.Wait(15);
    }
    ASSERT_EQ(g.Held(), packed - 2);
    // The game is closed with the box still in hand.
    heldProduct = g.Game()["held"]["product"];
    unitsInHand = g.Held();
    unitsLeft = g.UnitsOnShelves();
    EXPECT_EQ(unitsLeft, 2);
    stockLeft = g.StockByProduct();
    EXPECT_EQ(stockLeft[heldProduct].second, packed - 2) << "the units still in the box in hand";
    g.Call({{"cmd", "quit"}});
    EXPECT_EQ(p.Wait(), 0);
  }
  {
    // The next launch goes straight back into the shop as it was left.
    Process p(args);
    Player g(p);
    ASSERT_TRUE(g.WaitUntil([&](const json&) { return g.Call({{"cmd", "state"}})["scene"] == 2; }, 30));
    g.WaitSeconds(1);
    ASSERT_TRUE(g.Press("MainMenuCanvas/PlayButton"));
    ASSERT_TRUE(g.WaitUntil([&](const json&) { return g.Call({{"cmd", "state"}})["scene"] == 3; }, 15));
    g.WaitSeconds(1);
    const json s = g.Game();
    EXPECT_EQ(s["day"], 2);
    EXPECT_NEAR(s["money"].get<double>(), leftAt["money"].get<double>(), 1e-3);
    EXPECT_EQ(s["storeLevel"], leftAt["storeLevel"]);
    EXPECT_EQ(s["storePoints"], leftAt["storePoints"]);
    EXPECT_EQ(s["energy"], leftAt["energy"]);
    EXPECT_FALSE(s["shopOpen"].get<bool>());
    EXPECT_EQ(g.UnitsOnShelves(), unitsLeft) << "the shelves hold what they held";
    EXPECT_EQ(g.StockByProduct(), stockLeft) << "every product's units, on shelves and in boxes";
    EXPECT_EQ(g.Held(), -1) << "hands are empty at the start";
    EXPECT_FALSE(g.Find("GeneralShelf").is_null());
    const json box = g.Find("Interactive Box");
    ASSERT_FALSE(box.is_null()) << "the box held at closing is back in the shop";
    // Picked up again, it holds what it held.
    const glm::vec3 at = Player::Where(box);
    ASSERT_TRUE(g.WalkTo({at.x, 0, at.z - 1.8f}));
    g.LookAt(at);
    ASSERT_TRUE(g.PressWhenOffered("PickUp"));
    g.Wait(40);
    EXPECT_EQ(g.Held(), unitsInHand);
    EXPECT_EQ(g.Game()["held"].value("product", ""), heldProduct);
    g.Call({{"cmd", "quit"}});
    EXPECT_EQ(p.Wait(), 0);
  }
  fs::remove_all(dir);
}

}  // namespace

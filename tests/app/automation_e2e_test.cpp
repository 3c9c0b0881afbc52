// Drives a real `tovimart --headless --automation stdio` process through pipes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <tuple>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "tests/common/GameProcess.h"

namespace {

using Process = testing_game::GameProcess;

TEST(AutomationEndToEnd, StdioRoundTripStepsTheGameAndSurvivesGarbage) {
  const std::string dir = std::filesystem::temp_directory_path() / ("tovi-e2e-" + std::to_string(getpid()));
  Process p({TOVIMART_EXE, "--headless", "--skip-intro", "--seed", "5", "--data-dir", dir, "--automation", "stdio"});
  auto s = p.Call(R"({"id":1,"cmd":"state"})");
  EXPECT_EQ(s["id"], 1);
  EXPECT_EQ(s["scene"], 3);
  auto st = p.Call(R"({"id":2,"cmd":"step","frames":30})");
  EXPECT_EQ(st["frame"], 30);
  EXPECT_NEAR(st["time"].get<double>(), 0.5, 1e-9);
  auto bad = p.Call("this is not json");
  EXPECT_TRUE(bad.contains("error"));
  auto huge = p.Call(R"({"id":9,"cmd":"state","pad":")" + std::string(3 << 20, 'x') + R"("})");
  EXPECT_EQ(huge["error"], "request line longer than 1 MiB");
  auto sec = p.Call(R"({"id":3,"cmd":"step","seconds":1})");
  EXPECT_EQ(sec["frame"], 90);
  // A NUL byte stays inside its line, as over TCP: the JSON reader stops at it, so the line is
  // answered as the request before it and what follows is never run; the next line is its own.
  auto nul = p.Call(std::string(R"({"id":6,"cmd":"state"})") + '\0' + R"({"id":66,"cmd":"quit"})");
  EXPECT_EQ(nul["id"], 6) << nul.dump();
  EXPECT_EQ(p.Call(std::string(1, '\0') + R"({"id":67,"cmd":"quit"})")["id"], nullptr);
  EXPECT_EQ(p.Call(R"({"id":7,"cmd":"state"})")["id"], 7);
  // A far but finite point is refused, and the camera keeps a sound pose.
  auto far = p.Call(R"({"id":8,"cmd":"look_at","point":[1e20,0,0]})");
  EXPECT_TRUE(far.contains("error")) << far.dump();
  auto cam = p.Call(R"({"id":9,"cmd":"find","name":"Main Camera"})")["objects"][0];
  for (const char* k : {"position", "euler"})
    for (auto& v : cam[k]) EXPECT_TRUE(v.is_number()) << cam.dump();
  EXPECT_EQ(p.Call(R"({"id":10,"cmd":"look_at","point":[0,1,5]})")["ok"], true);
  auto log = p.Call(R"({"id":4,"cmd":"log","since":0})");
  EXPECT_TRUE(log["ok"].get<bool>());
  auto q = p.Call(R"({"id":5,"cmd":"quit"})");
  EXPECT_TRUE(q["ok"].get<bool>());
  EXPECT_EQ(p.Wait(), 0);
  std::filesystem::remove_all(dir);
}

// A player's road through a real process: splash, loading, main menu, the play button, the
// welcome and objective screens, then walking into the shop; a second launch goes straight on.
TEST(AutomationEndToEnd, FromTheSplashToWalkingTheShop) {
  const std::string dir = std::filesystem::temp_directory_path() / ("tovi-road-" + std::to_string(getpid()));
  const std::vector<std::string> base = {TOVIMART_EXE,   "--headless", "--seed",           "3", "--data-dir",      dir,
                                         "--automation", "stdio",      "--consent-dialog", "0", "--ads-fail-rate", "1"};
  {
    Process p(base);
    p.Call(R"({"id":1,"cmd":"step","seconds":17})");
    ASSERT_EQ(p.Call(R"({"id":2,"cmd":"state"})")["scene"], 2) << "splash and loading lead to the main menu";
    ASSERT_TRUE(p.Call(R"({"id":3,"cmd":"press","target":"MainMenuCanvas/PlayButton"})")["ok"].get<bool>());
    p.Call(R"({"id":4,"cmd":"step","seconds":5})");
    auto s = p.Call(R"({"id":5,"cmd":"state"})");
    ASSERT_EQ(s["scene"], 3);
    EXPECT_EQ(s["game"]["money"], 150.0);
    EXPECT_EQ(s["game"]["clock"], "09:00 AM");
    auto cash = p.Call(R"({"id":6,"cmd":"get","component":"ToviController","field":"CashValue"})");
    EXPECT_EQ(cash["value"]["text"], "$150.00");
    EXPECT_TRUE(p.Call(R"({"id":7,"cmd":"press","target":"HUD/welcomeScreen/Card/CloseWelcome"})")["ok"].get<bool>());
    p.Call(R"({"id":8,"cmd":"step","frames":30})");
    EXPECT_TRUE(
        p.Call(R"({"id":9,"cmd":"press","target":"HUD/ObjectiveScreen/Card/CloseObjective"})")["ok"].get<bool>());
    // Walking unlocks once the player has looked around (the first tutorial step).
    p.Call(R"({"id":20,"cmd":"axis","name":"RotationY","value":-0.5,"frames":10})");
    p.Call(R"({"id":21,"cmd":"step","frames":10})");
    p.Call(R"({"id":22,"cmd":"axis","name":"RotationY","value":0.5,"frames":10})");
    p.Call(R"({"id":23,"cmd":"step","seconds":2.5})");
    EXPECT_EQ(p.Call(R"({"id":24,"cmd":"pref_get","key":"ScreenLookAround"})")["value"], 1);
    auto before = p.Call(R"({"id":10,"cmd":"find","component":"ToviCharacter"})")["objects"][0]["position"];
    p.Call(R"({"id":11,"cmd":"axis","name":"Vertical","value":1,"frames":60})");
    p.Call(R"({"id":12,"cmd":"step","frames":60})");
    auto after = p.Call(R"({"id":13,"cmd":"find","component":"ToviCharacter"})")["objects"][0]["position"];
    const double dz = after[2].get<double>() - before[2].get<double>();
    EXPECT_GT(dz, 3.0) << "walked forward into the shop";
    // Turning to face the computer and walking on brings the player closer to it.
    auto computer = p.Call(R"({"id":30,"cmd":"find","name":"InteractComputer"})")["objects"][0]["position"];
    ASSERT_TRUE(p.Call(R"({"id":31,"cmd":"look_at","object":"InteractComputer"})")["ok"].get<bool>());
    auto dist = [&](const nlohmann::json& a) {
      const double x = a[0].get<double>() - computer[0].get<double>(),
                   z = a[2].get<double>() - computer[2].get<double>();
      return std::sqrt(x * x + z * z);
    };
    const double far = dist(after);
    p.Call(R"({"id":32,"cmd":"axis","name":"Vertical","value":1,"frames":20})");
    p.Call(R"({"id":33,"cmd":"step","frames":20})");
    auto nearer = p.Call(R"({"id":34,"cmd":"find","component":"ToviCharacter"})")["objects"][0]["position"];
    EXPECT_LT(dist(nearer), far - 1.0);
    EXPECT_TRUE(p.Call(R"({"id":35,"cmd":"look_at","point":[1,2]})").contains("error"));
    EXPECT_TRUE(p.Call(R"({"id":14,"cmd":"quit"})")["ok"].get<bool>());
    EXPECT_EQ(p.Wait(), 0);
  }
  {
    Process p(base);
    auto marker = p.Call(R"({"id":1,"cmd":"pref_get","key":"ToviLauncher"})");
    EXPECT_EQ(marker["value"], "done");
    EXPECT_EQ(p.Call(R"({"id":2,"cmd":"pref_get","key":"CashValue"})")["value"], 150.0);
    p.Call(R"({"id":3,"cmd":"quit"})");
    EXPECT_EQ(p.Wait(), 0);
  }
  std::filesystem::remove_all(dir);
}

// A new game with ads served, as a play tester drives it: every advertisement placement of the
// first screens shows, the shop gets its name through the keyboard, and walk_to reaches the places
// a first day needs.
class PlayTester {
 public:
  explicit PlayTester(Process& p) : p_(p) {}
  nlohmann::json Call(nlohmann::json req) {
    req["id"] = ++id_;
    return p_.Call(req.dump());
  }
  void Step(double seconds) { Call({{"cmd", "step"}, {"seconds", seconds}}); }
  // Steps until the object at `path` is on screen (some services answer on their own threads, so
  // their screens come after a varying time); false after `seconds`.
  bool WaitFor(const std::string& path, double seconds) {
    for (double waited = 0; waited < seconds; waited += 0.5) {
      auto o = Call({{"cmd", "find"}, {"path", path}})["objects"];
      if (!o.empty() && o[0]["activeInHierarchy"].get<bool>()) return true;
      Step(0.5);
    }
    return false;
  }
  // Steps until a log line holds `text`; false after `seconds`.
  bool WaitForLog(const std::string& text, double seconds) {
    for (double waited = 0; waited < seconds; waited += 0.5) {
      if (Logged(text) > 0) return true;
      Step(0.5);
    }
    return false;
  }
  // Closes a full-screen ad if one is up; true when there was one.
  bool CloseAd() {
    auto o = Call({{"cmd", "find"}, {"path", "ServiceOverlay/FullScreenAd"}})["objects"];
    if (o.empty() || !o[0]["activeInHierarchy"].get<bool>()) return false;
    EXPECT_TRUE(Call({{"cmd", "press"}, {"target", "ServiceOverlay/FullScreenAd/Close"}}).contains("ok"));
    Step(0.1);
    return true;
  }
  // Log lines since the last look that hold `text` (a whole log may not fit one read).
  int Logged(const std::string& text) {
    auto r = Call({{"cmd", "log"}, {"since", seen_}});
    seen_ = r["last"].get<uint64_t>();
    int n = 0;
    for (auto& l : r["lines"]) n += l["text"].get<std::string>().find(text) != std::string::npos;
    return n;
  }

 private:
  Process& p_;
  int id_ = 0;
  uint64_t seen_ = 0;
};

TEST(AutomationEndToEnd, APlayTesterSeesEveryFirstScreenAdNamesTheShopAndWalksTheDay) {
  const std::string dir = std::filesystem::temp_directory_path() / ("tovi-tester-" + std::to_string(getpid()));
  Process p({TOVIMART_EXE, "--headless", "--seed", "3", "--data-dir", dir, "--automation", "stdio", "--consent-dialog",
             "0", "--ads-fail-rate", "0"});
  PlayTester t(p);
  const std::string opened = "Static Interstitial ad full screen content opened.";
  ASSERT_TRUE(t.WaitFor("MainMenuCanvas/PlayButton", 60));
  t.Step(1);
  t.CloseAd();  // the app-open ad, when one was ready in time
  ASSERT_TRUE(t.Call({{"cmd", "press"}, {"target", "MainMenuCanvas/PlayButton"}}).contains("ok"));
  ASSERT_TRUE(t.WaitFor("HUD/welcomeScreen/Card/CloseWelcome", 30));
  ASSERT_TRUE(t.WaitForLog("Static Interstitial ad loaded", 30)) << "the network serves";
  t.CloseAd();
  t.Logged("");
  ASSERT_TRUE(t.Call({{"cmd", "press"}, {"target", "HUD/welcomeScreen/Card/CloseWelcome"}}).contains("ok"));
  t.Step(1);
  EXPECT_EQ(t.Logged(opened), 1) << "the welcome screen's static advertisement";
  t.CloseAd();
  t.Step(6);
  ASSERT_TRUE(t.Call({{"cmd", "press"}, {"target", "HUD/ObjectiveScreen/Card/CloseObjective"}}).contains("ok"));
  t.Step(1);
  EXPECT_EQ(t.Logged(opened), 1) << "the objectives overview's, right after";
  t.CloseAd();

  // The shop's name, typed into its entry and confirmed.
  ASSERT_TRUE(t.Call({{"cmd", "press"}, {"target", "HUD/Gameplay/StoreName/NameStore"}}).contains("ok"));
  t.Step(0.1);
  auto typed = t.Call({{"cmd", "type"},
                       {"target", "HUD/PanelLoginName/Card/Field"},
                       {"text", "Corner Shop"},
                       {"clear", true},
                       {"submit", true}});
  ASSERT_TRUE(typed.contains("ok")) << typed.dump();
  EXPECT_EQ(typed["text"], "Corner Shop");
  EXPECT_EQ(typed["focused"], false);
  ASSERT_TRUE(t.Call({{"cmd", "press"}, {"target", "HUD/PanelLoginName/Card/BtnVerifie"}}).contains("ok"));
  t.Step(0.1);
  EXPECT_EQ(t.Call({{"cmd", "pref_get"}, {"key", "storeName"}})["value"], "Corner Shop");

  // Walking opens up once the player has looked around.
  t.Call({{"cmd", "axis"}, {"name", "RotationY"}, {"value", -0.5}, {"frames", 10}});
  t.Step(10 / 60.0);
  t.Call({{"cmd", "axis"}, {"name", "RotationY"}, {"value", 0.5}, {"frames", 10}});
  t.Step(2.5);
  // The way the player would walk: from where it stands, corner by corner, the goal last.
  const auto way = t.Call({{"cmd", "path"}, {"object", "InteractComputer"}});
  ASSERT_TRUE(way.contains("ok")) << way.dump();
  ASSERT_GE(way["corners"].size(), 3u) << "the computer stands round a corner: " << way.dump();
  const auto computer = t.Call({{"cmd", "find"}, {"name", "InteractComputer"}})["objects"][0]["position"];
  EXPECT_EQ(way["corners"].back(), computer);
  EXPECT_NEAR(way["corners"][0][0].get<double>(), way["from"][0].get<double>(), 0.3);
  EXPECT_NEAR(way["corners"][0][2].get<double>(), way["from"][2].get<double>(), 0.3);
  for (const char* bad : {R"({"id":1,"cmd":"path"})", R"({"id":1,"cmd":"path","to":[1,2]})",
                          R"({"id":1,"cmd":"path","object":"NoSuchPlace"})"})
    EXPECT_TRUE(t.Call(nlohmann::json::parse(bad)).contains("error")) << bad;
  struct Goal {
    const char* object;
    double within;
  };
  for (const Goal& g : {Goal{"InteractComputer", 1.2}, Goal{"CashCounter", 1.2}, Goal{"StorageFloor", 0.6},
                        Goal{"InteractComputer", 1.2}}) {
    auto walked = t.Call({{"cmd", "walk_to"}, {"object", g.object}, {"within", g.within}, {"frames", 1200}});
    ASSERT_TRUE(walked.contains("ok")) << walked.dump();
    EXPECT_TRUE(walked["arrived"].get<bool>()) << g.object << ": " << walked.dump();
    EXPECT_LE(walked["distance"].get<double>(), g.within) << g.object;
    auto at = t.Call({{"cmd", "find"}, {"component", "ToviCharacter"}})["objects"][0]["position"];
    EXPECT_NEAR(at[0].get<double>(), walked["position"][0].get<double>(), 0.05) << "stopped where it says";
  }
  EXPECT_TRUE(t.Call({{"cmd", "walk_to"}, {"point", {1, 2}}}).contains("error"));
  EXPECT_TRUE(t.Call({{"cmd", "walk_to"}, {"object", "NoSuchPlace"}}).contains("error"));

  // A transform set from outside moves the player, and the next walk starts from there.
  ASSERT_TRUE(t.Call({{"cmd", "set"},
                      {"component", "Transform"},
                      {"object", "PlayerRoot/Player"},
                      {"field", "position"},
                      {"value", {3.0, 1.02, 6.0}}})
                  .contains("ok"));
  t.Step(0.2);
  auto moved =
      t.Call({{"cmd", "get"}, {"component", "Transform"}, {"object", "PlayerRoot/Player"}, {"field", "position"}});
  EXPECT_NEAR(moved["value"][0].get<double>(), 3.0, 0.05) << moved.dump();
  EXPECT_NEAR(moved["value"][2].get<double>(), 6.0, 0.05) << moved.dump();
  auto back = t.Call({{"cmd", "walk_to"}, {"object", "CashCounter"}});
  EXPECT_TRUE(back["arrived"].get<bool>()) << back.dump();
  EXPECT_LT(back["frames"].get<int>(), 200);
  EXPECT_EQ(t.Call({{"cmd", "get"}, {"component", "MyRemoteConfigManager"}, {"field", "idleStateTimeValue"}})["value"],
            60);
  t.Call({{"cmd", "quit"}});
  EXPECT_EQ(p.Wait(), 0);
  std::filesystem::remove_all(dir);
}

// The consent dialogue's age, set the way the player's finger would set it.
TEST(AutomationEndToEnd, SettingOrDraggingTheAgeSliderUpdatesItsLabelAndTheContinueButton) {
  const std::string dir = std::filesystem::temp_directory_path() / ("tovi-age-" + std::to_string(getpid()));
  Process p(
      {TOVIMART_EXE, "--headless", "--seed", "3", "--data-dir", dir, "--automation", "stdio", "--ads-fail-rate", "1"});
  PlayTester t(p);
  const std::string card = "AdsManager/ConsentDialogue/Card/";
  ASSERT_TRUE(t.WaitFor(card + "AgeSlider", 60));
  auto label = [&] { return t.Call({{"cmd", "find"}, {"path", card + "AgeCounter"}})["objects"][0]["text"]; };
  auto pressable = [&] {
    return t.Call({{"cmd", "find"}, {"path", card + "ContinueButton"}})["objects"][0]["interactable"];
  };
  ASSERT_EQ(label(), "0 Year(s) old");
  EXPECT_EQ(pressable(), false);
  ASSERT_TRUE(
      t.Call(
           {{"cmd", "set"}, {"object", card + "AgeSlider"}, {"component", "Slider"}, {"field", "value"}, {"value", 25}})
          .contains("ok"));
  EXPECT_EQ(label(), "25 Year(s) old");
  EXPECT_EQ(pressable(), true);
  // Dragging the knob to the left lowers the age.
  auto drag = t.Call({{"cmd", "drag"}, {"target", card + "AgeSlider/HandleArea/Handle"}, {"by", {-120, 0}}});
  ASSERT_TRUE(drag.contains("ok")) << drag.dump();
  auto age = t.Call({{"cmd", "get"}, {"object", card + "AgeSlider"}, {"component", "Slider"}, {"field", "value"}});
  EXPECT_LT(age["value"].get<double>(), 25.0);
  EXPECT_EQ(label(), std::to_string(static_cast<int>(age["value"].get<double>())) + " Year(s) old");
  t.Call({{"cmd", "quit"}});
  EXPECT_EQ(p.Wait(), 0);
  std::filesystem::remove_all(dir);
}

TEST(AutomationEndToEnd, AnUnreadableSaveIsSetAsideAndThePlayerIsTold) {
  const std::string dir = std::filesystem::temp_directory_path() / ("tovi-broken-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  {
    FILE* f = fopen((dir + "/prefs.db").c_str(), "wb");
    fputs("this is not a database, just some words that once were a save", f);
    fclose(f);
  }
  Process p({TOVIMART_EXE, "--headless", "--skip-intro", "--data-dir", dir, "--automation", "stdio", "--consent-dialog",
             "0", "--ads-fail-rate", "1"});
  p.Call(R"({"id":1,"cmd":"step","frames":2})");
  auto s = p.Call(R"({"id":2,"cmd":"state"})");
  ASSERT_EQ(s["game"]["toasts"].size(), 1u) << s.dump();
  EXPECT_NE(s["game"]["toasts"][0].get<std::string>().find("could not be read"), std::string::npos);
  EXPECT_EQ(s["game"]["money"], 150.0) << "a fresh game";
  p.Call(R"({"id":3,"cmd":"quit"})");
  EXPECT_EQ(p.Wait(), 0);
  int asideFiles = 0;
  for (auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) ++asideFiles;
  EXPECT_EQ(asideFiles, 1);
  std::filesystem::remove_all(dir);
}

TEST(AutomationEndToEnd, AReadOnlyDataFolderKeepsTheSaveAndTellsThePlayerItCannotBeSaved) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("tovi-readonly-" + std::to_string(getpid()));
  fs::create_directories(dir);
  {
    Process p({TOVIMART_EXE, "--headless", "--skip-intro", "--data-dir", dir.string(), "--automation", "stdio"});
    p.Call(R"({"id":1,"cmd":"step","frames":2})");
    EXPECT_EQ(p.Call(R"({"id":2,"cmd":"pref_set","key":"CashValue","kind":"float","value":777})")["ok"], true);
    p.Call(R"({"id":3,"cmd":"quit"})");
    EXPECT_EQ(p.Wait(), 0);
  }
  for (auto& e : fs::recursive_directory_iterator(dir)) EXPECT_EQ(chown(e.path().c_str(), 65534, 65534), 0);
  EXPECT_EQ(chown(dir.c_str(), 65534, 65534), 0);
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  {
    Process p({TOVIMART_EXE, "--headless", "--skip-intro", "--data-dir", dir.string(), "--automation", "stdio"},
              /*ordinaryUser=*/true);
    p.Call(R"({"id":1,"cmd":"step","frames":2})");
    auto s = p.Call(R"({"id":2,"cmd":"state"})");
    EXPECT_EQ(s["game"]["money"], 777.0) << "the save, not a fresh shop";
    bool told = false;
    for (auto& t : s["game"]["toasts"])
      told = told || t.get<std::string>() ==
                         "Progress cannot be saved: the save folder or file is read-only. The game keeps trying.";
    EXPECT_TRUE(told) << s.dump();
    auto set = p.Call(R"({"id":3,"cmd":"pref_set","key":"CashValue","kind":"float","value":800})");
    EXPECT_NE(set.value("error", "").find("was not saved: the save folder or file is read-only"), std::string::npos)
        << set.dump();
    auto huge = p.Call(R"({"id":4,"cmd":"pref_set","key":"CashValue","kind":"float","value":1e300})");
    EXPECT_EQ(huge.value("error", ""), "a finite number within the 32-bit float range is needed") << huge.dump();
    EXPECT_EQ(p.Call(R"({"id":5,"cmd":"pref_get","key":"CashValue"})")["value"], 800.0);
    p.Call(R"({"id":6,"cmd":"quit"})");
    EXPECT_EQ(p.Wait(), 0);
  }
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
  {
    Process p({TOVIMART_EXE, "--headless", "--skip-intro", "--data-dir", dir.string(), "--automation", "stdio"});
    EXPECT_EQ(p.Call(R"({"id":1,"cmd":"pref_get","key":"CashValue"})")["value"], 777.0);
    p.Call(R"({"id":2,"cmd":"quit"})");
    EXPECT_EQ(p.Wait(), 0);
  }
  fs::remove_all(dir);
}

TEST(AutomationEndToEnd, BrokenContentStopsOnAScreenThatNamesFileAndField) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("tovi-content-" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::copy(TOVI_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
  {
    // A price written as a word.
    std::ifstream in(dir / "content" / "catalogue.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = text.find("\"unitCost\"");
    ASSERT_NE(at, std::string::npos);
    const auto colon = text.find(':', at);
    const auto end = text.find_first_of(",}", colon);
    text.replace(colon + 1, end - colon - 1, " \"cheap\"");
    std::ofstream(dir / "content" / "catalogue.json") << text;
  }
  Process p({TOVIMART_EXE, "--headless", "--skip-intro", "--data-dir", (dir / "save").string(), "--content-dir",
             (dir / "content").string(), "--automation", "stdio"});
  p.Call(R"({"id":1,"cmd":"step","frames":3})");
  auto screen = p.Call(R"({"id":2,"cmd":"find","name":"ContentErrorCanvas"})");
  EXPECT_EQ(screen["objects"].size(), 1u);
  auto log = p.Call(R"({"id":3,"cmd":"log","since":0})");
  bool named = false;
  for (auto& l : log["lines"])
    named =
        named || l["text"].get<std::string>().find("catalogue.json: tabs[0].products[0].unitCost") != std::string::npos;
  EXPECT_TRUE(named);
  p.Call(R"({"id":4,"cmd":"quit"})");
  EXPECT_EQ(p.Wait(), 3);  // a run that could not start the game is no success
  // A frame-counted run fails the same way, so a script notices.
  Process frames({TOVIMART_EXE, "--headless", "--skip-intro", "--frames", "3", "--data-dir", (dir / "save").string(),
                  "--content-dir", (dir / "content").string()});
  EXPECT_EQ(frames.Wait(), 3);
  fs::remove_all(dir);
}

// A restless player: for a couple of simulated minutes it walks, looks and presses whatever action
// button is offered, in a seeded order. The game must keep answering and end cleanly.
TEST(AutomationEndToEnd, ARestlessPlayerNeverBreaksTheGame) {
  const std::string dir = std::filesystem::temp_directory_path() / ("tovi-bot-" + std::to_string(getpid()));
  Process p({TOVIMART_EXE, "--headless", "--skip-intro", "--seed", "11", "--data-dir", dir, "--automation", "stdio",
             "--consent-dialog", "0", "--ads-fail-rate", "1"});
  std::mt19937 rng(11);
  const char* axes[] = {"Horizontal", "Vertical", "RotationX", "RotationY"};
  int presses = 0, id = 0;
  for (int round = 0; round < 240; ++round) {
    if (rng() % 3 == 0) {
      auto state = p.Call(R"({"id":0,"cmd":"state"})");
      ASSERT_TRUE(state.contains("game")) << state.dump();
      std::vector<std::string> offered;
      for (auto& b : state["game"]["buttons"])
        if (b["shown"].get<bool>() && b["pressable"].get<bool>()) offered.push_back(b["name"]);
      for (auto& panel : state["game"]["panels"]) offered.push_back(panel.get<std::string>());
      if (!offered.empty()) {
        const std::string target = offered[rng() % offered.size()];
        nlohmann::json req = {{"id", ++id}, {"cmd", "press"}, {"target", target}};
        auto r = p.Call(req.dump());
        ASSERT_TRUE(r.contains("ok") || r.contains("error")) << r.dump();
        presses += r.contains("ok");
      }
    } else if (rng() % 5 == 0) {
      const char* places[] = {"InteractComputer", "CashCounter", "StorageFloor", "entranceDoor"};
      nlohmann::json req = {{"id", ++id}, {"cmd", "walk_to"}, {"object", places[rng() % 4]}, {"frames", 120}};
      auto r = p.Call(req.dump());
      ASSERT_TRUE(r.contains("arrived") || r.contains("error")) << r.dump();
    } else {
      nlohmann::json req = {{"id", ++id},
                            {"cmd", "axis"},
                            {"name", axes[rng() % 4]},
                            {"value", static_cast<int>(rng() % 201) / 100.0 - 1.0},
                            {"frames", 30}};
      ASSERT_TRUE(p.Call(req.dump())["ok"].get<bool>());
    }
    auto st = p.Call(R"({"id":1,"cmd":"step","frames":30})");
    ASSERT_TRUE(st.contains("frame")) << "the game stopped answering: " << st.dump();
  }
  EXPECT_GT(presses, 0);
  auto s = p.Call(R"({"id":2,"cmd":"state"})");
  ASSERT_TRUE(s.contains("scene")) << s.dump();
  EXPECT_GE(s["game"]["money"].get<double>(), 0.0);
  p.Call(R"({"id":3,"cmd":"quit"})");
  EXPECT_EQ(p.Wait(), 0);
  std::filesystem::remove_all(dir);
}

// A player driving a real process: the tutorial's first deliveries unpacked, carried and
// shelved, the empty box thrown away, a price set and the door opened; a second launch finds
// everything as it was left.
class Player {
 public:
  explicit Player(Process& p) : p_(p) {}
  nlohmann::json Call(nlohmann::json req) {
    req["id"] = ++id_;
    return p_.Call(req.dump());
  }
  void Step(int frames) { Call({{"cmd", "step"}, {"frames", frames}}); }
  nlohmann::json Game() { return Call({{"cmd", "state"}})["game"]; }
  // The first active object of that name, or null.
  nlohmann::json Find(const std::string& name) {
    const nlohmann::json found = Call({{"cmd", "find"}, {"name", name}});
    for (auto& o : found["objects"])
      if (o["activeInHierarchy"].get<bool>()) return o;
    return nullptr;
  }
  glm::vec3 Where(const nlohmann::json& o) {
    return {o["position"][0].get<float>(), o["position"][1].get<float>(), o["position"][2].get<float>()};
  }
  // Walks there as the player does, along the floor, until within `stop` of it.
  bool WalkTo(float x, float z, float stop = 0.4f) {
    const nlohmann::json r = Call({{"cmd", "walk_to"}, {"point", {x, 0.f, z}}, {"within", stop}});
    return r.contains("arrived") && r["arrived"].get<bool>();
  }
  void LookAt(glm::vec3 p) {
    Call({{"cmd", "look_at"}, {"point", {p.x, p.y, p.z}}});
    Step(4);
  }
  bool Offered(const std::string& button) {
    const nlohmann::json game = Game();
    for (auto& b : game["buttons"])
      if (b["name"] == button) return b["shown"].get<bool>() && b["pressable"].get<bool>();
    return false;
  }
  bool Press(const std::string& target) { return Call({{"cmd", "press"}, {"target", target}}).contains("ok"); }
  int Held() {
    auto h = Game()["held"];
    return h.is_null() ? -1 : h["units"].get<int>();
  }
  // Steps until `done` holds on the game state, at most `seconds` of game time.
  bool StepUntil(const std::function<bool(const nlohmann::json&)>& done, double seconds) {
    for (double t = 0; t < seconds; t += 0.25) {
      if (done(Game())) return true;
      Step(15);
    }
    return done(Game());
  }
  // Taps a thing in the world the way a finger does: look at it, then tap it.
  void Tap(const std::string& path) {
    Call({{"cmd", "look_at"}, {"object", path}});
    Step(2);
    Call({{"cmd", "tap_world"}, {"target", path}});
  }
  // Serves the customer at the counter: taps each product on the counter, then takes its card
  // (typing the amount) or its cash (laying the change down). Returns the amount paid.
  double Serve() {
    if (!StepUntil([](const nlohmann::json& s) { return s["flags"]["IsBusyWithItems"].get<bool>(); }, 240)) {
      ADD_FAILURE() << "no customer at the counter: " << Game()["customers"].dump();
      return 0;
    }
    Step(20);  // the last product stops bouncing
    const nlohmann::json products = Call({{"cmd", "find"}, {"component", "InteractWithItem"}});
    for (auto& k : products["objects"])
      if (k["activeInHierarchy"].get<bool>() &&
          k["path"].get<std::string>().find("CounterSlots") != std::string::npos) {
        Tap(k["path"]);
        Step(130);  // it slides past the scanner
      }
    if (!StepUntil([](const nlohmann::json& s) { return !s["register"]["paymentMode"].is_null(); }, 20)) {
      ADD_FAILURE() << "no payment offered: " << Game()["register"].dump();
      return 0;
    }
    const nlohmann::json reg = Game()["register"];
    const bool card = reg["paymentMode"] == "card";
    const double due = reg["due"].get<double>();
    const std::string serving = reg["servingId"].get<std::string>();
    std::string hand;
    const nlohmann::json hands = Call({{"cmd", "find"}, {"name", card ? "Bankcard" : "CashHandy"}});
    for (auto& o : hands["objects"])
      if (o["activeInHierarchy"].get<bool>() && o["path"].get<std::string>().find(serving) != std::string::npos)
        hand = o["path"];
    EXPECT_FALSE(hand.empty()) << "the customer holds out its card or cash";
    Tap(hand);
    Step(150);  // the camera flies to the payment view
    if (card) {
      char text[32];
      std::snprintf(text, sizeof text, "%.2f", due);
      for (const char* c = text; *c; ++c) Press(std::string("Payment/CardTerminal/Key") + *c);
      Press("Payment/CardTerminal/KeyCheck");
    } else {
      const std::pair<long, const char*> pieces[] = {{5000, "$50"}, {2000, "$20"}, {1000, "$10"}, {500, "$5"},
                                                     {100, "$1"},   {50, "50c"},   {25, "25c"},   {10, "10c"},
                                                     {5, "5c"},     {1, "1c"}};
      long cents = std::lround(Game()["register"]["changeDue"].get<double>() * 100);
      for (auto [value, button] : pieces)
        for (; cents >= value; cents -= value) Press(std::string("Payment/CashDrawer/") + button);
      Press("Payment/CashDrawer/CashOk");
    }
    EXPECT_TRUE(StepUntil([&](const nlohmann::json& s) { return s["register"]["servingId"] != serving; }, 10));
    Step(150);  // the camera flies back
    return due;
  }

 private:
  Process& p_;
  int id_ = 0;
};

// The first start's road as a player takes it: the welcome and objective screens, a look around,
// the tutorial's big box unpacked into a shelf and its small box's eight units shelved, the empty
// box in the bin, ten taps on the price, and the door opened. Returns the shelf's place.
void PlayToTheOpenShop(Player& g, glm::vec3* shelf, float* price) {
  g.Step(30);
  ASSERT_TRUE(g.Press("HUD/welcomeScreen/Card/CloseWelcome"));
  g.Step(30);
  ASSERT_TRUE(g.Press("HUD/ObjectiveScreen/Card/CloseObjective"));
  g.Call({{"cmd", "axis"}, {"name", "RotationY"}, {"value", -0.5}, {"frames", 10}});
  g.Step(10);
  g.Call({{"cmd", "axis"}, {"name", "RotationY"}, {"value", 0.5}, {"frames", 10}});
  g.Step(150);
  // The small tutorial delivery stands in the storage room; the big one is a shelf already.
  auto smallBox = g.Find("Interactive Box");
  ASSERT_TRUE(!smallBox.is_null() && g.Find("BigBox").is_null() && !g.Find("GeneralShelf").is_null());
  const glm::vec3 small = g.Where(smallBox), big = g.Where(g.Find("GeneralShelf"));

  ASSERT_TRUE(g.WalkTo(small.x, small.z - 1.8f));
  g.LookAt(small);
  ASSERT_TRUE(g.Press("HUD/Gameplay/PickUp"));
  g.Step(40);
  EXPECT_EQ(g.Held(), 8);

  // Fill the shelf's second row, then the third, until the box is empty.
  ASSERT_TRUE(g.WalkTo(big.x, big.z - 1.9f, 0.3f));
  for (float rowY : {0.6f, 0.95f}) {
    g.LookAt({big.x + 0.2f, rowY, big.z});
    for (int i = 0; i < 6 && g.Held() > 0; ++i) {
      ASSERT_TRUE(g.Press("HUD/Gameplay/FillShelfBtn"));
      g.Step(15);
    }
  }
  EXPECT_EQ(g.Held(), 0);
  EXPECT_EQ(g.Game()["tutorialStep"], "BoxPutInToBasket");

  // Into the bin.
  const glm::vec3 bin = g.Where(g.Find("BoxDestroyer"));
  ASSERT_TRUE(g.WalkTo(bin.x + 2.f, bin.z, 0.3f));
  g.LookAt({bin.x, 1.f, bin.z});
  ASSERT_TRUE(g.Offered("DropBtn"));
  ASSERT_TRUE(g.Press("HUD/Gameplay/DropBtn"));
  g.Step(120);
  EXPECT_TRUE(g.Game()["held"].is_null());
  EXPECT_TRUE(g.Find("Interactive Box").is_null());
  EXPECT_EQ(g.Game()["tutorialStep"], "SetPrice");

  // A price on the panel: ten presses of "+" and confirm.
  ASSERT_TRUE(g.WalkTo(big.x, big.z - 1.6f, 0.3f));
  std::vector<glm::vec3> tags;
  const nlohmann::json found = g.Call({{"cmd", "find"}, {"name", "PriceTag"}});
  for (auto& o : found["objects"])
    if (o["activeInHierarchy"].get<bool>()) tags.push_back(g.Where(o));
  std::sort(tags.begin(), tags.end(), [](const glm::vec3& a, const glm::vec3& b) { return a.y < b.y; });
  ASSERT_GE(tags.size(), 2u);
  g.LookAt(tags[1]);
  ASSERT_TRUE(g.Press("HUD/Gameplay/ChangePriceBtn"));
  g.Step(5);
  ASSERT_EQ(g.Game()["panels"], nlohmann::json::array({"PanelPrices"}));
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(g.Press("HUD/PanelPrices/Frame/Content/PlusButton"));
    g.Step(2);
  }
  ASSERT_TRUE(g.Press("HUD/PanelPrices/Frame/ConfirmArea/ConfirmPrice"));
  g.Step(5);
  *price = g.Call({{"cmd", "pref_get"}, {"key", "WATER"}})["value"].get<float>();
  // Each tap moves the price twice: the press starts the repeat, the release clicks.
  EXPECT_NEAR(*price, 1.64f, 0.011f);
  EXPECT_EQ(g.Game()["energy"], 98);
  EXPECT_EQ(g.Game()["tutorialStep"], "OpenShop");

  // Open the door.
  ASSERT_TRUE(g.WalkTo(0.3f, 2.f, 0.3f));
  g.LookAt({0.f, 1.1f, 0.f});
  ASSERT_TRUE(g.Offered("BtnInteract"));
  ASSERT_TRUE(g.Press("HUD/Gameplay/BtnInteract"));
  g.Step(60);
  *shelf = big;
}

TEST(AutomationEndToEnd, ShelvingThePricingAndTheDoorSurviveARestart) {
  const std::string dir = std::filesystem::temp_directory_path() / ("tovi-shelf-" + std::to_string(getpid()));
  const std::vector<std::string> args = {
      TOVIMART_EXE,       "--headless", "--skip-intro",    "--seed", "4", "--data-dir", dir, "--automation", "stdio",
      "--consent-dialog", "0",          "--ads-fail-rate", "1"};
  float price = 0;
  {
    Process p(args);
    Player g(p);
    glm::vec3 shelf;
    PlayToTheOpenShop(g, &shelf, &price);
    ASSERT_FALSE(HasFatalFailure());
    auto s = g.Game();
    EXPECT_FALSE(s["flags"]["IsClosed"].get<bool>());
    EXPECT_EQ(s["tutorialStep"], "GoCashCounter");
    EXPECT_EQ(s["money"], 150.0);
    g.Call({{"cmd", "quit"}});
    EXPECT_EQ(p.Wait(), 0);
  }
  {
    Process p(args);
    Player g(p);
    g.Step(60);
    auto s = g.Game();
    EXPECT_EQ(s["money"], 150.0);
    EXPECT_EQ(s["energy"], 98);
    EXPECT_TRUE(g.Find("Interactive Box").is_null()) << "the thrown-away box stays gone";
    EXPECT_TRUE(g.Find("BigBox").is_null());
    EXPECT_FALSE(g.Find("GeneralShelf").is_null());
    EXPECT_NEAR(g.Call({{"cmd", "pref_get"}, {"key", "WATER"}})["value"].get<float>(), price, 1e-6f);
    // Eight units on the shelf, with the price set on their row's tag.
    int units = 0;
    const nlohmann::json found = g.Call({{"cmd", "find"}, {"component", "ItemInfo"}});
    for (auto& o : found["objects"]) units += o["activeInHierarchy"].get<bool>() ? 1 : 0;
    EXPECT_EQ(units, 8);
    auto row = g.Call(
        {{"cmd", "get"}, {"component", "TriggerShelf"}, {"field", "TotalItems"}, {"object", "GeneralShelf/Row1"}});
    EXPECT_EQ(row["value"], 6);
    g.Call({{"cmd", "quit"}});
    EXPECT_EQ(p.Wait(), 0);
  }
  std::filesystem::remove_all(dir);
}

// The shop's first customer, with only what play has put on the shelf: the door opened, a
// customer comes in, takes from the tutorial's shelf and queues; the player steps behind the
// counter, scans and takes the payment, and the money, checkouts and store points change; after
// the second sale the tutorial points the way out from behind the counter.
TEST(AutomationEndToEnd, TheFirstCustomerBuysFromThePlayStockedShelf) {
  const std::string dir = std::filesystem::temp_directory_path() / ("tovi-first-" + std::to_string(getpid()));
  Process p({TOVIMART_EXE, "--headless", "--skip-intro", "--seed", "4", "--data-dir", dir, "--automation", "stdio",
             "--consent-dialog", "0", "--ads-fail-rate", "1"});
  Player g(p);
  glm::vec3 shelf;
  float price = 0;
  PlayToTheOpenShop(g, &shelf, &price);
  ASSERT_FALSE(HasFatalFailure());
  const double money0 = g.Game()["money"].get<double>();
  ASSERT_TRUE(g.StepUntil([](const nlohmann::json& s) { return s["register"]["queueLength"].get<double>() > 0; }, 180))
      << "a customer queues at the register: " << g.Game()["customers"].dump();

  // Behind the counter.
  const glm::vec3 counter = g.Where(g.Find("CashierTrigger"));
  ASSERT_TRUE(g.WalkTo(counter.x, counter.z, 1.2f));
  g.LookAt(counter);
  ASSERT_TRUE(g.Offered("BtnInteract"));
  ASSERT_TRUE(g.Press("HUD/Gameplay/BtnInteract"));
  g.Step(2);
  ASSERT_TRUE(g.Game()["register"]["locked"].get<bool>());
  const double due = g.Serve();
  EXPECT_GT(due, 0.0);
  g.Step(60);
  auto s = g.Game();
  EXPECT_NEAR(s["money"].get<double>(), money0 + due, 0.011);
  EXPECT_EQ(g.Call({{"cmd", "pref_get"}, {"key", "totalCheckOuts"}})["value"], 1);
  EXPECT_EQ(s["storePoints"].get<double>(), 1.0);
  // The way out from behind the counter is offered from the second sale on.
  EXPECT_EQ(s["tutorialStep"], "CheckOut");
  EXPECT_GT(g.Serve(), 0.0);
  g.Step(90);
  EXPECT_EQ(g.Call({{"cmd", "pref_get"}, {"key", "totalCheckOuts"}})["value"], 2);
  EXPECT_EQ(g.Game()["tutorialStep"], "leaveCashCounter");
  EXPECT_TRUE(g.Offered("LeaveCash"));
  g.Call({{"cmd", "quit"}});
  EXPECT_EQ(p.Wait(), 0);
  std::filesystem::remove_all(dir);
}

// Ordering as a player reaches it: the first day's tutorial road up to serving the first
// customer, then the desk's computer opened from where the player stands, two basket lines, the
// order, an energy skip and a timed arrival, a delivered box carried to the shelf and a row
// filled; a licence and an expansion once the level allows (the level, and for the expansion the
// money, set through the store); a new process finds the pending delivery, licence and expansion.
TEST(AutomationEndToEnd, OrderingOnTheComputerIsKeptAcrossRuns) {
  const std::string dir = std::filesystem::temp_directory_path() / ("tovi-order-" + std::to_string(getpid()));
  const std::vector<std::string> base = {
      TOVIMART_EXE,       "--headless", "--skip-intro",    "--seed", "4", "--data-dir", dir, "--automation", "stdio",
      "--consent-dialog", "0",          "--ads-fail-rate", "1"};
  int id = 100;
  auto call = [&id](Process& p, nlohmann::json req) {
    req["id"] = ++id;
    return p.Call(req.dump());
  };
  auto press = [&](Process& p, const std::string& target) {
    auto r = call(p, {{"cmd", "press"}, {"target", target}});
    EXPECT_TRUE(r.contains("ok")) << target << ": " << r.dump();
    call(p, {{"cmd", "step"}, {"frames", 2}});
  };
  const std::string screen = "HUD/PanelComputer/computerBg/";
  const std::string shop = screen + "shopPage/";
  const std::string cards = shop + "Catalogue/CatalogueTabs/";
  double money = 0;
  {
    Process p(base);
    Player g(p);
    glm::vec3 shelf;
    float price = 0;
    PlayToTheOpenShop(g, &shelf, &price);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(
        g.StepUntil([](const nlohmann::json& s) { return s["register"]["queueLength"].get<double>() > 0; }, 180));
    const glm::vec3 counter = g.Where(g.Find("CashierTrigger"));
    ASSERT_TRUE(g.WalkTo(counter.x, counter.z, 1.2f));
    g.LookAt(counter);
    ASSERT_TRUE(g.Press("HUD/Gameplay/BtnInteract"));
    g.Step(2);
    for (int i = 0; i < 2; ++i) EXPECT_GT(g.Serve(), 0.0);
    g.Step(90);
    const nlohmann::json leave = g.Find("LeaveCash");
    ASSERT_FALSE(leave.is_null());
    ASSERT_TRUE(g.Press(leave["path"]));
    g.Step(30);
    EXPECT_EQ(g.Game()["tutorialStep"], "InteractComputer");

    // To the desk, eyes on the screen, and the button the aim offers.
    ASSERT_TRUE(g.Call({{"cmd", "walk_to"}, {"object", "InteractComputer"}})["arrived"].get<bool>());
    g.Call({{"cmd", "look_at"}, {"object", "InteractComputer"}});
    g.Step(4);
    ASSERT_TRUE(g.Offered("BtnInteract")) << g.Game()["buttons"].dump();
    ASSERT_TRUE(g.Press("HUD/Gameplay/BtnInteract"));
    g.Step(5);
    EXPECT_EQ(g.Game()["gameState"], "GamePause");
    money = g.Game()["money"].get<double>();

    const std::string choco = cards + "Sweet/Content/CHOCO BAR";
    const std::string water = cards + "General/Content/WATER";
    press(p, screen + "Shop");
    press(p, shop + "Catalogue/CategoryTabs/TabSweet");
    press(p, choco + "/Adding/+");
    press(p, choco + "/Adding/+");
    press(p, choco + "/AdToBasket");
    press(p, shop + "Catalogue/CategoryTabs/TabGeneral");
    press(p, water + "/Adding/+");
    press(p, water + "/Adding/+");
    press(p, water + "/AdToBasket");
    auto game = g.Game();
    ASSERT_EQ(game["basket"]["lines"].size(), 2u) << game.dump();
    EXPECT_EQ(game["basket"]["lines"][0]["product"], "CHOCO BAR");
    EXPECT_EQ(game["basket"]["lines"][0]["count"], 2);
    EXPECT_NEAR(game["basket"]["total"].get<double>(), 25.6, 1e-4);
    press(p, shop + "PanelBasket/OrderBtn");
    g.Step(5);
    game = g.Game();
    money -= 25.6;
    EXPECT_NEAR(game["money"].get<double>(), money, 1e-3);
    ASSERT_GE(game["deliveries"].size(), 1u) << game.dump();
    const int energy = game["energy"].get<int>();
    const int skipPrice = game["deliveries"][0]["energy"].get<int>();
    const size_t pending = game["deliveries"].size();
    press(p, shop + "Deliveries/SkipByEnergy");
    game = g.Game();
    EXPECT_EQ(game["energy"], energy - skipPrice);
    ASSERT_EQ(game["deliveries"].size(), pending - 1) << game.dump();
    EXPECT_TRUE(g.StepUntil([](const nlohmann::json& s) { return s["deliveries"].empty(); }, 300))
        << g.Game()["deliveries"].dump();
    // The tutorial points at the top bar's X once the order is placed.
    const nlohmann::json cross = g.Find("crossBtn");
    ASSERT_FALSE(cross.is_null());
    ASSERT_TRUE(g.Press(cross["path"]));
    g.Step(10);
    EXPECT_EQ(g.Game()["gameState"], "GameRun") << g.Game()["panels"].dump();

    // A box of water from the delivery spot onto the tutorial's shelf, until a row is full.
    nlohmann::json box;
    const nlohmann::json boxes = g.Call({{"cmd", "find"}, {"name", "Interactive Box"}});
    for (auto& o : boxes["objects"])
      if (o["activeInHierarchy"].get<bool>()) box = o;
    ASSERT_FALSE(box.is_null()) << "a delivered box stands at the delivery spot";
    const glm::vec3 at = g.Where(box);
    ASSERT_TRUE(g.WalkTo(at.x, at.z - 1.8f));
    g.LookAt(at);
    ASSERT_TRUE(g.Offered("PickUp")) << g.Game()["buttons"].dump();
    ASSERT_TRUE(g.Press("HUD/Gameplay/PickUp"));
    g.Step(40);
    const int held = g.Held();
    EXPECT_GT(held, 0);
    ASSERT_TRUE(g.WalkTo(shelf.x, shelf.z - 1.9f, 0.3f));
    g.LookAt({shelf.x + 0.2f, 0.95f, shelf.z});
    for (int i = 0; i < 8 && g.Held() > 0; ++i) {
      if (!g.Press("HUD/Gameplay/FillShelfBtn")) break;
      g.Step(15);
    }
    EXPECT_LT(g.Held(), held) << "units went onto the shelf";
    auto row = g.Call(
        {{"cmd", "get"}, {"component", "TriggerShelf"}, {"field", "TotalItems"}, {"object", "GeneralShelf/Row2"}});
    EXPECT_EQ(row["value"], 6) << row.dump();

    // Back at the desk.
    ASSERT_TRUE(g.Call({{"cmd", "walk_to"}, {"object", "InteractComputer"}})["arrived"].get<bool>());
    g.Call({{"cmd", "look_at"}, {"object", "InteractComputer"}});
    g.Step(4);
    ASSERT_TRUE(g.Press("HUD/Gameplay/BtnInteract"));
    g.Step(5);
    call(p, {{"cmd", "pref_set"}, {"key", "CashValue"}, {"kind", "float"}, {"value", 500}});
    money = 500;

    // A licence and an expansion once the level allows.
    call(p, {{"cmd", "pref_set"}, {"key", "LevelStore"}, {"kind", "float"}, {"value", 2}});
    const std::string custom = screen + "customizationPage/";
    press(p, screen + "Customization");
    press(p, custom + "Tabs/LicencesTab");
    press(p, custom + "LicencesPage/Content/Licence1/BtnShop");
    press(p, custom + "Tabs/ExpansionsTab");
    press(p, custom + "ExpansionsPage/Content/Expansion1/BtnShop");
    game = call(p, {{"cmd", "state"}})["game"];
    money -= 400;
    EXPECT_EQ(game["licences"], nlohmann::json({0, 1}));
    EXPECT_EQ(game["expansions"], nlohmann::json({1}));
    EXPECT_NEAR(game["money"].get<double>(), money, 1e-3);

    // One more order, and the process ends before it arrives.
    press(p, screen + "Shop");
    press(p, shop + "Catalogue/CategoryTabs/TabSweet");
    const std::string jam = cards + "Sweet/Content/STRAWBERRY JAM";
    // Its card is on the second row: the list scrolled up as a finger would.
    EXPECT_TRUE(call(p, {{"cmd", "drag"},
                         {"target", cards + "Sweet/Content/CHOCO BAR/IconBack"},
                         {"by", {0, -320}},
                         {"frames", 12}})
                    .contains("ok"));
    call(p, {{"cmd", "step"}, {"frames", 30}});
    press(p, jam + "/Adding/+");
    press(p, jam + "/AdToBasket");
    press(p, shop + "PanelBasket/OrderBtn");
    game = call(p, {{"cmd", "state"}})["game"];
    ASSERT_EQ(game["deliveries"].size(), 1u);
    EXPECT_EQ(game["deliveries"][0]["product"], "STRAWBERRY JAM");
    EXPECT_TRUE(call(p, {{"cmd", "quit"}})["ok"].get<bool>());
    EXPECT_EQ(p.Wait(), 0);
  }
  {
    Process p(base);
    call(p, {{"cmd", "step"}, {"frames", 3}});
    auto game = call(p, {{"cmd", "state"}})["game"];
    ASSERT_EQ(game["deliveries"].size(), 1u) << game.dump();
    EXPECT_EQ(game["deliveries"][0]["product"], "STRAWBERRY JAM");
    EXPECT_GT(game["deliveries"][0]["remainingSeconds"].get<double>(), 60.0);
    EXPECT_EQ(game["licences"], nlohmann::json({0, 1}));
    EXPECT_EQ(game["expansions"], nlohmann::json({1}));
    EXPECT_NEAR(game["money"].get<double>(), money - 17.6, 1e-3);
    auto blocker = call(p, {{"cmd", "find"}, {"name", "BoxOne"}})["objects"];
    ASSERT_EQ(blocker.size(), 1u);
    EXPECT_FALSE(blocker[0]["active"].get<bool>());
    p.Call(R"({"id":3,"cmd":"quit"})");
    EXPECT_EQ(p.Wait(), 0);
  }
  std::filesystem::remove_all(dir);
}

// The tutorial and the settings through real processes: the first hint after the objectives
// overview, the next one after looking around, both where they were after a restart; a volume
// switch pressed and the resolution slider dragged on the settings panel are kept too.
TEST(AutomationEndToEnd, TheTutorialAndTheSettingsResumeAfterARestart) {
  const std::string dir = std::filesystem::temp_directory_path() / ("tovi-hints-" + std::to_string(getpid()));
  const std::vector<std::string> args = {
      TOVIMART_EXE,       "--headless", "--skip-intro",    "--seed", "4", "--data-dir", dir, "--automation", "stdio",
      "--consent-dialog", "0",          "--ads-fail-rate", "1"};
  {
    Process p(args);
    p.Call(R"({"id":1,"cmd":"step","frames":30})");
    EXPECT_TRUE(p.Call(R"({"id":2,"cmd":"state"})")["game"]["hint"].is_null()) << "the welcome screen comes first";
    ASSERT_TRUE(p.Call(R"({"id":3,"cmd":"press","target":"CloseWelcome"})")["ok"].get<bool>());
    p.Call(R"({"id":4,"cmd":"step","frames":30})");
    ASSERT_TRUE(p.Call(R"({"id":5,"cmd":"press","target":"CloseObjective"})")["ok"].get<bool>());
    p.Call(R"({"id":6,"cmd":"step","frames":5})");
    EXPECT_EQ(p.Call(R"({"id":7,"cmd":"state"})")["game"]["hint"], "LookAround");
    p.Call(R"({"id":8,"cmd":"axis","name":"RotationY","value":0.5,"frames":10})");
    p.Call(R"({"id":9,"cmd":"step","seconds":2.5})");
    EXPECT_EQ(p.Call(R"({"id":10,"cmd":"state"})")["game"]["hint"], "MoveAround");

    ASSERT_TRUE(p.Call(R"({"id":11,"cmd":"press","target":"SettingBtn"})")["ok"].get<bool>());
    p.Call(R"({"id":12,"cmd":"step","frames":5})");
    ASSERT_TRUE(p.Call(R"({"id":13,"cmd":"press","target":"MusicToggle"})")["ok"].get<bool>());
    p.Call(R"({"id":14,"cmd":"step","frames":2})");
    auto s = p.Call(R"({"id":15,"cmd":"state"})");
    EXPECT_EQ(s["game"]["settings"]["music"], 1.0);
    EXPECT_EQ(s["game"]["settings"]["resolution"], 0.5);
    EXPECT_EQ(s["game"]["settings"]["renderScale"], 1.0);
    // The resolution slider pulled to its end by a finger: the render scale follows at once.
    const nlohmann::json drag = {{"id", 17},
                                 {"cmd", "drag"},
                                 {"target",
                                  "HUD/PanelSettings/Frame/SettingsBody/ResolutionSetting/Track/"
                                  "Handle Slide Area/Handle"},
                                 {"by", {900, 0}}};
    ASSERT_TRUE(p.Call(drag.dump())["ok"].get<bool>());
    p.Call(R"({"id":18,"cmd":"step","frames":2})");
    s = p.Call(R"({"id":19,"cmd":"state"})");
    EXPECT_EQ(s["game"]["settings"]["resolution"], 1.0);
    EXPECT_EQ(s["game"]["settings"]["renderScale"], 1.5);
    EXPECT_TRUE(p.Call(R"({"id":16,"cmd":"quit"})")["ok"].get<bool>());
    EXPECT_EQ(p.Wait(), 0);
  }
  {
    Process p(args);
    p.Call(R"({"id":1,"cmd":"step","frames":30})");
    auto s = p.Call(R"({"id":2,"cmd":"state"})");
    EXPECT_EQ(s["game"]["hint"], "MoveAround");
    EXPECT_EQ(s["game"]["settings"]["music"], 1.0);
    EXPECT_EQ(s["game"]["settings"]["renderScale"], 1.5);
    EXPECT_EQ(s["game"]["day"], 1);
    EXPECT_FALSE(s["game"]["shopOpen"].get<bool>());
    EXPECT_TRUE(p.Call(R"({"id":3,"cmd":"quit"})")["ok"].get<bool>());
    EXPECT_EQ(p.Wait(), 0);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

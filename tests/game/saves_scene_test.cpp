// The save under damage: money and its ledger line go to the file together, values the game could
// never have written are set aside instead of being played with, and lists read from the save are
// cut to what the game keeps.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <variant>

#include "GameTestUtil.h"
#include "engine/data/DataValue.h"
#include "engine/ui/Toast.h"
#include "game/computer/OrderManager.h"
#include "game/computer/PendingDeliveries.h"
#include "game/core/NumberFormat.h"
#include "game/core/SaveCheck.h"
#include "game/core/ToviController.h"
#include "game/core/ToviRef.h"
#include "game/core/ToviUI.h"
#include "game/core/WorldSave.h"
#include "game/progress/DayLedger.h"
#include "game/progress/Energy.h"
#include "game/progress/Money.h"
#include "game/progress/ProgressState.h"
#include "game/stock/ToviBox.h"
#include "game/stock/ToviShelf.h"

using gametest::GameTest;

namespace {

void Sql(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

// Money and the running day's figures as the file holds them, after the game is gone.
struct OnDisk {
  float money = 0;
  double ledger = 0;  // what the day's figures say the money is
};
OnDisk Reopen(const std::filesystem::path& dir) {
  engine::PreferenceStore s(dir / "prefs.db");
  OnDisk out;
  out.money = s.GetFloat(ToviRef::CashValue);
  auto doc = engine::DataValue::Parse(s.GetString(DayLedger::kTodayKey));
  auto today = doc ? DayRecord::FromData(*doc) : std::nullopt;
  if (today) out.ledger = today->moneyStart + today->sales - today->purchases + today->rewards;
  return out;
}

class Saves : public GameTest {};

TEST_F(Saves, MoneyAndItsLedgerLineReachTheFileTogetherOrNotAtAll) {
  StartPlayScene();
  const auto file = dir.path() / "prefs.db";
  ASSERT_TRUE(money::Sale(12.5f, 5.0, {}));
  // The ledger's write fails (as a full disk fails the larger of the two): the money must not
  // reach the file without it.
  for (const char* when : {"UPDATE", "INSERT"})
    Sql(file, std::string("CREATE TRIGGER full") + when + " BEFORE " + when +
                  " ON prefs WHEN NEW.key = 'DayToday' BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
  const uint64_t since = engine::Log::lastSeq();
  EXPECT_FALSE(money::Sale(7.25f, 2.0, {}));
  EXPECT_FALSE(money::Spend(3.f, Spending::Stock));
  EXPECT_FLOAT_EQ(Store().GetFloat(ToviRef::CashValue), 150.f + 12.5f + 7.25f - 3.f);  // the run goes on
  // One line names the action, its values and SQLite's reason; no rollback noise.
  EXPECT_TRUE(engine::Log::Contains("could not write a sale (\"CashValue\", \"DayToday\")", since));
  EXPECT_TRUE(engine::Log::Contains("database or disk is full", since));
  EXPECT_FALSE(engine::Log::Contains("cannot rollback", since));
  EXPECT_FALSE(engine::Log::Contains("\"\"", since));
  OnDisk disk = Reopen(dir.path());
  EXPECT_FLOAT_EQ(disk.money, 162.5f);
  EXPECT_NEAR(disk.ledger, disk.money, 0.005);

  // Space again: the next write brings both up to date.
  Sql(file, "DROP TRIGGER fullUPDATE; DROP TRIGGER fullINSERT");
  EXPECT_TRUE(money::Reward(1.f));
  disk = Reopen(dir.path());
  EXPECT_FLOAT_EQ(disk.money, 167.75f);
  EXPECT_NEAR(disk.ledger, disk.money, 0.005);
}

// Every change of money or energy reaches the read-outs by itself: the computer's balance and the
// energy label follow without the caller refreshing them, and listeners hear the new amount.
TEST_F(Saves, EveryMoneyAndEnergyChangeTellsTheReadOuts) {
  ToviController* c = StartPlayScene();
  ASSERT_TRUE(c && c->UIController && c->UIController->CashText);
  std::vector<float> heard;
  const engine::ListenerToken token = money::Changed().AddListener([&](float v) { heard.push_back(v); });
  const struct {
    const char* what;
    std::function<void()> change;
    float after;
  } cases[] = {
      {"a sale", [] { money::Sale(12.5f, 5.0, {"WATER"}); }, 162.5f},
      {"an order", [] { money::Spend(40.f, Spending::Stock); }, 122.5f},
      {"a licence", [] { money::Spend(20.25f, Spending::Licence); }, 102.25f},
      {"an expansion", [] { money::Spend(100.f, Spending::Expansion); }, 2.25f},
      {"a reward", [] { money::Reward(30.f); }, 32.25f},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    c->UIController->CashText->text = "stale";
    k.change();
    EXPECT_FLOAT_EQ(money::Cash(), k.after);
    EXPECT_EQ(c->UIController->CashText->text, FormatF2(k.after));
    ASSERT_FALSE(heard.empty());
    EXPECT_FLOAT_EQ(heard.back(), k.after);
  }
  EXPECT_EQ(heard.size(), std::size(cases));
  money::Changed().RemoveListener(token);

  ASSERT_TRUE(c->UIController->Energy);
  for (const auto& [what, change, after] : std::initializer_list<std::tuple<const char*, std::function<void()>, int>>{
           {"a price change", [] { energy::Spend(4, 100, "a price change"); }, 96},
           {"a skipped delivery", [] { energy::Spend(6, 96, "a delivery skipped with energy"); }, 90},
           {"a reward", [] { energy::Reward(25); }, 115},
       }) {
    SCOPED_TRACE(what);
    c->UIController->Energy->text = "stale";
    change();
    EXPECT_EQ(Store().GetInt(ToviRef::EnergyValue), after);
    EXPECT_EQ(c->UIController->Energy->text, std::to_string(after));
  }
  EXPECT_EQ(DayLedger::instance->Today().energySpent, 10);
}

using Stored = std::variant<std::string, int32_t, float>;

void Put(engine::PreferenceStore& s, const std::string& key, const Stored& v) {
  if (auto* t = std::get_if<std::string>(&v)) s.SetString(key, *t);
  if (auto* i = std::get_if<int32_t>(&v)) s.SetInt(key, *i);
  if (auto* f = std::get_if<float>(&v)) s.SetFloat(key, *f);
}

bool Same(const engine::PreferenceStore& s, const std::string& key, const Stored& v) {
  if (auto* t = std::get_if<std::string>(&v)) return s.Kind(key) == engine::PrefKind::Text && s.GetString(key) == *t;
  if (auto* i = std::get_if<int32_t>(&v)) return s.Kind(key) == engine::PrefKind::Int && s.GetInt(key) == *i;
  const float f = std::get<float>(v);
  return s.Kind(key) == engine::PrefKind::Float && (std::isnan(f) ? std::isnan(s.GetFloat(key)) : s.GetFloat(key) == f);
}

const std::string kShelfRecord =
    "GeneralShelf/GENERAL SHELF/icon_general_shelf/1/0/(-2.00, 0.00, 8.00)/(0.00, 0.00, 0.00)";

// Every damaged value the loader meets: set aside under "<key>Broken" with a log line and a
// notice, replaced by a sound value, and never written over when the damage comes back.
TEST_F(Saves, DamagedValuesAreSetAsideNotPlayedWith) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    std::string key;
    Stored damaged;
    std::function<void(engine::PreferenceStore&)> sound;  // what the game goes on with
  };
  auto absent = [](const std::string& key) {
    return [key](engine::PreferenceStore& s) { EXPECT_FALSE(s.HasKey(key)) << key; };
  };
  auto money = [](float expected) {
    return [expected](engine::PreferenceStore& s) { EXPECT_FLOAT_EQ(s.GetFloat(ToviRef::CashValue), expected); };
  };
  const std::string box1e6 = "Interactive Box/WATER/icon_water/0/1000000/(0.40, 0.17, 14.30)/(0.00, 0.00, 0.00)";
  const std::string farShelf =
      "GeneralShelf/GENERAL SHELF/icon_general_shelf/1/1/(1e38, 0.00, 8.00)/(0.00, 0.00, 0.00)";
  const std::string pendingHead = "at\t1000\n";
  const std::vector<Case> cases = {
      // Money falls back on what the day's figures say it is (150 at the start, plus 10 sold).
      {"money stored as text", std::string(ToviRef::CashValue), std::string("35.92"), money(160.f)},
      {"money not a number", std::string(ToviRef::CashValue), std::numeric_limits<float>::quiet_NaN(), money(160.f)},
      {"money infinite", std::string(ToviRef::CashValue), inf, money(160.f)},
      {"negative days", "DaysCounter", int32_t{-3},
       [](engine::PreferenceStore& s) { EXPECT_EQ(s.GetInt("DaysCounter"), 1); }},
      {"days at the integer limit", "DaysCounter", int32_t{2147483647},
       [](engine::PreferenceStore& s) { EXPECT_EQ(s.GetInt("DaysCounter"), 1); }},
      {"negative energy", std::string(ToviRef::EnergyValue), int32_t{-50},
       [](engine::PreferenceStore& s) { EXPECT_EQ(s.GetInt(ToviRef::EnergyValue), 100); }},
      {"energy at the integer limit", std::string(ToviRef::EnergyValue), int32_t{2147483647},
       [](engine::PreferenceStore& s) { EXPECT_EQ(s.GetInt(ToviRef::EnergyValue), 100); }},
      {"world save of another kind", std::string(ToviRef::ContainerGamePlay), int32_t{7},
       absent(std::string(ToviRef::ContainerGamePlay))},
      {"world save empty while shelves hold rows", std::string(ToviRef::ContainerGamePlay), std::string(""),
       absent(std::string(ToviRef::ContainerGamePlay))},
      {"a box of a million units", std::string(ToviRef::ContainerGamePlay), kShelfRecord + "\n" + box1e6,
       [](engine::PreferenceStore& s) { EXPECT_EQ(s.GetString(ToviRef::ContainerGamePlay), kShelfRecord); }},
      {"furniture at 1e38", std::string(ToviRef::ContainerGamePlay), kShelfRecord + "\n" + farShelf,
       [](engine::PreferenceStore& s) { EXPECT_EQ(s.GetString(ToviRef::ContainerGamePlay), kShelfRecord); }},
      {"deliveries of another kind", std::string(pendingdeliveries::kKey), 3.5f,
       absent(std::string(pendingdeliveries::kKey))},
      {"a delivery 3e38 s away", std::string(pendingdeliveries::kKey),
       pendingHead + "CHOCO BAR\ticon_choco\t8\t0\t0\t8\t3e38\t2\nWATER\ticon_water\t8\t1\t0\t8\t30\t4", nullptr},
      {"a negative skip price", std::string(pendingdeliveries::kKey),
       pendingHead + "CHOCO BAR\ticon_choco\t8\t0\t0\t8\t30\t-40", nullptr},
      {"the running day empty", DayLedger::kTodayKey, std::string(""), absent(DayLedger::kTodayKey)},
      {"the running day of another kind", DayLedger::kTodayKey, 2.f, absent(DayLedger::kTodayKey)},
      {"past days of another kind", DayLedger::kPastKey, int32_t{12}, absent(DayLedger::kPastKey)},
  };
  StartPlayScene();
  money::Sale(10.f, 4.0, {});
  auto& s = Store();
  // A shelf with rows kept: the world save has held furniture.
  s.SetString("GeneralShelf/GENERAL SHELF/icon_general_shelf/1/0Slot1_0GeneralShelf",
              "Slot1_0/icon_water/null/active/1.44");
  const std::string ledger = s.GetString(DayLedger::kTodayKey);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int round = 1; round <= 2; ++round) {  // the damage again: the first copy stays
      if (c.key != DayLedger::kTodayKey) s.SetString(DayLedger::kTodayKey, ledger);
      Put(s, c.key, c.damaged);
      const uint64_t since = engine::Log::lastSeq();
      const savecheck::Report report = savecheck::Check(s);
      ASSERT_EQ(report.setAside, std::vector<std::string>{c.key});
      const std::string aside = c.key + (round == 1 ? "Broken" : "Broken2");
      EXPECT_TRUE(Same(s, aside, c.damaged)) << aside;
      EXPECT_TRUE(engine::Log::Contains("kept under \"" + aside + "\"", since));
      bool told = false;
      for (const std::string& t : engine::Toast::Visible()) told = told || t.find(c.key) != std::string::npos;
      EXPECT_TRUE(told);
      if (c.sound) c.sound(s);
      EXPECT_TRUE(savecheck::Check(s).setAside.empty()) << "what is left is sound";
    }
    EXPECT_TRUE(Same(s, c.key + "Broken", c.damaged));
    s.DeleteKey(c.key + "Broken");
    s.DeleteKey(c.key + "Broken2");
  }
  // The deliveries' sound lines are kept for the queue; the broken one is left out.
  Put(s, std::string(pendingdeliveries::kKey),
      pendingHead + "CHOCO BAR\ticon_choco\t8\t0\t0\t8\t3e38\t2\n" + "WATER\ticon_water\t8\t1\t0\t8\t30\t4");
  const auto kept = pendingdeliveries::Decode(s.GetString(pendingdeliveries::kKey));
  ASSERT_EQ(kept.orders.size(), 1u);
  EXPECT_EQ(kept.orders[0].product, "WATER");
  // A save written before the first deliveries were kept at zero still loads: they arrive free.
  const auto old = pendingdeliveries::Decode(pendingHead + "WATER\ticon_water\t8\t1\t0\t8\t-30\t-2");
  ASSERT_EQ(old.orders.size(), 1u);
  EXPECT_EQ(old.orders[0].remaining, 0.f);
  EXPECT_EQ(old.orders[0].energy, 0);
}

TEST_F(Saves, ADamagedMoneyValueIsRebuiltFromTheDayAndTheGamePlaysOn) {
  StartPlayScene();
  money::Sale(20.f, 5.0, {});
  Store().SetString(ToviRef::CashValue, "lots");
  RestartPlayScene();
  EXPECT_FLOAT_EQ(Store().GetFloat(ToviRef::CashValue), 170.f);
  EXPECT_EQ(Store().GetString("CashValueBroken"), "lots");
}

// A damaged save's lists cannot exhaust the machine: each is cut when read, and said once.
TEST_F(Saves, ListsReadFromTheSaveAreCutToWhatTheGameKeeps) {
  auto& s = Store();
  s.SetString("ToviLauncher", "done");
  std::string furniture;
  for (int i = 0; i < 1000; ++i) furniture += (i ? "\n" : "") + kShelfRecord;
  for (int i = 0; i < 300; ++i)
    furniture += "\n" + worldsave::MakeRecord("GeneralShelf", "GENERAL SHELF", "icon_general_shelf", 1, i + 1,
                                              {-2.f, 0.f, 8.f}, {0, 0, 0});
  s.SetString(std::string(ToviRef::ContainerGamePlay), furniture);
  pendingdeliveries::Saved pending;
  pending.stampMs = 0;
  for (int i = 0; i < 100000; ++i) pending.orders.push_back({"WATER", "icon_water", 8, i % 5, false, 8, 600.f, 4});
  s.SetString(std::string(pendingdeliveries::kKey), pendingdeliveries::Encode(pending));
  engine::DataValue days = engine::DataValue::MakeArray();
  for (int d = 1; d <= 20000; ++d) {
    DayRecord r;
    r.day = d;
    days.Push(r.ToData());
  }
  s.SetString(DayLedger::kPastKey, days.Dump());
  s.SetInt("DaysCounter", 20001);

  const uint64_t since = engine::Log::lastSeq();
  StartPlayScene();
  Frames(2);
  EXPECT_EQ(engine::GameObject::FindObjectsOfType<ToviShelf>().size(), 1u);
  EXPECT_TRUE(engine::Log::Contains("left out 1299 furniture record(s)", since));
  EXPECT_LE(OrderManager::instance->Pending().size(), savecheck::kMaxPending);
  EXPECT_TRUE(engine::Log::Contains("past the first 500 were left out", since));
  engine::DataValue state = engine::DataValue::MakeObject();
  game::AddProgressState(state);
  EXPECT_EQ(state.Find("pastDays")->size(), static_cast<std::size_t>(DayLedger::kKeepDays));
  EXPECT_EQ(state.Find("pastDays")->AsArray().back().Find("day")->AsNumber(), 20000);
  EXPECT_TRUE(engine::Log::Contains("only the last 365 are read", since));
  // The stored texts themselves are left as they were, for a look at them later.
  EXPECT_EQ(s.GetString(DayLedger::kPastKey).size(), days.Dump().size());
}

// A box saved inside another is set beside it at the rebuild. Knocked before its first save (a
// delivery landing on the pile, say), it moves its own record there and adds no second one, which
// would be a second box of units at the next start.
TEST_F(Saves, ABoxSetApartAtTheRebuildIsRecordedOnce) {
  Store().SetString("ToviLauncher", "done");
  const std::string a =
      worldsave::MakeRecord("Interactive Box", "WATER", "icon_water", 0, 8, {1.4f, 0.18f, 14.3f}, {0, 0, 0});
  const std::string b =
      worldsave::MakeRecord("Interactive Box", "WATER", "icon_water", 0, 7, {1.45f, 0.2f, 14.3f}, {0, 0, 0});
  Store().SetString(std::string(ToviRef::ContainerGamePlay), a + "\n" + b);
  StartPlayScene();
  for (ToviBox* box : engine::GameObject::FindObjectsOfType<ToviBox>())
    if (box->CountItems == 7) box->transform()->SetPosition(box->transform()->position() + glm::vec3(0.5f, 0, 0));
  Seconds(3);
  const std::vector<std::string> records =
      worldsave::SplitRecords(Store().GetString(std::string(ToviRef::ContainerGamePlay)));
  ASSERT_EQ(records.size(), 2u) << Store().GetString(std::string(ToviRef::ContainerGamePlay));
  EXPECT_EQ(records[0].rfind("Interactive Box/WATER/icon_water/0/8/", 0), 0u);
  EXPECT_EQ(records[1].rfind("Interactive Box/WATER/icon_water/0/7/", 0), 0u);
}

// A first start that ends before the tutorial's boxes are sent (half a second in) sends them at the
// next start, once: the tutorial is never left without its shelf.
TEST_F(Saves, TheFirstBoxesComeEvenWhenTheFirstStartEndsBeforeThem) {
  StartPlayScene();
  Frames(5);
  for (int start = 0; start < 2; ++start) {
    RestartPlayScene();
    Seconds(4);
    const std::string save = Store().GetString(std::string(ToviRef::ContainerGamePlay));
    int small = 0, big = 0;
    for (const std::string& r : worldsave::SplitRecords(save)) {
      small += r.rfind("Interactive Box/", 0) == 0;
      big += r.rfind("BigBox/", 0) == 0 || r.rfind("GeneralShelf/", 0) == 0;  // unpacked at its spot after a second
    }
    EXPECT_EQ(small, 1) << save;
    EXPECT_EQ(big, 1) << save;
  }
}

}  // namespace

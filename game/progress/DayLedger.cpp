/*
 * Keeps the running day's figures and the list of finished days in the preference store. Game
 * events arrive through static reporters, which find the live ledger, make sure the day has begun,
 * change today_ and save it at once, so a restart resumes from the last event. Begin decides
 * whether a stored day continues or joins the past, and EndDay moves today into the past and
 * closes the ledger. After that, ended_ stops both reporting and saving. Stored text is validated
 * in full on reading, and damaged text is set aside rather than partly used.
 */
#include "game/progress/DayLedger.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Toast.h"
#include "game/ads/AdsManager.h"
#include "game/core/SaveBounds.h"
#include "game/core/ToviRef.h"
#include "game/progress/TimeManager.h"

namespace {

using engine::DataValue;

// Indexed by the numeric value of TurnAway, so the order must follow that enum. The names are also
// the saved keys: FromData rejects a record that lacks one of them.
constexpr std::string_view kReasonKeys[kTurnAwayCount] = {"shopClosed",   "shopEmpty",     "storeFull",
                                                          "priceTooHigh", "waitedTooLong", "nothingToBuy"};

// Money in the record is kept to the cent the player sees; sums of floats drift below that.
double Cents(double v) { return std::round(v * 100.0) / 100.0; }

bool ReadNumber(const DataValue& obj, std::string_view key, double* out) {
  const DataValue* v = obj.Find(key);
  // Missing, non-numeric, infinite and NaN values all fail, and the output is left untouched.
  if (!v || !v->IsNumber() || !std::isfinite(v->AsNumber())) return false;
  *out = v->AsNumber();
  return true;
}

bool ReadCount(const DataValue& obj, std::string_view key, int* out) {
  double d = 0;
  // Accepts whole numbers from 0 to 1e9, which fit an int: 3.0 reads as 3, while 2.5 and -1 fail.
  if (!ReadNumber(obj, key, &d) || d < 0 || d > 1e9 || d != std::floor(d)) return false;
  *out = static_cast<int>(d);
  return true;
}

// Moves a text that is not ours out of the way, so the list can start again without losing it.
void SetAside(std::string_view key, const std::string& why) {
  auto& store = engine::PreferenceStore::Instance();
  // Keeping the copy and deleting the key belong to one batch, so the text is not dropped without
  // its copy.
  engine::PreferenceStore::Batch batch(store, "setting a damaged day record aside");
  savecheck::SetAside(store, key, why);
  store.DeleteKey(key);
  engine::Toast::Show("The saved day figures were damaged; they were kept aside and start again.", 8.f);
}

float Money() { return engine::PreferenceStore::Instance().GetFloat(ToviRef::CashValue, 0.f); }

// Null also when the ledger's object is inactive in the scene; the reporters then drop the event.
DayLedger* Live() {
  DayLedger* l = DayLedger::instance.get();
  return l && l->gameObject()->activeInHierarchy() ? l : nullptr;
}

}  // namespace

std::string_view TurnAwayKey(TurnAway reason) {
  const int i = static_cast<int>(reason);
  // The range check keeps a value outside the enum from reading past the table.
  return i >= 0 && i < kTurnAwayCount ? kReasonKeys[i] : std::string_view("unknown");
}

DataValue DayRecord::ToData() const {
  DataValue d = DataValue::MakeObject();
  d.Set("day", day);
  d.Set("moneyStart", Cents(moneyStart));
  d.Set("sales", Cents(sales));
  d.Set("costOfGoods", Cents(costOfGoods));
  // Derived and written for readers of the record only; FromData does not read it back.
  d.Set("profit", Cents(profit()));
  d.Set("purchases", Cents(purchases));
  d.Set("rewards", Cents(rewards));
  d.Set("served", served);
  DataValue away = DataValue::MakeObject();
  for (int i = 0; i < kTurnAwayCount; ++i) away.Set(kReasonKeys[i], turnedAway[static_cast<std::size_t>(i)]);
  d.Set("turnedAway", std::move(away));
  d.Set("gaveUp", gaveUp);
  d.Set("deliveries", deliveries);
  d.Set("adsShown", adsShown);
  DataValue hours = DataValue::MakeArray();
  for (const Hour& h : hourly) {
    DataValue e = DataValue::MakeObject();
    e.Set("sales", Cents(h.sales));
    e.Set("profit", Cents(h.profit));
    hours.Push(std::move(e));
  }
  d.Set("hourly", std::move(hours));
  DataValue stockMoves = DataValue::MakeObject();
  stockMoves.Set("unitsBought", stock.unitsBought);
  stockMoves.Set("unitsTaken", stock.unitsTaken);
  stockMoves.Set("unitsBinned", stock.unitsBinned);
  stockMoves.Set("furnitureBought", stock.furnitureBought);
  d.Set("stock", std::move(stockMoves));
  DataValue by = DataValue::MakeObject();
  by.Set("stock", Cents(spent.stock));
  by.Set("licences", Cents(spent.licences));
  by.Set("expansions", Cents(spent.expansions));
  d.Set("purchasesBy", std::move(by));
  d.Set("energySpent", energySpent);
  d.Set("boxesOrdered", boxesOrdered);
  DataValue sold = DataValue::MakeObject();
  for (const auto& [product, n] : unitsSold) sold.Set(product, n);
  d.Set("unitsSold", std::move(sold));
  return d;
}

// The fields up to turnedAway are required. Stock, purchasesBy, energySpent, boxesOrdered,
// unitsSold and hourly may be absent and then keep their defaults, so a record without them still
// loads; if present but malformed, they reject the whole record.
std::optional<DayRecord> DayRecord::FromData(const DataValue& v) {
  if (!v.IsObject()) return std::nullopt;
  DayRecord r;
  bool ok = ReadCount(v, "day", &r.day) && r.day >= 1 && ReadNumber(v, "moneyStart", &r.moneyStart) &&
            ReadNumber(v, "sales", &r.sales) && ReadNumber(v, "costOfGoods", &r.costOfGoods) &&
            ReadNumber(v, "purchases", &r.purchases) && ReadNumber(v, "rewards", &r.rewards) &&
            ReadCount(v, "served", &r.served) && ReadCount(v, "gaveUp", &r.gaveUp) &&
            ReadCount(v, "deliveries", &r.deliveries) && ReadCount(v, "adsShown", &r.adsShown);
  const DataValue* away = v.Find("turnedAway");
  // The loop below dereferences away only while ok holds, so this test has to come before it.
  ok = ok && away && away->IsObject();
  for (int i = 0; ok && i < kTurnAwayCount; ++i)
    ok = ReadCount(*away, kReasonKeys[i], &r.turnedAway[static_cast<std::size_t>(i)]);
  if (!ok) return std::nullopt;
  if (const DataValue* s = v.Find("stock")) {
    if (!s->IsObject() || !ReadCount(*s, "unitsBought", &r.stock.unitsBought) ||
        !ReadCount(*s, "unitsTaken", &r.stock.unitsTaken) || !ReadCount(*s, "unitsBinned", &r.stock.unitsBinned) ||
        !ReadCount(*s, "furnitureBought", &r.stock.furnitureBought))
      return std::nullopt;
  }
  if (const DataValue* by = v.Find("purchasesBy")) {
    if (!by->IsObject() || !ReadNumber(*by, "stock", &r.spent.stock) ||
        !ReadNumber(*by, "licences", &r.spent.licences) || !ReadNumber(*by, "expansions", &r.spent.expansions))
      return std::nullopt;
  }
  if (v.Find("energySpent") && !ReadCount(v, "energySpent", &r.energySpent)) return std::nullopt;
  if (v.Find("boxesOrdered") && !ReadCount(v, "boxesOrdered", &r.boxesOrdered)) return std::nullopt;
  if (const DataValue* sold = v.Find("unitsSold")) {
    if (!sold->IsObject()) return std::nullopt;
    for (const auto& [product, n] : sold->AsObject()) {
      int count = 0;
      if (!ReadCount(*sold, product, &count)) return std::nullopt;
      r.unitsSold[product] = count;
    }
  }
  if (const DataValue* hours = v.Find("hourly")) {
    // Exactly kHours entries are required, because the loop indexes both the stored list and the
    // fixed hourly array by that count.
    if (!hours->IsArray() || hours->size() != kHours) return std::nullopt;
    for (std::size_t i = 0; i < kHours; ++i) {
      const DataValue& h = hours->AsArray()[i];
      if (!h.IsObject() || !ReadNumber(h, "sales", &r.hourly[i].sales) || !ReadNumber(h, "profit", &r.hourly[i].profit))
        return std::nullopt;
    }
  }
  return r;
}

void DayLedger::Awake() {
  if (!instance) instance = this;
  // The ad manager reports through this hook; AdShown looks up the live ledger on each call, so
  // the hook holds no pointer to this object.
  AdsManager::onFullScreenAdShown = [] { AdShown(); };
  Begin();
}

void DayLedger::Fields(engine::FieldVisitor& v) { engine::Behaviour::Fields(v); }

// Runs once per ledger, from Awake or from whichever call needs the day first. With the day
// counter at 5, a stored day 5 is resumed, while a stored day 4 goes to the past list and day 5
// starts fresh. Text that cannot be read is set aside and the day also starts fresh.
void DayLedger::Begin() {
  if (begun_) return;
  begun_ = true;
  auto& store = engine::PreferenceStore::Instance();
  // A day that joins the past and the new day's start are one write: a day is never in both.
  engine::PreferenceStore::Batch batch(store, "the start of a day");
  today_ = DayRecord{};
  today_.day = store.GetInt("DaysCounter", 1);
  // Taken from the current money only for a new day; a resumed day brings back the amount it was
  // saved with.
  today_.moneyStart = Money();
  const std::string text = store.GetString(kTodayKey);
  if (text.empty()) {
    Save();
    return;
  }
  std::optional<DataValue> doc = DataValue::Parse(text);
  std::optional<DayRecord> saved = doc ? DayRecord::FromData(*doc) : std::nullopt;
  if (!saved) {
    SetAside(kTodayKey, "is not a day's record");
  } else if (saved->day == today_.day) {
    today_ = *saved;  // a restart during the day: the same day goes on
    return;
  } else {
    // The shop closed (the day number moved on) but the next day was never started: that day is
    // over all the same.
    AppendPast(*saved);
  }
  Save();
}

void DayLedger::Save() const {
  // EndDay has deleted the key by then. Writing it again would let the next Begin find the
  // finished day and append it a second time.
  if (ended_) return;
  engine::PreferenceStore::Instance().SetString(kTodayKey, today_.ToData().Dump());
}

const DayRecord& DayLedger::Today() {
  Begin();
  return today_;
}

std::vector<DayRecord> DayLedger::PastDays() {
  auto& store = engine::PreferenceStore::Instance();
  const std::string text = store.GetString(kPastKey);
  std::vector<DayRecord> out;
  if (text.empty()) return out;
  // The automation state asks for the list often; it only changes once a day.
  static std::string cachedText;
  static std::vector<DayRecord> cached;
  // The whole text is the cache key, so any rewrite of the list is noticed without separate
  // invalidation.
  if (text == cachedText) return cached;
  std::optional<DataValue> doc = DataValue::Parse(text);
  if (!doc || !doc->IsArray()) {
    SetAside(kPastKey, "is not a list");
    return out;
  }
  // The list is kept to a year when written; a longer one is cut to its last year when read.
  const auto& all = doc->AsArray();
  // A list two entries over the limit starts at index 2, which skips the two oldest days.
  const std::size_t from = all.size() > kKeepDays ? all.size() - kKeepDays : 0;
  for (std::size_t i = from; i < all.size(); ++i) {
    std::optional<DayRecord> r = DayRecord::FromData(all[i]);
    if (!r) {
      // One bad entry sets the whole list aside and returns an empty one, so the next finished day
      // starts a new list.
      SetAside(kPastKey, "holds an entry that is not a day's record");
      return {};
    }
    out.push_back(*r);
  }
  if (from)
    engine::Log::Warning("Day report: \"" + std::string(kPastKey) + "\" holds " + std::to_string(all.size()) +
                         " days; only the last " + std::to_string(kKeepDays) + " are read");
  // Reached only after every entry read has passed, so damaged text is not cached.
  cachedText = text;
  cached = out;
  return out;
}

// Reads the list, adds the day at the end and rewrites it whole, dropping the oldest days beyond
// kKeepDays. Day numbers are not compared, so callers must pass each day once.
void DayLedger::AppendPast(const DayRecord& day) {
  std::vector<DayRecord> past = PastDays();
  past.push_back(day);
  DataValue list = DataValue::MakeArray();
  const std::size_t from = past.size() > kKeepDays ? past.size() - kKeepDays : 0;
  for (std::size_t i = from; i < past.size(); ++i) list.Push(past[i].ToData());
  engine::PreferenceStore::Instance().SetString(kPastKey, list.Dump());
}

int DayLedger::CurrentHour() {
  TimeManager* clock = TimeManager::instance.get();
  if (!clock) return 0;
  // Sales after closing count toward the last hour, since the running-timer test below would
  // otherwise put them in hour 0.
  if (clock->closedForEvening) return DayRecord::kHours - 1;
  if (!clock->isTimerRunning || clock->shopOpenDuration <= 0.f) return 0;
  // Maps the elapsed share of the opening time to a bucket: 150 of 300 gives half of kHours,
  // rounded down. At 300 of 300 the result is kHours itself, one past the end, so the clamp brings
  // it back to the last bucket.
  const int h = static_cast<int>(std::floor(clock->timer / clock->shopOpenDuration * DayRecord::kHours));
  return std::clamp(h, 0, DayRecord::kHours - 1);
}

// A sale of 10 whose goods cost 6 adds 10 to the day's and the hour's sales and 4 to the hour's
// profit. The list holds one name per unit, so a product named twice counts as two.
void DayLedger::Sale(double total, double costOfGoods, const std::vector<std::string>& units) {
  DayLedger* l = Live();
  if (!l || l->ended_) return;
  l->Begin();
  DayRecord& d = l->today_;
  d.sales += total;
  d.costOfGoods += costOfGoods;
  ++d.served;
  for (const std::string& u : units) ++d.unitsSold[u];
  DayRecord::Hour& h = d.hourly[static_cast<std::size_t>(CurrentHour())];
  h.sales += total;
  h.profit += total - costOfGoods;
  l->Save();
}

void DayLedger::Purchase(double amount, Spending kind) {
  DayLedger* l = Live();
  if (!l || l->ended_) return;
  l->Begin();
  DayRecord& d = l->today_;
  // The total grows for every kind, and the switch then adds the same amount to one of the three
  // parts.
  d.purchases += amount;
  switch (kind) {
    case Spending::Stock:
      d.spent.stock += amount;
      break;
    case Spending::Licence:
      d.spent.licences += amount;
      break;
    case Spending::Expansion:
      d.spent.expansions += amount;
      break;
  }
  l->Save();
}

void DayLedger::EnergySpent(int energy) {
  DayLedger* l = Live();
  // Zero and negative amounts are ignored, so the day's total cannot shrink.
  if (!l || l->ended_ || energy <= 0) return;
  l->Begin();
  l->today_.energySpent += energy;
  l->Save();
}

void DayLedger::BoxOrdered() {
  DayLedger* l = Live();
  if (!l || l->ended_) return;
  l->Begin();
  ++l->today_.boxesOrdered;
  l->Save();
}

void DayLedger::Reward(double amount) {
  DayLedger* l = Live();
  if (!l || l->ended_) return;
  l->Begin();
  l->today_.rewards += amount;
  l->Save();
}

void DayLedger::TurnedAway(TurnAway reason) {
  DayLedger* l = Live();
  const int i = static_cast<int>(reason);
  // The reason becomes an array index below, so a value outside the enum is dropped here.
  if (!l || l->ended_ || i < 0 || i >= kTurnAwayCount) return;
  l->Begin();
  ++l->today_.turnedAway[static_cast<std::size_t>(i)];
  l->Save();
}

void DayLedger::GaveUp() {
  DayLedger* l = Live();
  if (!l || l->ended_) return;
  l->Begin();
  ++l->today_.gaveUp;
  l->Save();
}

void DayLedger::Delivered() {
  DayLedger* l = Live();
  if (!l || l->ended_) return;
  l->Begin();
  ++l->today_.deliveries;
  l->Save();
}

// Goods and furniture are counted apart, and one call may report both.
void DayLedger::Bought(int units, int furniture) {
  DayLedger* l = Live();
  if (!l || l->ended_) return;
  l->Begin();
  l->today_.stock.unitsBought += units;
  l->today_.stock.furnitureBought += furniture;
  l->Save();
}

void DayLedger::Taken(int units) {
  DayLedger* l = Live();
  if (!l || l->ended_) return;
  l->Begin();
  l->today_.stock.unitsTaken += units;
  l->Save();
}

void DayLedger::Binned(int units) {
  DayLedger* l = Live();
  if (!l || l->ended_) return;
  l->Begin();
  l->today_.stock.unitsBinned += units;
  l->Save();
}

void DayLedger::AdShown() {
  DayLedger* l = Live();
  if (!l || l->ended_) return;
  l->Begin();
  ++l->today_.adsShown;
  l->Save();
}

// A second call does nothing, because ended_ is already set. The batch joins the append and the
// deletion, so the day is not stored as both running and finished. Begin comes first so that a
// stored day is loaded before it is closed.
void DayLedger::EndDay() {
  DayLedger* l = Live();
  if (!l || l->ended_) return;
  l->Begin();
  engine::PreferenceStore::Batch batch("the end of a day");
  AppendPast(l->today_);
  engine::PreferenceStore::Instance().DeleteKey(kTodayKey);
  // Set last; from here the reporters return early and Save writes nothing.
  l->ended_ = true;  // until the scene reloads into the next day
}

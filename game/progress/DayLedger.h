#pragma once
// The day's figures: what came in (sales, rewards), what went out (stock, licences, expansions),
// who was served and who left without buying, hour by hour on the shop clock. Every place that
// moves money reports here, so money == moneyStart + sales - purchases + rewards at any moment.
// The running day is written to the store as it changes (a restart mid-day resumes it); pressing
// the next-day button appends it to the list of past days.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/data/DataValue.h"

// Why a customer left without buying, as the customers tell the player.
enum class TurnAway : int {
  ShopClosed = 0,  // "Comeback Later Shop Is CLOSED!"
  ShopEmpty,       // "Comeback Later Shop Is EMPTY!"
  StoreFull,       // "Store IS Full! ComeBackLater"
  PriceTooHigh,    // "... PRICE IS TOO HIGH FOR ME! ..."
  WaitedTooLong,   // no free stocked shelf within its patience (silent)
  NothingToBuy,    // reached a checkout with an empty basket
};
inline constexpr int kTurnAwayCount = 6;
// The reason's key in the day's record ("shopClosed", ...).
std::string_view TurnAwayKey(TurnAway reason);

// What a purchase paid for; the day's `purchases` is the sum of the three.
enum class Spending : int { Stock = 0, Licence, Expansion };

struct DayRecord {
  struct Hour {
    double sales = 0, profit = 0;
  };
  static constexpr int kHours = 9;  // 09-10 AM ... 05-06 PM

  int day = 1;
  double moneyStart = 0;
  double sales = 0, costOfGoods = 0;
  double purchases = 0, rewards = 0;
  int served = 0, gaveUp = 0, deliveries = 0, adsShown = 0;
  std::array<int, kTurnAwayCount> turnedAway{};
  std::array<Hour, kHours> hourly{};
  // Stock moved in and out of the shop, so a save can be checked for what it holds: units and
  // furniture bought (counted when paid, on their way or not), units customers took off the
  // shelves, units thrown away in their boxes. Absent from days kept by older games (read as 0).
  struct Stock {
    int unitsBought = 0, unitsTaken = 0, unitsBinned = 0, furnitureBought = 0;
  } stock;
  // Where the day's money and energy went: purchases by kind (stock orders with the furniture in
  // them, licences, expansions), energy spent (skips, price changes), boxes ordered, units sold at
  // the registers by product. Absent from days kept by older games (read as 0).
  struct Spent {
    double stock = 0, licences = 0, expansions = 0;
  } spent;
  int energySpent = 0, boxesOrdered = 0;
  std::map<std::string, int> unitsSold;

  double profit() const { return sales - costOfGoods; }
  engine::DataValue ToData() const;
  // Null when `v` is not a record this game wrote (a missing `hourly` is allowed).
  static std::optional<DayRecord> FromData(const engine::DataValue& v);
};

class DayLedger : public engine::Behaviour {
  TOVI_COMPONENT(DayLedger)

 public:
  static inline engine::Ref<DayLedger> instance;
  static constexpr const char* kPastKey = "DayReports";  // JSON list of past days, oldest first
  static constexpr const char* kTodayKey = "DayToday";   // the running day
  static constexpr int kKeepDays = 365;

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

  // The places that move money or see customers call these; without a ledger in the scene they
  // do nothing.
  // `units`: the name of each unit sold, once per unit.
  static void Sale(double total, double costOfGoods, const std::vector<std::string>& units);
  static void Purchase(double amount, Spending kind);
  static void Reward(double amount);
  static void TurnedAway(TurnAway reason);
  static void GaveUp();
  static void Delivered();
  static void AdShown();
  static void EnergySpent(int energy);
  static void BoxOrdered();
  // Stock counts (see DayRecord::Stock).
  static void Bought(int units, int furniture);
  static void Taken(int units);
  static void Binned(int units);
  // The next-day button: today's record joins the past days.
  static void EndDay();

  const DayRecord& Today();
  // The next-day button was pressed: the day is among the past ones until the next scene begins.
  bool ended() const { return ended_; }
  // The stored past days, oldest first (a broken list is set aside and reads empty).
  static std::vector<DayRecord> PastDays();
  // The hour of the shop clock a sale now falls in: 0 before opening, 8 from 05:00 PM on.
  static int CurrentHour();

 private:
  void Begin();
  void Save() const;
  static void AppendPast(const DayRecord& day);
  bool begun_ = false;
  bool ended_ = false;
  DayRecord today_;
};

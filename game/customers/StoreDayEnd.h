#pragma once
// The store clock's day-end flag as the customers and the register read it: set when the shop
// closes for the evening, cleared by the register once the evening screen is shown. The clock
// owns the value; without a clock in the scene this is the flag itself.
#include "game/progress/TimeManager.h"

struct StoreDayEnd {
  static inline bool dayEnd = false;
  static bool Get() {
    if (TimeManager* clock = TimeManager::instance.get()) return clock->dayEnd;
    return dayEnd;
  }
  static void Set(bool v) {
    if (TimeManager* clock = TimeManager::instance.get()) clock->dayEnd = v;
    dayEnd = v;
  }
};

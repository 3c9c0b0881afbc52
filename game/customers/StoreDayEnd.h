#pragma once
// The store clock's day-end flag as the customers and the register read it: set when the shop
// closes for the evening, cleared by the register once the evening screen is shown. The clock
// owns the value; until it exists this is the flag itself.
struct StoreDayEnd {
  static inline bool dayEnd = false;
  static bool Get() { return dayEnd; }
  static void Set(bool v) { dayEnd = v; }
};

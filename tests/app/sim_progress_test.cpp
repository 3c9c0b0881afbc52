/*
 * Checks what a simulator run prints as it goes: plain lines without a terminal, a bar redrawn in
 * place on one, and a closing summary. Console catches the output in memory and lends the report a
 * clock that moves only when a test changes it, so times and estimates come out exact. Take
 * returns just what was printed since the last Take, so the order of updates, clock steps and
 * takes is part of each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "app/sim/Progress.h"

namespace {

using sim::DayRow;

// Everything the report printed, caught in memory; the clock is the test's.
class Console {
 public:
  // The stream allocates the buffer and may move it, so text_ and size_ can be relied on only
  // after a flush or close.
  Console() { out_ = open_memstream(&text_, &size_); }
  ~Console() {
    // Closing comes first because it may still write to the buffer, which is then ours to free.
    std::fclose(out_);
    std::free(text_);
  }
  std::FILE* file() { return out_; }
  std::string Take() {
    std::fflush(out_);
    std::string all(text_, size_);
    std::string fresh = all.substr(seen_);
    seen_ = all.size();
    return fresh;
  }
  double now = 100;
  sim::Progress::Clock clock() {
    // The lambda holds this Console's address, so the Console must outlive the Progress. Declaring
    // it first in a test ensures that.
    return [this] { return now; };
  }

 private:
  std::FILE* out_;
  char* text_ = nullptr;
  size_t size_ = 0, seen_ = 0;
};

DayRow Day(int day, double money, int served, double profit) {
  DayRow row;
  row.day = day;
  row.money = money;
  row.served = served;
  row.profit = profit;
  // Two reasons of one customer each, printed as "turned away 2".
  row.turnedAway = {{"noStock", 1}, {"shopFull", 1}};
  return row;
}

TEST(Progress, WithoutATerminalOneLineADay) {
  Console console;
  sim::Progress progress(console.file(), 30, false, console.clock());
  progress.Update(0.5, 450, 7);
  EXPECT_EQ(console.Take(), "");
  console.now += 2;
  // The printed number counts finished days and ignores the row's own: day 7 shows as 1/30.
  progress.DayDone(Day(7, 412.5, 18, 96.1));
  progress.Update(0.3, 420, 2);
  progress.DayDone(Day(8, 380, 10, -32.4));
  EXPECT_EQ(console.Take(),
            "day 1/30: money $412.50, served 18, turned away 2, profit $96.10\n"
            "day 2/30: money $380.00, served 10, turned away 2, profit -$32.40\n");
  // 2 + 63 seconds give 1:05. Served is 18 + 10 and profit 96.10 - 32.40, while money is the last
  // day's.
  console.now += 63;
  progress.Finish(true);
  EXPECT_EQ(console.Take(), "stopped after 2 of 30 days in 1:05: money $380.00, served 28, profit $63.70\n");
  progress.Finish(true);  // once only
  progress.DayDone(Day(9, 1, 1, 1));
  EXPECT_EQ(console.Take(), "");
}

TEST(Progress, OnATerminalTheBarIsRedrawnInPlace) {
  Console console;
  sim::Progress progress(console.file(), 4, true, console.clock());
  progress.Update(0.5, 450, 7);
  std::string line = console.Take();
  EXPECT_EQ(line.front(), '\r');
  EXPECT_EQ(line.find('\n'), std::string::npos);
  // Half of the first of four days in no time at all: the estimate starts within the first day.
  EXPECT_NE(line.find("day 1/4 [###---------------------] money $450.00  served 7  time left 0:00"), std::string::npos)
      << line;

  // At most ten times a second.
  console.now += 0.05;
  progress.Update(0.6, 455, 8);
  EXPECT_EQ(console.Take(), "");
  // Now 0.11 seconds have passed since the last drawing, so the same update gets through.
  console.now += 0.06;
  progress.Update(0.6, 455, 8);
  EXPECT_NE(console.Take().find("served 8"), std::string::npos);

  // The next morning shows before the day is counted: the bar holds where it was.
  console.now += 1;
  progress.Update(1.0, 500, 12);
  console.Take();
  console.now += 1;
  // A fraction falling back to 0 means a new day has begun. The bar stays at 6 of 24 cells and
  // served at 12 until DayDone.
  progress.Update(0.0, 500, 0);
  line = console.Take();
  EXPECT_NE(line.find("day 1/4 [######------------------] money $500.00  served 12"), std::string::npos) << line;

  console.now += 8;  // ten seconds a day
  progress.DayDone(Day(1, 500, 12, 50));
  line = console.Take();
  EXPECT_EQ(line.substr(0, line.find('\n') + 1),
            "\rday 1/4: money $500.00, served 12, turned away 2, profit $50.00\x1b[K\n")
      << "a kept line for the day";
  console.now += 1;
  // The bar stands at 1.5 of 4 days, 9 of 24 cells. The finished day took 10.11 seconds, and 2.5
  // days at that pace give 0:25.
  progress.Update(0.5, 520, 3);
  line = console.Take();
  EXPECT_NE(line.find("day 2/4 [#########---------------] money $520.00  served 15  time left 0:25"), std::string::npos)
      << line;

  // Served and profit cover finished days only, so the 3 customers of day 2 are left out, but
  // money is the latest seen.
  progress.Finish(false);
  EXPECT_EQ(console.Take(), "\r\x1b[Kfinished 1 of 4 days in 0:11: money $520.00, served 12, profit $50.00\n");
}

TEST(Progress, MoneyAndDurations) {
  for (const auto& [value, text] : {std::pair{412.5, "$412.50"}, {-3.1, "-$3.10"}, {-0.001, "$0.00"}, {0.0, "$0.00"}})
    EXPECT_EQ(sim::Dollars(value), text) << value;
  // Rounding comes before splitting, so 59.6 becomes 1:00 and not 0:60. Negative time reads as
  // zero.
  for (const auto& [seconds, text] :
       {std::pair{0.0, "0:00"}, {59.6, "1:00"}, {725.0, "12:05"}, {3723.0, "1:02:03"}, {-4.0, "0:00"}})
    EXPECT_EQ(sim::Duration(seconds), text) << seconds;
}

}  // namespace

#pragma once
// The simulator's console report. On a terminal: one progress line redrawn in place (the day, a
// bar, money, customers served so far, time left), at most ten times a second, with a kept line
// above it for every finished day. Otherwise: one plain line per finished day. Either way a
// summary line at the end.
#include <cstdio>
#include <functional>
#include <string>

#include "app/sim/DayRow.h"

namespace sim {

class Progress {
 public:
  using Clock = std::function<double()>;  // wall time in seconds

  // Draws the bar when `out` is a terminal.
  Progress(std::FILE* out, int totalDays);
  Progress(std::FILE* out, int totalDays, bool terminal, Clock now);

  // Within the day being played: how much of it is done (0..1), money now, customers served today.
  // Redraws the bar on a terminal (never backwards: the next morning may show before the day is
  // counted as done); prints nothing otherwise.
  void Update(double fractionOfDay, double money, int servedToday);
  // A day has ended.
  void DayDone(const DayRow& row);
  // The run is over: "finished 30 of 30 days ..." or "stopped after 3 of 30 days ...".
  void Finish(bool interrupted);

  int daysDone() const { return done_; }

 private:
  void Draw(double fraction, double money, int served);
  std::string DayLine(const DayRow& row) const;

  std::FILE* out_;
  int total_;
  bool terminal_;
  Clock now_;
  double start_;
  double lastDayEnd_ = 0;
  int done_ = 0;
  long long servedBefore_ = 0;  // over the finished days
  double money_ = 0, profit_ = 0;
  double shown_ = 0;          // the bar's furthest point, as a share of the run
  double lastDraw_ = -1e300;  // when the bar was last drawn
  int servedShown_ = 0;       // customers served today, as last drawn
  bool drawn_ = false, finished_ = false;
};

// "$412.50", "-$3.10".
std::string Dollars(double value);
// "0:42", "12:03", "1:02:03".
std::string Duration(double seconds);

}  // namespace sim

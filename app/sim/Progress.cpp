/*
 * Reports a run as it goes: on a terminal one line with a bar is redrawn in place, elsewhere a
 * plain line is printed for each finished day. Update is for calls during a day, DayDone for its
 * end and Finish for the end of the run, after which nothing more is printed. DayDone moves the
 * day's figures into running totals, which Draw and Finish read.
 */
#include "app/sim/Progress.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/sim/DaysCsv.h"

namespace sim {
namespace {

constexpr int kBarWidth = 24;
constexpr double kRedrawSeconds = 0.1;
constexpr double kFirstEstimate = 0.05;              // of a day played before the first estimate
constexpr const char* kNoEstimate = "\xe2\x80\x94";  // an em dash

// A steady clock, so a change of the system time cannot disturb the elapsed time or the estimate.
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Puts the sign before the dollar: -12.5 gives -$12.50, while -0.001 rounds to $0.00 without one.
std::string Dollars(double value) {
  const std::string digits = FormatFixed2(std::fabs(value));
  return (value < 0 && digits != "0.00" ? "-$" : "$") + digits;
}

std::string Duration(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  // The cap keeps the rounding within long long. 3725 seconds give 1:02:05, and 65 give 1:05.
  const long long total = std::llround(std::min(seconds, 1e12));
  const long long h = total / 3600, m = total / 60 % 60, s = total % 60;
  char buf[48];
  if (h > 0) {
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", h, m, s);
  } else {
    std::snprintf(buf, sizeof buf, "%lld:%02lld", m, s);
  }
  return buf;
}

Progress::Progress(std::FILE* out, int totalDays)
    : Progress(out, totalDays, out && ::isatty(::fileno(out)), SteadySeconds) {}

// start_ is read from now_, and members are initialised in the order the class declares them, so
// now_ has to be declared first.
Progress::Progress(std::FILE* out, int totalDays, bool terminal, Clock now)
    : out_(out), total_(std::max(totalDays, 0)), terminal_(terminal), now_(std::move(now)), start_(now_()) {}

void Progress::Update(double fractionOfDay, double money, int servedToday) {
  // Stored even when nothing is drawn, so that Finish can report the latest money of a day that
  // was cut short.
  money_ = money;
  if (!terminal_ || finished_) return;
  const double now = now_();
  if (now - lastDraw_ < kRedrawSeconds) return;
  Draw(std::isfinite(fractionOfDay) ? std::clamp(fractionOfDay, 0.0, 1.0) : 0, money, servedToday);
}

// Prints done_ as the day's number, so DayDone raises it before calling this.
std::string Progress::DayLine(const DayRow& row) const {
  return "day " + std::to_string(done_) + "/" + std::to_string(total_) + ": money " + Dollars(row.money) + ", served " +
         std::to_string(row.served) + ", turned away " + std::to_string(row.TurnedAwayTotal()) + ", profit " +
         Dollars(row.profit);
}

void Progress::DayDone(const DayRow& row) {
  if (finished_) return;
  ++done_;
  lastDayEnd_ = now_();
  servedBefore_ += row.served;
  money_ = row.money;
  profit_ += row.profit;
  if (!out_) return;
  if (terminal_) {
    // The finished day stays on screen above the bar.
    std::fprintf(out_, "\r%s\x1b[K\n", DayLine(row).c_str());
    // The day's customers are now in servedBefore_; keeping them here too would count them twice.
    servedShown_ = 0;
    Draw(0, row.money, 0);
  } else {
    std::fprintf(out_, "%s\n", DayLine(row).c_str());
    // Sends the line out at once, so a log file or pipe can be followed during the run.
    std::fflush(out_);
  }
}

void Progress::Finish(bool interrupted) {
  if (finished_ || !out_) return;
  finished_ = true;
  const std::string what = interrupted
                               ? "stopped after " + std::to_string(done_) + " of " + std::to_string(total_) + " days"
                               : "finished " + std::to_string(done_) + " of " + std::to_string(total_) + " days";
  std::fprintf(out_, "%s%s in %s: money %s, served %lld, profit %s\n", drawn_ ? "\r\x1b[K" : "", what.c_str(),
               Duration(now_() - start_).c_str(), Dollars(money_).c_str(), servedBefore_, Dollars(profit_).c_str());
  std::fflush(out_);
}

void Progress::Draw(double fraction, double money, int served) {
  if (!out_) return;
  const double now = now_();
  lastDraw_ = now;
  // After the last day this stays at the total, 30/30 and not 31/30.
  const int day = std::min(done_ + 1, std::max(total_, 1));
  // The next morning can show before the day just played is counted: the bar waits for it.
  const double progress = std::max(shown_, total_ > 0 ? std::clamp((done_ + fraction) / total_, 0.0, 1.0) : 0);
  // Remembers the furthest point, so the bar never moves back. With 2 of 10 days done, a fraction
  // of 0.98 shows 0.298; if 0.02 comes next, before DayDone, the bar stays at 0.298.
  shown_ = progress;
  // While the bar waits like this, the served count waits with it, or the new day's small number
  // would make the total drop.
  if (progress > (done_ + fraction) / std::max(total_, 1)) served = servedShown_;
  servedShown_ = served;
  // The small addition keeps a product just under a whole number from losing a cell; 0.25 fills 6
  // of the 24.
  const int filled = int(progress * kBarWidth + 1e-9);
  std::string bar(kBarWidth, '-');
  std::fill(bar.begin(), bar.begin() + filled, '#');

  // From the days played, and within the first day from how far into it the run is.
  std::string left = kNoEstimate;
  const double played = progress * total_;
  if (done_ > 0) {
    // Uses the end of the last finished day, so the pace holds still during a day. With 10 days, 2
    // done in 60 seconds and progress at 0.25, it is 30 seconds for each of the 7.5 days left, or
    // 3:45.
    const double perDay = (lastDayEnd_ - start_) / done_;
    left = Duration(perDay * std::max(0.0, total_ - played));
  } else if (played >= kFirstEstimate) {
    left = Duration((now - start_) / played * std::max(0.0, total_ - played));
  }
  // The carriage return goes back to the start of the line, and the closing escape erases what a
  // longer earlier line left behind.
  std::fprintf(out_, "\rday %d/%d [%s] money %s  served %lld  time left %s\x1b[K", day, total_, bar.c_str(),
               Dollars(money).c_str(), servedBefore_ + served, left.c_str());
  std::fflush(out_);
  drawn_ = true;
}

}  // namespace sim

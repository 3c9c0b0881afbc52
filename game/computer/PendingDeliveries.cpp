/*
 * Turns the pending deliveries into text records and back, and works off the time spent away.
 * Encode and Decode have to agree on field order and count, since fields are known by position
 * alone. Decode takes the text as possibly damaged: it checks a whole line before adding its
 * order, skips bad ones and goes on with the rest. Elapse is applied to the decoded orders
 * afterwards.
 */
#include "game/computer/PendingDeliveries.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/prefs/NumberText.h"
#include "game/core/SaveBounds.h"
#include "game/core/WorldSave.h"

namespace pendingdeliveries {
namespace {

// Empty fields are kept, so "a", two tabs and "b" give three fields; Decode's field count depends
// on that. The views point into `line`, which must outlive them.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return out;
}

// Names are written as they are; a tab or line break in one would break the record apart.
std::string Clean(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return out;
}

}  // namespace

std::string Encode(const Saved& saved) {
  std::vector<std::string> lines;
  // Has to be the first record, as Decode looks for the stamp there and nowhere else.
  lines.push_back("at\t" + std::to_string(saved.stampMs));
  for (const Entry& e : saved.orders) {
    std::string l = Clean(e.product);
    l.append("\t").append(Clean(e.icon));
    l.append("\t").append(engine::FormatInt(e.units));
    l.append("\t").append(engine::FormatInt(e.spawnIndex));
    l.append("\t").append(e.bigBox ? "1" : "0");
    l.append("\t").append(engine::FormatInt(e.count));
    l.append("\t").append(engine::FormatFloat(e.remaining));
    l.append("\t").append(engine::FormatInt(e.energy));
    lines.push_back(std::move(l));
  }
  return worldsave::JoinRecords(lines);
}

Saved Decode(std::string_view text, std::vector<std::string>* problems) {
  Saved out;
  // A damaged list may hold any number of bad lines: the first few are named, the rest counted.
  constexpr std::size_t kNamed = 10;
  std::size_t unnamed = 0;
  // With an empty list passed in, 13 bad lines leave ten messages and one closing line that counts
  // the other 3.
  auto problem = [&](std::string why) {
    if (!problems) return;
    if (problems->size() < kNamed)
      problems->push_back(std::move(why));
    else
      ++unnamed;
  };
  const std::vector<std::string> lines = worldsave::SplitRecords(text);
  std::size_t past = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Once the list is full, further lines are counted but not read, so a huge text cannot grow
    // the queue.
    if (out.orders.size() >= savecheck::kMaxPending) {
      ++past;
      continue;
    }
    const std::vector<std::string_view> f = SplitTabs(lines[i]);
    // If the first line is not a stamp, it is read as an order and stampMs stays 0.
    if (i == 0 && f.size() == 2 && f[0] == "at") {
      int64_t ms = 0;
      const auto r = std::from_chars(f[1].data(), f[1].data() + f[1].size(), ms);
      // The end pointer is compared too, because from_chars accepts the digits of "123x" and stops
      // at the x.
      if (r.ec == std::errc() && r.ptr == f[1].data() + f[1].size())
        out.stampMs = ms;
      else
        problem("the time of the write is not a number");
      continue;
    }
    if (f.size() != 8) {
      problem("line " + std::to_string(i + 1) + ": " + std::to_string(f.size()) + " fields, 8 expected");
      continue;
    }
    Entry e;
    e.product = std::string(f[0]);
    e.icon = std::string(f[1]);
    const auto units = engine::ParseInt(f[2]);
    const auto index = engine::ParseInt(f[3]);
    const auto big = engine::ParseInt(f[4]);
    const auto count = engine::ParseInt(f[5]);
    const auto remaining = engine::ParseFloat(f[6], false);
    const auto energy = engine::ParseInt(f[7]);
    using namespace savecheck;
    // Each missing-value test stands before the use of that value, so the order of these
    // conditions matters. The upper limit on count applies to small boxes only.
    if (e.product.empty() || !units || *units < 0 || *units > kMaxBoxUnits || !index || *index < 0 || !big ||
        (*big != 0 && *big != 1) || !count || *count < 0 || (*big == 0 && *count > kMaxBoxUnits) || !remaining ||
        *remaining < kOldestWait || *remaining > kMaxWait || !energy || *energy < kOldestSkipPrice ||
        *energy > kMaxSkipPrice) {
      problem("line " + std::to_string(i + 1) + ": a field is empty or out of range");
      continue;
    }
    e.units = *units;
    e.spawnIndex = *index;
    e.bigBox = *big == 1;
    e.count = *count;
    // Older games wrote the first deliveries after a start below zero; they arrive at once, free.
    e.remaining = std::max(0.f, *remaining);
    e.energy = std::max(0, *energy);
    out.orders.push_back(std::move(e));
  }
  if (unnamed && problems) problems->push_back(std::to_string(unnamed) + " more line(s) could not be read");
  if (past && problems)
    problems->push_back(std::to_string(past) + " order(s) past the first " + std::to_string(savecheck::kMaxPending) +
                        " were left out");
  return out;
}

void Elapse(std::vector<Entry>& orders, double seconds) {
  // Written as a negation so that NaN also counts as no time.
  if (!(seconds > 0)) return;
  for (Entry& e : orders) {
    if (seconds <= 0) break;
    const double wait = std::max(0.0, static_cast<double>(e.remaining));
    // With waits of 30, 60 and 40 s and 50 s away, the first uses 30, the second drops by the
    // remaining 20 to 40, and the third stays at 40. A finished order stays in the list with a
    // wait of 0.
    const double spent = std::min(wait, seconds);
    e.remaining = static_cast<float>(wait - spent);
    seconds -= spent;
  }
}

}  // namespace pendingdeliveries

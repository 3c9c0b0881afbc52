/*
 * Formats days, product sales and memory samples as CSV text and keeps each table on disk through
 * CsvFile. The text is rebuilt from all rows at each Add because the header can change: a reason
 * first seen on day 9 adds a column to the eight days before it as well. Numbers are printed with
 * std::to_chars, which ignores the locale.
 */
#include "app/sim/DaysCsv.h"

#include <sys/resource.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/sim/AtomicFile.h"

namespace sim {
namespace {

void Put(std::string& out, long long value) {
  // A 64-bit number needs at most 20 characters with its sign, so the conversion cannot run out of
  // room.
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, end);
}

void PutFixed2(std::string& out, double value) { out += FormatFixed2(value); }

}  // namespace

std::string FormatFixed2(double value) {
  // Handled before the conversion so that the sign of a NaN never shows in the file.
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char buf[400];  // the largest double printed in full with two decimals fits
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
  std::string text(buf, end);
  // Small negatives such as -0.001 round to this text.
  if (text == "-0.00") text = "0.00";
  return text;
}

std::string ReasonColumn(const std::string& reason) {
  std::string column = "turned_away_";
  // Works byte by byte with fixed ranges, so the locale has no say: "no stock" becomes
  // turned_away_no_stock, and a letter of two UTF-8 bytes becomes two underscores.
  for (char c : reason) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    column += plain ? c : '_';
  }
  if (reason.empty()) column += "unknown";
  return column;
}

std::string DaysCsvText(const std::vector<DayRow>& rows) {
  // Reasons that differ only in characters a header cannot hold share one column and add up.
  std::vector<std::string> columns;
  // A first pass over all rows, since the header must name every reason before the first row is
  // written.
  for (const DayRow& row : rows)
    for (const auto& [reason, n] : row.turnedAway) {
      std::string column = ReasonColumn(reason);
      bool known = false;
      for (const auto& c : columns) known = known || c == column;
      if (!known) columns.push_back(std::move(column));
    }

  std::string out = "day,money_start,money,energy,level,served";
  for (const auto& c : columns) out += ',' + c;
  out +=
      ",gave_up,sales,cost_of_goods,purchases,rewards,profit,deliveries,ads_shown,licences,expansions,"
      "deliveries_pending,energy_spent,boxes_ordered,purchases_stock,purchases_licences,purchases_expansions,"
      "furniture_bought\n";

  // One sum for each reason column, in the same order. It is cleared for every row, so a reason
  // absent that day prints 0.
  std::vector<long long> counts(columns.size());
  for (const DayRow& row : rows) {
    std::fill(counts.begin(), counts.end(), 0);
    for (const auto& [reason, n] : row.turnedAway) {
      const std::string column = ReasonColumn(reason);
      // Matches by column name and adds, so "no stock" and "no/stock" on one day end up in the
      // same sum.
      for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i] == column) counts[i] += n;
    }
    // The fields from here to the end of the row must keep the order of the header above; nothing
    // checks that they match.
    Put(out, row.day);
    out += ',';
    PutFixed2(out, row.moneyStart);
    out += ',';
    PutFixed2(out, row.money);
    out += ',';
    Put(out, row.energy);
    out += ',';
    PutFixed2(out, row.level);
    out += ',';
    Put(out, row.served);
    for (long long n : counts) {
      out += ',';
      Put(out, n);
    }
    out += ',';
    Put(out, row.gaveUp);
    for (double money : {row.sales, row.costOfGoods, row.purchases, row.rewards, row.profit}) {
      out += ',';
      PutFixed2(out, money);
    }
    out += ',';
    Put(out, row.deliveries);
    for (int n :
         {row.adsShown, row.licences, row.expansions, row.deliveriesPending, row.energySpent, row.boxesOrdered}) {
      out += ',';
      Put(out, n);
    }
    for (double money : {row.purchasesStock, row.purchasesLicences, row.purchasesExpansions}) {
      out += ',';
      PutFixed2(out, money);
    }
    out += ',';
    Put(out, row.furnitureBought);
    out += '\n';
  }
  return out;
}

// A day without sales gets no row at all, unlike in days.csv.
std::string ProductsCsvText(const std::vector<DayRow>& rows) {
  std::string out = "day,product,units_sold\n";
  for (const DayRow& row : rows)
    for (const auto& [product, n] : row.unitsSold) {
      Put(out, row.day);
      out += ',';
      // A name with CSV's own characters is quoted, its quotes doubled.
      if (product.find_first_of(",\"\r\n") == std::string::npos) {
        out += product;
      } else {
        out += '"';
        // For example, 5" pipe is written as "5"" pipe".
        for (char c : product) out += c == '"' ? std::string("\"\"") : std::string(1, c);
        out += '"';
      }
      out += ',';
      Put(out, n);
      out += '\n';
    }
  return out;
}

std::string MemoryCsvText(const std::vector<MemorySample>& samples) {
  std::string out = "day,peak_rss_kb,rss_kb\n";
  for (const MemorySample& s : samples) {
    Put(out, s.day);
    out += ',';
    Put(out, s.peakRssKb);
    out += ',';
    Put(out, s.rssKb);
    out += '\n';
  }
  return out;
}

long PeakRssKb() {
  rusage usage{};
  // RUSAGE_SELF covers all threads of this process but not its children.
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return usage.ru_maxrss;  // kB on Linux
}

template <typename Row, std::string (*Text)(const std::vector<Row>&)>
bool CsvFile<Row, Text>::Add(const Row& row, std::string* error) {
  rows_.push_back(row);
  // Text formats every row again, so the work of an Add grows with the days already done.
  return WriteFileAtomically(file_, Text(rows_), error);
}

// The body of Add is visible only in this source, so a CsvFile of another kind needs its own line
// here to link.
template class CsvFile<DayRow, DaysCsvText>;
template class CsvFile<DayRow, ProductsCsvText>;
template class CsvFile<MemorySample, MemoryCsvText>;

}  // namespace sim

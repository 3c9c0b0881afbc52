#pragma once
// days.csv and memory.csv: rewritten whole after every day so that a stopped run leaves a complete
// file of the days done. Numbers are written the same on every machine whatever its locale, so two
// runs of the same seed can be compared byte for byte.
#include <filesystem>
#include <string>
#include <vector>

#include "app/sim/DayRow.h"

namespace sim {

// The whole days.csv: a header, then a row a day. Columns: day, money_start, money, energy, level,
// served, turned_away_<reason> for every reason in the order it first appears (0 where a day has
// none), gave_up, sales, cost_of_goods, purchases, rewards, profit, deliveries, ads_shown,
// licences, expansions, deliveries_pending, energy_spent, boxes_ordered, purchases_stock,
// purchases_licences, purchases_expansions.
std::string DaysCsvText(const std::vector<DayRow>& rows);

// The whole products.csv: day, product, units_sold; a row for each product sold on a day.
std::string ProductsCsvText(const std::vector<DayRow>& rows);

// The column name a reason gets: characters that would break a CSV header become '_'.
std::string ReasonColumn(const std::string& reason);

// Money and levels: exactly two decimals, '.' as the point, no "-0.00".
std::string FormatFixed2(double value);

struct MemorySample {
  int day = 0;
  long peakRssKb = 0;  // the most the game's process has held so far
  long rssKb = 0;      // what it holds at the end of the day
};

// The whole memory.csv: day, peak_rss_kb, rss_kb.
std::string MemoryCsvText(const std::vector<MemorySample>& samples);

// The peak resident memory of this process so far, in kB (0 where it cannot be read).
long PeakRssKb();

// A CSV file kept whole on disk: each Add appends a row and rewrites the file.
template <typename Row, std::string (*Text)(const std::vector<Row>&)>
class CsvFile {
 public:
  explicit CsvFile(std::filesystem::path file) : file_(std::move(file)) {}
  // Keeps the row even when the write fails, so the next Add can still write every day.
  bool Add(const Row& row, std::string* error);
  const std::vector<Row>& rows() const { return rows_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  std::vector<Row> rows_;
};

using DaysCsv = CsvFile<DayRow, DaysCsvText>;
using MemoryCsv = CsvFile<MemorySample, MemoryCsvText>;
using ProductsCsv = CsvFile<DayRow, ProductsCsvText>;

extern template class CsvFile<DayRow, DaysCsvText>;
extern template class CsvFile<DayRow, ProductsCsvText>;
extern template class CsvFile<MemorySample, MemoryCsvText>;

}  // namespace sim

// `tovimart sim` as a designer runs it: two days from a fresh save (the tutorial day and one more),
// in process and with the game as a child over the protocol, which must be the same run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Runs the executable with its output captured; returns the exit status.
int RunGame(const std::vector<std::string>& args, std::string* output) {
  // out[0] is the end to read from, out[1] the end to write to.
  int out[2];
  if (pipe(out) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    // Standard output and standard error share the one pipe, so a failed run's messages land in
    // `output` too.
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[0]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only if execv failed. _exit skips the exit handlers and stdio buffers copied from
    // the test process, which exit() would run and flush a second time.
    _exit(127);
  }
  // The parent must close its copy of the write end, or read() would never see the end of the
  // output.
  close(out[1]);
  char buf[4096];
  // Read to the end before waiting. A child that fills the pipe blocks until someone reads, so
  // calling waitpid first could hang both.
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) output->append(buf, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal has no exit status and gives -1, which fails the check for 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// days.csv as one map of column to value per row.
std::vector<std::map<std::string, std::string>> Rows(const std::string& csv) {
  std::istringstream in(csv);
  std::string line;
  std::vector<std::string> header;
  std::vector<std::map<std::string, std::string>> rows;
  // Splits at every comma and knows nothing of quotes, so it suits only cells without commas. An
  // empty cell at the end of a line is dropped.
  auto split = [](const std::string& l) {
    std::vector<std::string> cells;
    std::stringstream ss(l);
    for (std::string c; std::getline(ss, c, ',');) cells.push_back(c);
    return cells;
  };
  if (std::getline(in, line)) header = split(line);
  while (std::getline(in, line)) {
    const auto cells = split(line);
    std::map<std::string, std::string> row;
    // A short line leaves its last columns out of the map, and Num reports them when they are
    // asked for.
    for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
    rows.push_back(row);
  }
  return rows;
}

// A missing column fails here by name. The NAN then fails the comparison it is used in as well,
// since no comparison with it holds.
double Num(const std::map<std::string, std::string>& row, const std::string& column) {
  auto it = row.find(column);
  EXPECT_NE(it, row.end()) << column;
  return it == row.end() ? NAN : std::stod(it->second);
}

TEST(Simulator, TwoDaysFromAFreshSaveAddUpAndPlayTheSameInProcessAndOverTheProtocol) {
  tovitest::TempDir dir("tovi-sim");
  std::string csv[2];
  const char* via[2] = {"inprocess", "stdio"};
  // Both runs get the same seed and number of days and differ only in --via and their folder.
  for (int k = 0; k < 2; ++k) {
    const fs::path out = dir / via[k];
    std::string output;
    const int status = RunGame({TOVIMART_EXE, "sim", "--days", "2", "--seed", "11", "--out", out.string(), "--via", via[k]},
                           &output);
    ASSERT_EQ(status, 0) << via[k] << ":\n" << output;
    EXPECT_NE(output.find("day 2/2"), std::string::npos) << "one line a day without a terminal:\n" << output;
    csv[k] = Slurp(out / "days.csv");
    for (const char* chart : {"money.png", "profit.png", "customers.png"}) {
      const std::string png = Slurp(out / chart);
      // The eight bytes that open every PNG file. A missing chart reads as empty text and fails
      // here too.
      EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << chart;
    }
    EXPECT_EQ(Rows(Slurp(out / "memory.csv")).size(), 2u);
  }
  // The whole text is compared, so a difference in any column of any day fails. memory.csv is only
  // counted, one row a day.
  EXPECT_EQ(csv[0], csv[1]) << "the same seed plays the same two days in process and over the protocol";

  const auto rows = Rows(csv[0]);
  ASSERT_EQ(rows.size(), 2u) << csv[0];
  for (const auto& row : rows) {
    // Every dollar that came in or went out today is in the day's sums.
    EXPECT_NEAR(Num(row, "money"),
                Num(row, "money_start") + Num(row, "sales") - Num(row, "purchases") + Num(row, "rewards"), 0.011)
        << csv[0];
    // Profit subtracts the cost of goods, while money above subtracts purchases: buying stock
    // lowers the day's money but not its profit.
    EXPECT_NEAR(Num(row, "profit"), Num(row, "sales") - Num(row, "cost_of_goods"), 0.011);
  }
  EXPECT_NEAR(Num(rows[1], "money_start"), Num(rows[0], "money"), 0.011) << "a day starts with the money the last one ended with";
  EXPECT_EQ(Num(rows[0], "day"), 1);
  EXPECT_EQ(Num(rows[1], "day"), 2);
  EXPECT_GT(Num(rows[0], "served"), 0) << "the tutorial day serves customers";
  EXPECT_GT(Num(rows[1], "served"), 0) << "and so does the next";
}

}  // namespace

// `tovimart sim` as a designer runs it: two days from a fresh save (the tutorial day and one more),
// in process and with the game as a child over the protocol, which must be the same run.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// Starts the executable in the background, its output into `log`.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& log) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// Waits up to `seconds` for the child to end; its exit status, or -1 while it still runs.
int Reap(pid_t pid, double seconds) {
  for (int i = 0; i < seconds * 50; ++i) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    usleep(20 * 1000);
  }
  return -1;
}

// Waits until something listens on the port of 127.0.0.1.
bool Listening(int port, double seconds) {
  for (int i = 0; i < seconds * 50; ++i) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    if (ok) return true;
    usleep(20 * 1000);
  }
  return false;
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

// Two days played in process and with the game as a child: the same run, every dollar in the
// day's sums. `restart`: the game closed and started again between the days, as a phone player does.
void PlayTwoDays(bool restart) {
  tovitest::TempDir dir("tovi-sim");
  {
    std::string csv[2], products[2];
    const char* via[2] = {"inprocess", "stdio"};
    for (int k = 0; k < 2; ++k) {
      const fs::path out = dir / (std::string(via[k]) + (restart ? "-restart" : ""));
      std::vector<std::string> args = {TOVIMART_EXE, "sim",   "--days",     "2",     "--seed",
                                       "11",         "--out", out.string(), "--via", via[k]};
      if (restart) args.insert(args.end(), {"--restart", "daily"});
      std::string output;
      const int status = RunGame(args, &output);
      ASSERT_EQ(status, 0) << via[k] << ":\n" << output;
      EXPECT_NE(output.find("day 2/2"), std::string::npos) << "one line a day without a terminal:\n" << output;
      csv[k] = Slurp(out / "days.csv");
      products[k] = Slurp(out / "products.csv");
      for (const char* chart : {"money.png", "profit.png", "customers.png"}) {
        const std::string png = Slurp(out / chart);
        EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << chart;
      }
      EXPECT_EQ(Rows(Slurp(out / "memory.csv")).size(), 2u);
    }
    EXPECT_EQ(csv[0], csv[1]) << "the same seed plays the same two days in process and over the protocol";
    EXPECT_EQ(products[0], products[1]);

    const auto rows = Rows(csv[0]);
    ASSERT_EQ(rows.size(), 2u) << csv[0];
    for (const auto& row : rows) {
      // Every dollar that came in or went out today is in the day's sums.
      EXPECT_NEAR(Num(row, "money"),
                  Num(row, "money_start") + Num(row, "sales") - Num(row, "purchases") + Num(row, "rewards"), 0.011)
          << csv[0];
      EXPECT_NEAR(Num(row, "profit"), Num(row, "sales") - Num(row, "cost_of_goods"), 0.011);
      EXPECT_NEAR(Num(row, "purchases"),
                  Num(row, "purchases_stock") + Num(row, "purchases_licences") + Num(row, "purchases_expansions"),
                  0.011)
          << "the purchases by kind add up";
      EXPECT_GT(Num(row, "boxes_ordered"), 0);
    }
    // Every day that served a customer sold units of some product.
    const auto sold = Rows(products[0]);
    for (const char* day : {"1", "2"})
      EXPECT_TRUE(std::any_of(sold.begin(), sold.end(), [&](const auto& r) {
        return r.at("day") == day && std::stoi(r.at("units_sold")) > 0;
      })) << products[0];
    EXPECT_NEAR(Num(rows[1], "money_start"), Num(rows[0], "money"), 0.011)
        << "a day starts with the money the last one ended with";
    EXPECT_EQ(Num(rows[0], "day"), 1);
    EXPECT_EQ(Num(rows[1], "day"), 2);
    EXPECT_GT(Num(rows[0], "served"), 0) << "the tutorial day serves customers";
    EXPECT_GT(Num(rows[1], "served"), 0) << "and so does the next";
  }
}

TEST(Simulator, TwoDaysFromAFreshSaveAddUpAndPlayTheSameInProcessAndOverTheProtocol) { PlayTwoDays(false); }

TEST(Simulator, TwoDaysWithTheGameRestartedBetweenThemAddUpAndPlayTheSameBothWays) { PlayTwoDays(true); }

// What a designer meets at the command line: a folder of other files is left alone, the simulator's
// own folder is written again, a game over TCP logs into game.log and ends on SIGTERM, and a run
// whose game goes away says on which day it stopped.
TEST(Simulator, TheCommandLineKeepsOtherFilesLogsOverTcpAndSaysWhereARunStopped) {
  tovitest::TempDir dir("tovi-sim");
  std::string output;
  const fs::path mine = dir / "checkout";
  fs::create_directories(mine);
  std::ofstream(mine / "README.md") << "not the simulator's\n";
  EXPECT_EQ(RunGame({TOVIMART_EXE, "sim", "--days", "1", "--out", mine.string()}, &output), 2) << output;
  EXPECT_NE(output.find("did not write"), std::string::npos) << output;
  EXPECT_EQ(Slurp(mine / "README.md"), "not the simulator's\n");
  EXPECT_FALSE(fs::exists(mine / "days.csv"));

  output.clear();
  EXPECT_EQ(RunGame({TOVIMART_EXE, "sim", "--help"}, &output), 0);
  EXPECT_NE(output.find("--days N=7"), std::string::npos) << "defaults shown:\n" << output;

  // A game on a port, played over it twice into the same folder.
  const int port = 21000 + static_cast<int>(getpid() % 20000);
  const fs::path out = dir / "tcp";
  const pid_t game = Spawn({TOVIMART_EXE, "--headless", "--seed", "3", "--data-dir", (dir / "save").string(),
                            "--automation", "tcp:" + std::to_string(port)},
                           dir / "game-output.txt");
  ASSERT_TRUE(Listening(port, 20));
  for (int run = 0; run < 2; ++run) {
    output.clear();
    ASSERT_EQ(
        RunGame({TOVIMART_EXE, "sim", "--days", "1", "--out", out.string(), "--via", "tcp:" + std::to_string(port)},
                &output),
        0)
        << output;
  }
  EXPECT_NE(Slurp(out / "game.log").find("Remote Config"), std::string::npos) << "the game's log fetched over TCP";
  EXPECT_EQ(Rows(Slurp(out / "days.csv")).size(), 1u);
  kill(game, SIGTERM);
  EXPECT_EQ(Reap(game, 5), 0) << "a headless game on a port ends on SIGTERM";

  // The game goes away in the middle of a day.
  const pid_t second = Spawn({TOVIMART_EXE, "--headless", "--data-dir", (dir / "save2").string(), "--automation",
                              "tcp:" + std::to_string(port + 1)},
                             dir / "game2-output.txt");
  ASSERT_TRUE(Listening(port + 1, 20));
  const pid_t sim = Spawn({TOVIMART_EXE, "sim", "--days", "2", "--out", (dir / "dies").string(), "--via",
                           "tcp:" + std::to_string(port + 1)},
                          dir / "sim-output.txt");
  usleep(400 * 1000);
  kill(second, SIGKILL);
  Reap(second, 5);
  EXPECT_EQ(Reap(sim, 30), 1);
  const std::string said = Slurp(dir / "sim-output.txt");
  EXPECT_NE(said.find("tovimart sim: stopped on day 1: "), std::string::npos) << said;
}

}  // namespace

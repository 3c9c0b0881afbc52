// The command line: the game's flags, the `sim` subcommand and what a bad argument says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace {

// Each call builds its own argv. The strings are this function's copy, so data() yields the
// writable, terminated char* that argv needs, and those pointers are good only until Parse
// returns.
std::optional<app::Options> Parse(std::vector<std::string> args, std::string* error) {
  // The program's name takes index 0, as main would get it. It must go in before any pointer is
  // taken, because inserting can move the strings.
  args.insert(args.begin(), "tovimart");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return app::ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(Options, ReadsTheGamesFlagsAndTheSimulatorsWithTheGamesFlagsAfterIt) {
  std::string error;
  auto o = Parse({"--headless", "--seed", "42", "--size", "800x600", "--automation", "tcp:4100", "--ads-latency", "0.5",
                  "--consent-dialog", "0", "--data-dir", "/tmp/x"},
                 &error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_TRUE(o->seedGiven);
  EXPECT_EQ(o->seed, 42u);
  EXPECT_EQ(o->width, 800);
  EXPECT_EQ(o->height, 600);
  EXPECT_EQ(o->automation, "tcp:4100");
  // Flags meant for the services come through as unparsed words in command-line order, so 0.5 is
  // still text here.
  EXPECT_EQ(o->serviceFlags, (std::vector<std::string>{"--ads-latency", "0.5", "--consent-dialog", "0"}));
  EXPECT_EQ(o->stateDir, "/tmp/x") << "service state lives beside a chosen save";
  // No subcommand leaves sim empty, which is how a plain game start is told from a simulator run.
  EXPECT_FALSE(o->sim);

  o = Parse({"sim", "--days", "3", "--strategy", "greedy", "--out", "/tmp/run", "--seed", "9", "--via", "stdio"},
            &error);
  ASSERT_TRUE(o) << error;
  ASSERT_TRUE(o->sim);
  EXPECT_EQ(o->sim->days, 3);
  EXPECT_EQ(o->sim->strategy, "greedy");
  EXPECT_EQ(o->sim->out, "/tmp/run");
  EXPECT_EQ(o->sim->via, "stdio");
  EXPECT_EQ(o->seed, 9u) << "the game's flags work after the subcommand";
  EXPECT_EQ(o->sim->restartEvery, 0) << "one game for the whole run unless asked";

  // Each pair holds the words after --restart and the interval they should give: "daily" reads as
  // 1, "every 3" as 3.
  for (const auto& [words, every] :
       {std::pair{std::vector<std::string>{"daily"}, 1}, {std::vector<std::string>{"every", "3"}, 3}}) {
    std::vector<std::string> args = {"sim", "--out", "/tmp/run", "--restart"};
    args.insert(args.end(), words.begin(), words.end());
    // A flag placed after the restart words shows that the parser took exactly as many words as
    // the form has, one for "daily" and two for "every 3".
    args.insert(args.end(), {"--away", "3600"});
    o = Parse(args, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->sim->restartEvery, every);
    EXPECT_EQ(o->sim->awaySeconds, 3600);
  }
  // --headless has to be here: the table of bad arguments below expects the other two flags to be
  // refused without it.
  o = Parse({"--headless", "--uneven-frames", "--clock-start", "1800000000000"}, &error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->unevenFrames);
  // The start time is in milliseconds and does not fit 32 bits, so a narrower field would fail
  // here.
  EXPECT_EQ(o->clockStartMs, 1800000000000);

  // Help is granted without --out, although a bare "sim" is refused.
  o = Parse({"sim", "--help"}, &error);
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->help);
  EXPECT_NE(o->helpText.find("--strategy"), std::string::npos) << "the subcommand's own help";
  o = Parse({"--help"}, &error);
  ASSERT_TRUE(o);
  EXPECT_NE(o->helpText.find("--ads-fail-rate"), std::string::npos);
  EXPECT_NE(o->helpText.find("sim"), std::string::npos);
}

TEST(Options, ABadArgumentIsRefusedWithItsName) {
  const struct {
    std::vector<std::string> args;
    // A fragment looked for anywhere in the message, not the whole text. It is the flag, the
    // offending word such as "lavish", or the expected form such as WIDTHxHEIGHT.
    const char* says;
  } cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"--seed", "x"}, "--seed"},
      {{"--seed", "-1"}, "--seed"},
      {{"--frames"}, "--frames"},
      {{"--size", "10x10"}, "WIDTHxHEIGHT"},
      {{"--size", "800"}, "WIDTHxHEIGHT"},
      {{"--automation", "tcp:0"}, "tcp:PORT"},
      {{"--automation", "pipe"}, "tcp:PORT"},
      {{"sim"}, "--out"},
      {{"sim", "--out", "d", "--days", "0"}, "--days"},
      {{"sim", "--out", "d", "--strategy", "lavish"}, "lavish"},
      {{"sim", "--out", "d", "--via", "udp:1"}, "--via"},
      {{"sim", "--out", "d", "--restart", "weekly"}, "weekly"},
      {{"sim", "--out", "d", "--restart", "every", "0"}, "every 0"},
      {{"sim", "--out", "d", "--restart", "daily", "--via", "tcp:4000"}, "--via tcp:4000"},
      {{"--uneven-frames"}, "--headless"},
      {{"--clock-start", "5"}, "--headless"},
  };
  for (const auto& c : cases) {
    // A fresh string for each case, so that an earlier message cannot satisfy the search.
    std::string error;
    EXPECT_FALSE(Parse(c.args, &error)) << c.args[0];
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

}  // namespace

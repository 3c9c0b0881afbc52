#pragma once
// The performance goals a benchmark is held to, printed beside the figure it measured: after
// each run that a goal names, and once more together when the benchmark ends. `make bench` runs
// every benchmark, so its output carries every goal with its figure.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace tovibench {

struct Goal {
  std::string run;      // the run's name, or its start ("BM_ColdStart/headless:1/cache:0")
  std::string counter;  // a counter of the run, or "time" for its time in the run's unit
  std::string what;     // the goal in words
  double target = 0;
  bool atMost = true;  // the figure must be at most the target (else at least)
  std::string unit;
};

class GoalReporter final : public benchmark::ConsoleReporter {
 public:
  // The library's own console format: colour on a terminal, counters beside each run.
  explicit GoalReporter(std::vector<Goal> goals)
      : ConsoleReporter(isatty(fileno(stdout)) ? OO_Color : OO_None), goals_(std::move(goals)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      // With repetitions, the median stands for the runs.
      if (r.run_type == Run::RT_Aggregate ? r.aggregate_name != "median" : r.repetitions > 1) continue;
      const std::string name = r.run_name.str();
      for (const Goal& g : goals_) {
        if (name.rfind(g.run, 0) != 0) continue;
        double figure = 0;
        if (g.counter == "time") {
          figure = r.GetAdjustedRealTime();
        } else {
          auto it = r.counters.find(g.counter);
          if (it == r.counters.end()) continue;
          figure = it->second.value;
        }
        const bool met = g.atMost ? figure <= g.target : figure >= g.target;
        char line[512];
        std::snprintf(line, sizeof line, "%-44s goal %s %.4g %s, figure %.4g %s: %s", g.what.c_str(),
                      g.atMost ? "<=" : ">=", g.target, g.unit.c_str(), figure, g.unit.c_str(),
                      met ? "met" : "NOT MET");
        std::printf("  %s\n", line);
        std::fflush(stdout);
        lines_.push_back(line);
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    if (lines_.empty()) return;
    std::printf("Goals:\n");
    for (const std::string& l : lines_) std::printf("  %s\n", l.c_str());
    std::fflush(stdout);
  }

 private:
  std::vector<Goal> goals_;
  std::vector<std::string> lines_;
};

// Runs the benchmarks the command line selects with the goals' reporter on the console.
inline int RunWithGoals(int argc, char** argv, std::vector<Goal> goals) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  GoalReporter reporter(std::move(goals));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace tovibench

// Filling a tree view from a menu and walking it, against a bare QTreeWidget given the same labels
// and walked breadth first. Trees of 16,383 and 32,767 items, flat, deep and bushy; the cases run
// interleaved in one process and the ratio ours/bare of each is printed at the end (goal: 1.3 at
// most).
//
//   qv_menutree_bench [Google Benchmark flags]
//
// Without flags of its own it runs 5 repetitions in random interleaving and compares medians.
//   fill: ours empties the tree and fills it from the menu (fill_tree_with_menu); bare empties
//         its QTreeWidget and inserts the labels, each under its parent's row.
//   walk: ours runs uf_traverse_tree into fresh lists; bare reads every row's label breadth
//         first into a list, with its row.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "menutree_cases.h"
#include "platform/qt/testing.h"

namespace {

using mtbench::Shape;

struct Case {
  Shape shape;
  int n;
  mtbench::Layout layout;
  std::unique_ptr<mtbench::SyntheticMenu> menu;
};

std::unique_ptr<mtbench::Ours> ours;
std::unique_ptr<mtbench::Bare> bare;

// Benchmark names: "<op>/<shape>/<n>/<side>".
std::string nameOf(const char* op, const Case& c, const char* side) {
  return std::string(op) + "/" + mtbench::shapeName(c.shape) + "/" + std::to_string(c.n) + "/" +
         side;
}

void registerCase(Case& c) {
  auto fillOurs = [&c](benchmark::State& state) {
    for (auto _ : state)
      ours->fill(*c.menu);
    state.SetItemsProcessed(state.iterations() * c.n);
  };
  auto fillBare = [&c](benchmark::State& state) {
    for (auto _ : state)
      bare->fill(c.layout);
    state.SetItemsProcessed(state.iterations() * c.n);
  };
  // The walks run on a tree that the same side has just filled, outside the timing.
  auto walkOurs = [&c](benchmark::State& state) {
    ours->fill(*c.menu);
    for (auto _ : state) {
      long found = ours->walk();
      benchmark::DoNotOptimize(found);
      if (found != c.n)
        state.SkipWithError("ours: wrong item count");
    }
    state.SetItemsProcessed(state.iterations() * c.n);
  };
  auto walkBare = [&c](benchmark::State& state) {
    bare->fill(c.layout);
    for (auto _ : state) {
      long found = bare->walk();
      benchmark::DoNotOptimize(found);
      if (found != c.n)
        state.SkipWithError("bare: wrong item count");
    }
    state.SetItemsProcessed(state.iterations() * c.n);
  };
  benchmark::RegisterBenchmark(nameOf("fill", c, "ours").c_str(), fillOurs)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark(nameOf("fill", c, "bare").c_str(), fillBare)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark(nameOf("walk", c, "ours").c_str(), walkOurs)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark(nameOf("walk", c, "bare").c_str(), walkBare)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

// Whether a run ended early: Google Benchmark 1.8 replaced the run's `error_occurred` flag by
// `skipped`, which also covers a run skipped on purpose; either way it has no time to keep.
template <class Run>
bool endedEarly(const Run& run) {
  if constexpr (requires { run.skipped; })
    return static_cast<bool>(run.skipped);
  else
    return run.error_occurred;
}

// Keeps every run's time and prints the usual console report.
class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (endedEarly(run))
        continue;
      const std::string name = run.run_name.function_name;
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name == "median")
          medians[name] = run.GetAdjustedRealTime();
      } else {
        singles[name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double timeOf(const std::string& name) const {
    auto m = medians.find(name);
    if (m != medians.end())
      return m->second;
    auto s = singles.find(name);
    return s != singles.end() ? s->second : 0;
  }
  std::map<std::string, double> medians, singles;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const rt::testing::ScopedErrorReporter errorHook([](const rt::ErrorRecord& e) {
    std::fprintf(stderr, "runtime error %d: %s\n", e.number, e.text.c_str());
  });

  std::vector<std::string> args(argv, argv + argc);
  bool ownFlags = false;
  for (std::size_t i = 1; i < args.size(); ++i)
    if (args[i].rfind("--benchmark_repetitions", 0) == 0)
      ownFlags = true;
  if (!ownFlags) {
    args.push_back("--benchmark_repetitions=5");
    args.push_back("--benchmark_enable_random_interleaving=true");
    args.push_back("--benchmark_report_aggregates_only=true");
  }
  std::vector<char*> cargs;
  for (std::string& a : args)
    cargs.push_back(a.data());
  int cargc = static_cast<int>(cargs.size());
  benchmark::Initialize(&cargc, cargs.data());

  ours = std::make_unique<mtbench::Ours>();
  bare = std::make_unique<mtbench::Bare>();
  std::vector<std::unique_ptr<Case>> cases;
  for (Shape shape : {Shape::Flat, Shape::Deep, Shape::Bushy}) {
    for (int n : {16383, 32767}) {
      auto c = std::make_unique<Case>();
      c->shape = shape;
      c->n = n;
      c->layout = mtbench::layoutOf(shape, n);
      c->menu = std::make_unique<mtbench::SyntheticMenu>(c->layout);
      registerCase(*c);
      cases.push_back(std::move(c));
    }
  }

  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);

  std::printf("\nours/bare (goal <= 1.30)\n");
  std::printf("%-6s %6s %7s %7s %11s\n", "shape", "n", "fill", "walk", "fill+walk");
  for (const auto& c : cases) {
    const double fo = collector.timeOf(nameOf("fill", *c, "ours"));
    const double fb = collector.timeOf(nameOf("fill", *c, "bare"));
    const double wo = collector.timeOf(nameOf("walk", *c, "ours"));
    const double wb = collector.timeOf(nameOf("walk", *c, "bare"));
    if (fb <= 0 || wb <= 0 || fo <= 0 || wo <= 0)
      continue;  // filtered out
    std::printf("%-6s %6d %7.2f %7.2f %11.2f\n", mtbench::shapeName(c->shape), c->n, fo / fb,
                wo / wb, (fo + wo) / (fb + wb));
  }

  // The widgets go before the menus that filled them, and both before the application.
  ours.reset();
  bare.reset();
  cases.clear();
  benchmark::Shutdown();
  return 0;
}

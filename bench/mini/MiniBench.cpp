// The runner of the benchmark stand-in (benchmark/benchmark.h): each
// benchmark and argument runs with more iterations until its loop takes
// --benchmark_min_time seconds of CPU time (0.5 s by default), as the library
// does; --benchmark_repetitions=N repeats that and adds the median, mean and
// stddev rows (only those with --benchmark_report_aggregates_only=true).
// --benchmark_filter=A|B keeps the benchmarks whose name contains A or B.
// Times are the thread's CPU time and the wall time of the loop alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace benchmark {
namespace {

// The clock counts only the calling thread, so work a benchmark hands to other threads is not in
// the figure. Only the difference of two readings means anything.
double CpuNs() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

double WallNs() {
  return double(std::chrono::duration_cast<std::chrono::nanoseconds>(
                    std::chrono::steady_clock::now().time_since_epoch())
                    .count());
}

// The list is a local static because registrations run from static initialisers: the first call
// constructs it, whatever order the source files are initialised in.
std::vector<internal::Benchmark*>& All() {
  static std::vector<internal::Benchmark*> all;
  return all;
}

// With a non-empty Error the times are zero and Print shows the message alone. In an aggregate row
// Iterations holds the number of repetitions instead.
struct Run {
  double CpuNs;   // per iteration
  double WallNs;  // per iteration
  std::int64_t Iterations;
  std::map<std::string, double> Counters;
  std::string Error;
};

const char* UnitName(TimeUnit u) {
  switch (u) {
    case kNanosecond: return "ns";
    case kMicrosecond: return "us";
    case kMillisecond: return "ms";
    case kSecond: return "s";
  }
  return "ns";
}

double InUnit(double ns, TimeUnit u) {
  switch (u) {
    case kNanosecond: return ns;
    case kMicrosecond: return ns / 1e3;
    case kMillisecond: return ns / 1e6;
    case kSecond: return ns / 1e9;
  }
  return ns;
}

void Print(const std::string& name, const Run& r, TimeUnit u) {
  if (!r.Error.empty()) {
    std::printf("%-40s ERROR OCCURRED: '%s'\n", name.c_str(), r.Error.c_str());
    return;
  }
  std::printf("%-40s %10.3g %s %10.3g %s %10lld", name.c_str(), InUnit(r.WallNs, u),
              UnitName(u), InUnit(r.CpuNs, u), UnitName(u), static_cast<long long>(r.Iterations));
  for (const auto& [key, value] : r.Counters) std::printf(" %s=%g", key.c_str(), value);
  std::printf("\n");
  // Flushing shows each finished row at once even when the output goes to a pipe, as the next row
  // can take a while.
  std::fflush(stdout);
}

Run RunOnce(internal::Benchmark& b, const std::vector<std::int64_t>& args, double minSeconds) {
  std::int64_t iterations = 1;
  for (;;) {
    // Each round calls the whole function again with a new State, its setup and teardown included,
    // so the counters reported are those of the last, longest round.
    State state(iterations, args);
    b.fn_(state);
    if (!state.error_.empty()) return {0, 0, iterations, {}, state.error_};
    // Only the loop's own end test sets stopped_. A function that never loops, or leaves its loop
    // early, therefore has no times to report.
    if (!state.stopped_) return {0, 0, iterations, {}, "the benchmark ran no loop"};
    const double seconds = state.cpuNs_ / 1e9;
    // The cap ends the growth for a loop too cheap to reach the minimum time.
    if (seconds >= minSeconds || iterations >= 1'000'000'000) {
      Run r{state.cpuNs_ / double(iterations), state.wallNs_ / double(iterations), iterations,
            state.counters, {}};
      // The bytes are the total over all iterations, so they are divided by the whole loop's CPU
      // time, not by the time per iteration.
      if (state.bytes_ > 0)
        r.Counters["bytes_per_second"] = double(state.bytes_) / (state.cpuNs_ / 1e9);
      return r;
    }
    // As the library does: aim at 1.4 times the minimum, at most ten times more.
    const double factor = seconds > 0 ? std::min(10.0, minSeconds * 1.4 / seconds) : 10.0;
    // Adding one guarantees progress when the product truncates: one iteration of 0.4 s against a
    // minimum of 0.5 s gives a factor of 1.75, which truncates to 1, so 2 run next.
    iterations = std::max(iterations + 1, std::int64_t(double(iterations) * factor));
  }
}

// Parts are plain substrings, not patterns. An empty part, as after a trailing bar, is found in
// every name.
bool Matches(const std::string& filter, const std::string& name) {
  if (filter.empty()) return true;
  std::size_t from = 0;
  for (;;) {
    const std::size_t bar = filter.find('|', from);
    const std::string part = filter.substr(from, bar == std::string::npos ? bar : bar - from);
    if (name.find(part) != std::string::npos) return true;
    if (bar == std::string::npos) return false;
    from = bar + 1;
  }
}

}  // namespace

State::Iterator State::begin() {
  started_ = true;
  startWallNs_ = WallNs();
  // The CPU clock is read last here and first in Stop, so the CPU interval lies inside the wall
  // interval and leaves out the wall clock's own calls.
  startCpuNs_ = CpuNs();
  return {this, iterations_};
}

void State::Stop() {
  if (stopped_) return;
  cpuNs_ = CpuNs() - startCpuNs_;
  wallNs_ = WallNs() - startWallNs_;
  stopped_ = true;
}

// The list keeps the pointer until the program ends, and main runs the benchmarks in the order
// they were registered.
internal::Benchmark* internal::Register(Benchmark* b) {
  All().push_back(b);
  return b;
}

}  // namespace benchmark

int main(int argc, char** argv) {
  using namespace benchmark;
  int repetitions = 1;
  bool aggregatesOnly = false;
  double minSeconds = 0.5;
  std::string filter;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Gives the text after the key, or null if the argument does not start with it. The pointer
    // leads into `a` and is valid for this turn only, which is why filter takes a copy.
    const auto value = [&](const char* key) -> const char* {
      const std::size_t n = std::strlen(key);
      return a.compare(0, n, key) == 0 ? a.c_str() + n : nullptr;
    };
    if (const char* v = value("--benchmark_repetitions=")) {
      repetitions = std::max(1, std::atoi(v));
    } else if (const char* v2 = value("--benchmark_report_aggregates_only=")) {
      aggregatesOnly = std::strcmp(v2, "true") == 0;
    } else if (const char* v3 = value("--benchmark_min_time=")) {
      minSeconds = std::atof(v3);
    } else if (const char* v4 = value("--benchmark_filter=")) {
      filter = v4;
    } else {
      std::fprintf(stderr, "unknown option %s\n", a.c_str());
      return 2;
    }
  }
  std::printf("%-40s %13s %13s %10s\n", "Benchmark", "Time", "CPU", "Iterations");
  int failed = 0;
  for (internal::Benchmark* b : All()) {
    std::vector<std::vector<std::int64_t>> argSets = b->args_;
    // A benchmark without Arg still needs one run, under its bare name.
    if (argSets.empty()) argSets.push_back({});
    for (const auto& args : argSets) {
      std::string name = b->name_;
      // The arguments join the name before the filter sees it, so "Paint/432" can pick a single
      // size.
      for (std::int64_t a : args) name += "/" + std::to_string(a);
      if (!Matches(filter, name)) continue;
      std::vector<Run> runs;
      for (int rep = 0; rep < repetitions; ++rep) {
        runs.push_back(RunOnce(*b, args, minSeconds));
        // An error ends the remaining repetitions and is printed even when only aggregates were
        // asked for.
        if (!runs.back().Error.empty()) {
          Print(name, runs.back(), b->unit_);
          ++failed;
          break;
        }
        if (!aggregatesOnly || repetitions == 1) Print(name, runs.back(), b->unit_);
      }
      // Past this line there are at least two good runs, so stddev's divisor, one less than their
      // number, is never zero.
      if (repetitions == 1 || !runs.back().Error.empty()) continue;
      const auto median = [&](auto field) {
        std::vector<double> v;
        for (const Run& r : runs) v.push_back(field(r));
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
      };
      const auto mean = [&](auto field) {
        double sum = 0;
        for (const Run& r : runs) sum += field(r);
        return sum / double(runs.size());
      };
      const auto stddev = [&](auto field) {
        const double m = mean(field);
        double sum = 0;
        for (const Run& r : runs) sum += (field(r) - m) * (field(r) - m);
        return std::sqrt(sum / double(runs.size() - 1));
      };
      // Each column is reduced by itself, so the times and counters in a median row can come from
      // different runs. The first run decides which counters appear, and `at` throws if a later
      // run lacks one of them.
      const auto aggregate = [&](const char* suffix, auto reduce) {
        Run r{reduce([](const Run& x) { return x.CpuNs; }),
              reduce([](const Run& x) { return x.WallNs; }), std::int64_t(runs.size()), {}, {}};
        for (const auto& kv : runs.front().Counters) {
          const std::string key = kv.first;
          r.Counters[key] = reduce([&key](const Run& x) { return x.Counters.at(key); });
        }
        Print(name + suffix, r, b->unit_);
      };
      aggregate("_mean", mean);
      aggregate("_median", median);
      aggregate("_stddev", stddev);
    }
  }
  return failed ? 1 : 0;
}

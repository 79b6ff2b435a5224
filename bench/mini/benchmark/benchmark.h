/// @file
/// The smallest stand-in for the benchmark library, for the Windows build:
/// Debian ships that library only for Linux and no sources of it to build
/// with mingw-w64. It has what bench/demo_bench.cpp uses (State, counters,
/// Arg, Unit, ClobberMemory, DoNotOptimize, SkipWithError) and prints the
/// same console lines, repetitions and median, mean and stddev rows
/// (bench/mini/MiniBench.cpp: the runner and main).
#pragma once

#include <cstdint>
#include <utility>
#include <map>
#include <string>
#include <vector>

namespace benchmark {

enum TimeUnit { kNanosecond, kMicrosecond, kMillisecond, kSecond };

class State {
 public:
  State(std::int64_t iterations, std::vector<std::int64_t> args)
      : iterations_(iterations), args_(std::move(args)) {}

  // What `for (auto _ : state)` gets: a type marked unused, so that the
  // unnamed loop variable draws no warning.
  struct __attribute__((unused)) Value {};

  // The loop's time runs from begin() to the last test of the loop's end.
  struct Iterator {
    State* state;
    std::int64_t left;
    bool operator!=(const Iterator&) {
      if (left != 0) return true;
      state->Stop();
      return false;
    }
    void operator++() { --left; }
    Value operator*() const { return {}; }
  };
  Iterator begin();
  Iterator end() { return {this, 0}; }

  std::int64_t range(std::size_t i = 0) const { return args_.at(i); }
  std::int64_t iterations() const { return iterations_; }
  void SkipWithError(const char* message) { error_ = message; }
  void SetBytesProcessed(std::int64_t bytes) { bytes_ = bytes; }

  std::map<std::string, double> counters;

  // Read by the runner.
  std::string error_;
  std::int64_t bytes_ = 0;
  double startCpuNs_ = 0, startWallNs_ = 0, cpuNs_ = 0, wallNs_ = 0;
  bool started_ = false, stopped_ = false;
  void Stop();

 private:
  std::int64_t iterations_;
  std::vector<std::int64_t> args_;
};

namespace internal {
class Benchmark {
 public:
  Benchmark(std::string name, void (*fn)(State&)) : name_(std::move(name)), fn_(fn) {}
  Benchmark* Arg(std::int64_t a) {
    args_.push_back({a});
    return this;
  }
  Benchmark* Unit(TimeUnit u) {
    unit_ = u;
    return this;
  }

  std::string name_;
  void (*fn_)(State&);
  std::vector<std::vector<std::int64_t>> args_;
  TimeUnit unit_ = kNanosecond;
};
Benchmark* Register(Benchmark* b);
}  // namespace internal

inline void ClobberMemory() { asm volatile("" : : : "memory"); }
template <class T>
inline void DoNotOptimize(T& value) {
  asm volatile("" : "+m"(value) : : "memory");
}

}  // namespace benchmark

#define BRIX_MINI_CAT2(a, b) a##b
#define BRIX_MINI_CAT(a, b) BRIX_MINI_CAT2(a, b)
#define BENCHMARK(fn)                                                          \
  [[maybe_unused]] static ::benchmark::internal::Benchmark* BRIX_MINI_CAT(brix_mini_bench_, __LINE__) = \
      ::benchmark::internal::Register(new ::benchmark::internal::Benchmark(#fn, fn))

// A program with one benchmark that measures and one that cannot, for the tests of the runner:
// a run that meets the second must fail, one of the first alone must pass.
#include "run_benchmarks.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Measures(benchmark::State& state) {
    int sum = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(sum += 1);
}
BENCHMARK(BM_Measures)->Iterations(10);

void BM_CannotMeasure(benchmark::State& state) {
    for (auto _ : state) {
        state.SkipWithError("nothing to measure");
        break;
    }
}
BENCHMARK(BM_CannotMeasure);

} // namespace

int main(int argc, char** argv) {
    return rotavist::bench::runBenchmarks(argc, argv);
}

// Wall-clock samples of what a user waits for, one per iteration, reported as the median and
// the 90th percentile: the mean hides the slow changes an operator notices.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <ctime>
#include <vector>

namespace rotavist::bench {

inline double wallSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The median and the 90th percentile of the samples (seconds), as counters in microseconds.
inline void reportPercentiles(benchmark::State& state, std::vector<double>& samples) {
    if (samples.empty())
        return;
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double share) {
        return samples[static_cast<std::size_t>(share * static_cast<double>(samples.size() - 1))];
    };
    state.counters["p50_us"] = at(0.5) * 1e6;
    state.counters["p90_us"] = at(0.9) * 1e6;
}

} // namespace rotavist::bench

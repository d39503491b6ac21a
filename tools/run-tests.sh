#!/usr/bin/env bash
# Builds and runs every test twice: a debug build, then with AddressSanitizer and
# UndefinedBehaviorSanitizer, so memory faults fail the run. CMAKE_BUILD_PARALLEL_LEVEL and
# CTEST_PARALLEL_LEVEL set how many jobs build and test; by default every core.
set -euo pipefail
cd "$(dirname "$0")/.."

build_jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
test_jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
for preset in dev asan; do
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$build_jobs"
    ctest --preset "$preset" -j "$test_jobs"
done

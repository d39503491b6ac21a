#!/usr/bin/env bash
# Builds and runs every test twice: a debug build, then with AddressSanitizer and
# UndefinedBehaviorSanitizer, so memory faults fail the run.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
for preset in dev asan; do
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done

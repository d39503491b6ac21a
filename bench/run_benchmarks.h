// Runs the benchmarks named on the command line and fails the run (status 1) when one of them
// could not measure: a benchmark that skipped with an error has no figure to trust, and a
// script or a pipeline must not take its error line for a result.
#pragma once

namespace rotavist::bench {

// Takes Google Benchmark's usual options; returns the process's exit status.
int runBenchmarks(int argc, char** argv);

} // namespace rotavist::bench

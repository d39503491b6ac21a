// The main of the benchmarks without a GUI.
#include "run_benchmarks.h"

int main(int argc, char** argv) {
    return rotavist::bench::runBenchmarks(argc, argv);
}

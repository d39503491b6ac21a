// The main of the Qt benchmarks: the widgets need an application, on the offscreen platform.
#include "run_benchmarks.h"

#include <QApplication>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    return rotavist::bench::runBenchmarks(argc, argv);
}

/*
 * Runs the registered benchmarks through a reporter that wraps the display reporter, passing each
 * call on while collecting the runs that ended in an error. The exit status is worked out from
 * that collection once the library has finished. The display reporter is picked here from the raw
 * arguments, because a reporter handed to the library replaces the one it would choose itself.
 */
#include "run_benchmarks.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

namespace rotavist::bench {

namespace {

// Shows what the chosen reporter shows and notes every run that ended in an error.
class FailureNotingReporter : public benchmark::BenchmarkReporter {
public:
    explicit FailureNotingReporter(std::unique_ptr<benchmark::BenchmarkReporter> shown)
        : m_shown(std::move(shown)) {}

    // The result must be passed on: false tells the library not to run the benchmarks.
    bool ReportContext(const Context& context) override { return m_shown->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.error_occurred)
                m_failed.push_back(run.benchmark_name() + ": " + run.error_message);
        m_shown->ReportRuns(runs);
    }
    void Finalize() override { m_shown->Finalize(); }

    const std::vector<std::string>& failed() const { return m_failed; }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> m_shown;
    // One entry per failed run, so a repeated benchmark can appear more than once.
    std::vector<std::string> m_failed;
};

// The display reporter the options ask for: JSON or the console's table.
std::unique_ptr<benchmark::BenchmarkReporter> shownReporter(int argc, char** argv) {
    std::string_view format = "console";
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        constexpr std::string_view kFormat = "--benchmark_format=";
        // The last such option wins: "--benchmark_format=console --benchmark_format=json" leaves
        // "json".
        if (option.starts_with(kFormat))
            format = option.substr(kFormat.size());
    }
    if (format == "json")
        return std::make_unique<benchmark::JSONReporter>();
    // Colour codes go only to a terminal, so piped or redirected output stays plain text.
    return std::make_unique<benchmark::ConsoleReporter>(::isatty(STDOUT_FILENO)
                                                            ? benchmark::ConsoleReporter::OO_Color
                                                            : benchmark::ConsoleReporter::OO_None);
}

} // namespace

int runBenchmarks(int argc, char** argv) {
    // Must come before Initialize, which removes the options it recognises from argv, the format
    // among them.
    FailureNotingReporter reporter(shownReporter(argc, argv));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Written to standard error, so JSON on standard output stays parseable.
    for (const std::string& failure : reporter.failed())
        std::cerr << "benchmark could not measure: " << failure << "\n";
    return reporter.failed().empty() ? 0 : 1;
}

} // namespace rotavist::bench

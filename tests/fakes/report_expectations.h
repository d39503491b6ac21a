// Walks the error reports a FakePlatformServices received, in order: each expectReport checks
// the next unexamined report, takeReports hands over all unexamined ones, and
// expectAllExamined fails the test for every report nobody looked at. CoreTest uses one in its
// TearDown; use your own for a second platform in the same test.
#pragma once

#include "fake_error_reporter.h"
#include "fake_platform_services.h"

#include <cstddef>
#include <source_location>
#include <string>
#include <vector>

namespace rotavist::testing {

class ReportExpectations {
public:
    explicit ReportExpectations(FakePlatformServices& platform) : m_platform(platform) {}

    // The next unexamined report has exactly these fields.
    void expectReport(double number, const std::string& description, const std::string& source,
                      const std::string& procedure, bool first,
                      std::source_location where = std::source_location::current());
    // All reports not examined yet, in order; they count as examined.
    std::vector<RecordedReport> takeReports();
    std::size_t unexamined() const;
    // Fails the test once per unexamined report and marks them examined.
    void expectAllExamined(std::source_location where = std::source_location::current());

private:
    FakePlatformServices& m_platform;
    std::size_t m_examined = 0;
};

} // namespace rotavist::testing

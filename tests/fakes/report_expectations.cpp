/*
 * Keeps an index into the platform's growing list of reports: those before it are examined, those
 * from it on are not. Checking or taking reports moves the index and leaves the list as it is.
 */
#include "report_expectations.h"

#include <gtest/gtest.h>

namespace rotavist::testing {

void ReportExpectations::expectReport(double number, const std::string& description,
                                      const std::string& source, const std::string& procedure,
                                      bool first, std::source_location where) {
    const RecordedReport expected{number, description, source, procedure, first, 0};
    const auto& reports = m_platform.errorReports().reports;
    // With nothing left the index stays put, so a report made later can still be examined.
    if (m_examined >= reports.size()) {
        ADD_FAILURE_AT(where.file_name(), where.line())
            << "expected report " << expected << " but only " << reports.size()
            << " report(s) were made";
        return;
    }
    // The index moves on even when the report differs, so one wrong report does not shift the
    // later checks. After the step it also numbers the report from 1 for the message.
    const RecordedReport& actual = reports[m_examined++];
    if (!actual.sameReport(expected))
        ADD_FAILURE_AT(where.file_name(), where.line())
            << "report " << m_examined << " differs\n  expected " << expected << "\n  actual   "
            << actual;
}

std::vector<RecordedReport> ReportExpectations::takeReports() {
    const auto& reports = m_platform.errorReports().reports;
    std::vector<RecordedReport> taken(reports.begin() + static_cast<std::ptrdiff_t>(m_examined),
                                      reports.end());
    m_examined = reports.size();
    return taken;
}

std::size_t ReportExpectations::unexamined() const {
    return m_platform.errorReports().reports.size() - m_examined;
}

void ReportExpectations::expectAllExamined(std::source_location where) {
    for (const RecordedReport& report : takeReports())
        ADD_FAILURE_AT(where.file_name(), where.line()) << "unexpected report " << report;
}

} // namespace rotavist::testing

// The fixture of core tests ("fakes/core_fixture.h"): a FakePlatformServices and a fresh
// ModuleContext on it. Check the reports in order with expectReport / takeReports; TearDown fails
// the test for every report left unexamined. For TEST_P derive `class X : public CoreTest, public
// ::testing::WithParamInterface<Row> {}`. Message boxes are in platform.messages(). Inside
// namespace rotavist, `testing::` names these fakes: spell GoogleTest's `::testing::`.
#pragma once

#include "fake_platform_services.h"
#include "report_expectations.h"
#include "rotavist/core/services/module_context.h"

#include <gtest/gtest.h>

#include <source_location>
#include <string>
#include <vector>

namespace rotavist::testing {

class CoreTest : public ::testing::Test {
protected:
    void expectReport(double number, const std::string& description, const std::string& source,
                      const std::string& procedure, bool first,
                      std::source_location where = std::source_location::current()) {
        m_reports.expectReport(number, description, source, procedure, first, where);
    }
    std::vector<RecordedReport> takeReports() { return m_reports.takeReports(); }
    // Fails now (rather than at TearDown) for every report not examined yet.
    void expectNoFurtherReports(std::source_location where = std::source_location::current()) {
        m_reports.expectAllExamined(where);
    }

    void TearDown() override { m_reports.expectAllExamined(); }

    FakePlatformServices platform;
    ModuleContext component{platform};

private:
    ReportExpectations m_reports{platform};
};

} // namespace rotavist::testing

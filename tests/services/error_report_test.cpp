/*
 * Checks how failures become error reports through a reporter object that a component creates when
 * it is first needed. A failure thrown inside a Procedure ends there and is passed on with its
 * number, text, source and procedure name, plus a flag that is true for the first report of each
 * reporter. CloseErrMessage drops the reporter and sets the count back to 0, so the report after
 * it is a first one again. The expectations are listed in the order in which the reports were
 * made.
 */
#include "rotavist/core/services/error_report.h"

#include "fakes/core_fixture.h"
#include "fakes/report_expectations.h"
#include "rotavist/core/services/procedure.h"

#include <string>
#include <vector>

namespace rotavist {
namespace {

using testing::CoreTest;
using testing::FakePlatformServices;
using testing::ReportExpectations;

class ErrorReport : public CoreTest {
protected:
    // The Procedure takes the failure in, so a test simply goes on after this call. The reports
    // then carry the standard text of the number, such as "Overflow" for 6, and the module name
    // Rotavist as source.
    void failIn(ModuleContext& where, const std::string& procedure, std::int32_t number) {
        Procedure p(where, procedure);
        p([&] { throw standardFailure(number); });
    }
};

TEST_F(ErrorReport, PassesTheReportPartsInOrder) {
    // A source handed to ErrMessage directly is passed on as it is: MevoxLib is not replaced by
    // the component's own name.
    ErrMessage(component, 6.0, "Overflow", "MevoxLib", "HoleDaten");
    ASSERT_EQ(platform.errorReports().calls, std::vector<std::string>{"ErrMessage #1"});
    expectReport(6, "Overflow", "MevoxLib", "HoleDaten", true);
}

TEST_F(ErrorReport, FirstReportCreatesTheReporterLaterOnesReuseIt) {
    failIn(component, "HoleDaten", err::kOverflow);
    failIn(component, "WerteAnzeigen", err::kTypeMismatch);
    failIn(component, "WerteAnzeigen", err::kSubscriptOutOfRange);

    EXPECT_EQ(platform.errorReports().created, 1);
    // The count rises with every report while the reporter stays the same, and only the report
    // that took it from 0 to 1 carries true.
    EXPECT_EQ(component.errorReports().reportCount, 3);
    expectReport(6, "Overflow", "Rotavist", "HoleDaten", true);
    expectReport(13, "Type mismatch", "Rotavist", "WerteAnzeigen", false);
    expectReport(9, "Subscript out of range", "Rotavist", "WerteAnzeigen", false);
}

TEST_F(ErrorReport, CloseWithoutReportsCallsNothing) {
    // No reporter exists yet, and closing must not create one just to close it.
    CloseErrMessage(component);
    failIn(component, "HoleDaten", err::kOverflow);
    CloseErrMessage(component);
    // The reporter is already gone here, so a second CloseMe must not appear in the call list.
    CloseErrMessage(component);

    EXPECT_EQ(platform.errorReports().calls,
              (std::vector<std::string>{"ErrMessage #1", "CloseMe #1"}));
    EXPECT_EQ(platform.errorReports().created, 1);
    expectReport(6, "Overflow", "Rotavist", "HoleDaten", true);
}

TEST_F(ErrorReport, CloseReleasesTheReporterAndTheNextReportIsFirstAgain) {
    failIn(component, "HoleDaten", err::kOverflow);
    failIn(component, "HoleDaten", err::kOverflow);
    // Fetched before the close, because afterwards the component's own pointer is null and could
    // not be asked.
    const auto closed = platform.lastErrorReporter();
    CloseErrMessage(component);

    EXPECT_TRUE(closed->closed());
    EXPECT_EQ(component.errorReports().reporter, nullptr);
    EXPECT_EQ(component.errorReports().reportCount, 0);

    failIn(component, "UserControl_Initialize", err::kTypeMismatch);
    EXPECT_EQ(platform.errorReports().created, 2);
    // The number after # tells the reporters apart: both reports and the close go to #1, the
    // report after the close to #2.
    EXPECT_EQ(platform.errorReports().calls,
              (std::vector<std::string>{"ErrMessage #1", "ErrMessage #1", "CloseMe #1",
                                        "ErrMessage #2"}));
    expectReport(6, "Overflow", "Rotavist", "HoleDaten", true);
    expectReport(6, "Overflow", "Rotavist", "HoleDaten", false);
    expectReport(13, "Type mismatch", "Rotavist", "UserControl_Initialize", true);
}

TEST_F(ErrorReport, FailingCloseMeIsIgnoredAndTheReporterStillReleased) {
    // The failure of CloseMe must stay inside CloseErrMessage. One call shows that closing was
    // tried, and pointer and count are cleared all the same, or the next report would go to the
    // old reporter.
    platform.errorReports().closeMeFailures.failEveryCall(Failure(-2147418113, "Catastrophic"));
    failIn(component, "HoleDaten", err::kOverflow);
    CloseErrMessage(component);

    EXPECT_EQ(platform.errorReports().closeMeCalls, 1);
    EXPECT_EQ(component.errorReports().reporter, nullptr);
    EXPECT_EQ(component.errorReports().reportCount, 0);
    expectReport(6, "Overflow", "Rotavist", "HoleDaten", true);
}

TEST_F(ErrorReport, InstancesOfOneComponentShareReporterAndCount) {
    // Two controls in one host: two procedures' runs on the same component.
    failIn(component, "UserControl_Initialize", err::kOverflow);
    failIn(component, "UserControl_Initialize", err::kTypeMismatch);
    CloseErrMessage(component); // the first control is torn down
    failIn(component, "HoleDaten", err::kFileNotFound);

    // Closing for one control takes the reporter from the other as well, so the later report needs
    // a second one and is marked as first.
    EXPECT_EQ(platform.errorReports().created, 2);
    expectReport(6, "Overflow", "Rotavist", "UserControl_Initialize", true);
    expectReport(13, "Type mismatch", "Rotavist", "UserControl_Initialize", false);
    expectReport(53, "File not found", "Rotavist", "HoleDaten", true);
}

TEST_F(ErrorReport, TwoComponentsShareNothing) {
    FakePlatformServices otherPlatform;
    otherPlatform.setModuleFileName("C:\\Other\\Zweite.ocx");
    ModuleContext other(otherPlatform);
    // The second platform records its own reports, so it needs expectations of its own.
    ReportExpectations otherReports(otherPlatform);

    failIn(component, "HoleDaten", err::kOverflow);
    failIn(other, "HoleDaten", err::kOverflow);
    failIn(other, "WerteAnzeigen", err::kTypeMismatch);
    CloseErrMessage(other);

    expectReport(6, "Overflow", "Rotavist", "HoleDaten", true);
    // The source follows the module file name, Zweite.ocx. The flag is true although the other
    // component has reported before, because reporter and count belong to the component.
    otherReports.expectReport(6, "Overflow", "Zweite", "HoleDaten", true);
    otherReports.expectReport(13, "Type mismatch", "Zweite", "WerteAnzeigen", false);
    otherReports.expectAllExamined();
    EXPECT_EQ(component.errorReports().reportCount, 1);
    EXPECT_EQ(platform.errorReports().closeMeCalls, 0);
    EXPECT_EQ(otherPlatform.errorReports().closeMeCalls, 1);
}

TEST_F(ErrorReport, ReporterCreationFailureReachesTheCaller) {
    platform.failures(FakePlatformServices::Call::CreateErrorMessageComponent)
        .failCall(1, Failure(429, "ActiveX component can't create object"));
    try {
        ErrMessage(component, 6.0, "Overflow", "", "HoleDaten");
        FAIL() << "ErrMessage caught the creation failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), 429);
        EXPECT_EQ(failure.description(), "ActiveX component can't create object");
    }
    // The failed creation is not counted as a report.
    EXPECT_EQ(component.errorReports().reportCount, 0);
}

} // namespace
} // namespace rotavist

/*
 * Checks that a Procedure runs each statement handed to it as a callable, catches what the
 * statement throws and lets the next one run. By default a caught failure becomes a report with
 * number, description, source and procedure name; guard objects swap that handling for a flag, a
 * message box or nothing while they live. The fake platform records reports and messages and can
 * be told to fail its own calls, which shows that a failure inside the handling does not escape
 * either. The expectations read those records and the names that the statements pushed.
 */
#include "rotavist/core/services/procedure.h"

#include "fakes/core_fixture.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace rotavist {
namespace {

using testing::CoreTest;
using testing::FakePlatformServices;

class ProcedureConvention : public CoreTest {
protected:
    // Names are pushed before any throw, so a failing statement leaves its mark too, and a gap in
    // the list means that a statement was skipped.
    std::vector<std::string> ran;
};

TEST_F(ProcedureConvention, ReportsEachFailingStatementAndContinues) {
    Procedure p(component, "WerteAnzeigen");
    p([&] { ran.push_back("one"); });
    p([&] {
        ran.push_back("two");
        throw Failure(err::kOverflow, "Overflow", "VB");
    });
    p([&] { ran.push_back("three"); });
    p([&] {
        ran.push_back("four");
        throw Failure(err::kTypeMismatch, "Type mismatch", "VB");
    });
    p([&] { ran.push_back("five"); });

    EXPECT_EQ(ran, (std::vector<std::string>{"one", "two", "three", "four", "five"}));
    // The last argument tells whether this is the reporter's first report: true for 6, false for
    // 13, because both go through the one reporter counted below.
    expectReport(6, "Overflow", "VB", "WerteAnzeigen", true);
    expectReport(13, "Type mismatch", "VB", "WerteAnzeigen", false);
    EXPECT_EQ(platform.errorReports().created, 1);
}

TEST_F(ProcedureConvention, FailingConditionRunsTheStatementsItGoverns) {
    Procedure p(component, "HoleDaten");
    // A condition that throws counts as true: test() has to return a bool although the callable
    // gave none, and the failure is still reported. The second condition shows that a normal false
    // passes through unchanged.
    if (p.test([]() -> bool { throw Failure(err::kObjectNotSet, "Object not set", "VB"); }))
        p([&] { ran.push_back("governed"); });
    if (p.test([] { return false; }))
        p([&] { ran.push_back("not governed"); });

    EXPECT_EQ(ran, std::vector<std::string>{"governed"});
    expectReport(91, "Object not set", "VB", "HoleDaten", true);
}

TEST_F(ProcedureConvention, EmptySourceBecomesTheComponentsOwnName) {
    // The component's name is the module file name without folder and extension, so this path
    // gives Drehmoment. It fills in only where a failure has no source; VWSIndex is kept.
    platform.setModuleFileName("D:\\HMI\\Controls\\Drehmoment.ocx");
    Procedure p(component, "PosObjekt");
    p([] { throw standardFailure(err::kDivisionByZero); });
    p([] { throw Failure(438, "Member missing", "VWSIndex"); });

    expectReport(11, "Division by zero", "Drehmoment", "PosObjekt", true);
    expectReport(438, "Member missing", "VWSIndex", "PosObjekt", false);
}

TEST_F(ProcedureConvention, NumberIsPassedAsTheEqualDoubleKeepingItsSign) {
    Procedure p(component, "NeueSchicht");
    // Both numbers need more than 24 significant bits, so a float on the way to the report would
    // round them, 2147483647 to 2147483648. A double holds every 32-bit integer exactly.
    p([] { throw Failure(-2147220991, "Link refused", "MevoxLib"); });
    p([] { throw Failure(2147483647, "Largest", "MevoxLib"); });

    expectReport(-2147220991.0, "Link refused", "MevoxLib", "NeueSchicht", true);
    expectReport(2147483647.0, "Largest", "MevoxLib", "NeueSchicht", false);
}

TEST_F(ProcedureConvention, OtherExceptionsAreReportedAsInternalError) {
    Procedure p(component, "FehlerAnzeigen");
    // An exception that is not a Failure brings no number, so it is reported as 51, with what() as
    // the description and the component's name as the source.
    p([] { throw std::runtime_error("vector too long"); });
    p([&] { ran.push_back("after"); });

    expectReport(51, "vector too long", "Rotavist", "FehlerAnzeigen", true);
    EXPECT_EQ(ran, std::vector<std::string>{"after"});
}

TEST_F(ProcedureConvention, OtherHandlingsReplaceTheReportForTheirStretchOnly) {
    Procedure p(component, "SchichtVrx_OnNewData");
    bool fault = false;
    {
        // The guard must be bound to a name: an unnamed one would be destroyed at the end of this
        // statement, and reporting would be back before the next one runs.
        const auto flagged = p.flagOnFailure(fault);
        p([] { throw standardFailure(err::kSubscriptOutOfRange); });
        EXPECT_TRUE(fault);
    }
    {
        const auto messaged = p.showMessageOnFailure("No connection to the shift data");
        p([] { throw standardFailure(err::kSubscriptOutOfRange); });
        p([&] { ran.push_back("after message"); });
        EXPECT_EQ(platform.messages(), std::vector<std::string>{"No connection to the shift data"});
    }
    {
        const auto ignored = p.ignoreFailures();
        p([] { throw standardFailure(err::kSubscriptOutOfRange); });
    }
    p([] { throw standardFailure(err::kTypeMismatch); });

    EXPECT_EQ(ran, std::vector<std::string>{"after message"});
    // That this is still the reporter's first report proves that none of the three failures
    // handled above reached it.
    expectReport(13, "Type mismatch", "Rotavist", "SchichtVrx_OnNewData", true);
}

TEST_F(ProcedureConvention, NestedStretchGivesBackTheHandlingItReplaced) {
    Procedure p(component, "NeueSchicht");
    bool fault = false;
    {
        const auto flagged = p.flagOnFailure(fault);
        {
            const auto messaged = p.showMessageOnFailure("VRX Data Fault 'new shift'");
            p([] { throw standardFailure(err::kFileNotFound); });
        }
        // Only the innermost handling acts, so the failure shown as a message did not touch the
        // flag; the same failure after the inner block sets it.
        EXPECT_FALSE(fault);
        p([] { throw standardFailure(err::kFileNotFound); });
        EXPECT_TRUE(fault);
    }
    EXPECT_EQ(platform.messages(), std::vector<std::string>{"VRX Data Fault 'new shift'"});
    p([] { throw standardFailure(err::kTypeMismatch); });
    expectReport(13, "Type mismatch", "Rotavist", "NeueSchicht", true);
}

TEST_F(ProcedureConvention, FlagIsNotClearedBySucceedingStatements) {
    Procedure p(component, "HoleDaten");
    bool fault = false;
    const auto flagged = p.flagOnFailure(fault);
    p([] { throw standardFailure(err::kTypeMismatch); });
    // Success writes nothing to the flag, so one flag can cover several statements and be tested
    // once after them.
    p([] {});
    EXPECT_TRUE(fault);
}

TEST_F(ProcedureConvention, FailingMessageBoxIsSwallowed) {
    // Here the handling itself fails. If that failure escaped, it would end the test body before
    // "after" is pushed.
    platform.failures(FakePlatformServices::Call::MessageBox)
        .failEveryCall(Failure(7, "Out of memory"));
    Procedure p(component, "NeueSchicht");
    const auto messaged = p.showMessageOnFailure("Shift data can not be opened");
    p([] { throw standardFailure(err::kFileNotFound); });
    p([&] { ran.push_back("after"); });

    EXPECT_TRUE(platform.messages().empty());
    EXPECT_EQ(ran, std::vector<std::string>{"after"});
}

TEST_F(ProcedureConvention, ReporterThatCannotBeCreatedLosesTheReportOnly) {
    // Only the first creation fails. The overflow is lost without being counted, so the type
    // mismatch arrives as a first report.
    platform.failures(FakePlatformServices::Call::CreateErrorMessageComponent)
        .failCall(1, Failure(429, "ActiveX component can't create object"));
    Procedure p(component, "UserControl_Initialize");
    p([] { throw standardFailure(err::kOverflow); });
    p([&] { ran.push_back("after"); });
    p([] { throw standardFailure(err::kTypeMismatch); });

    EXPECT_EQ(ran, std::vector<std::string>{"after"});
    // The second report finds no reporter held and creates one.
    expectReport(13, "Type mismatch", "Rotavist", "UserControl_Initialize", true);
    EXPECT_EQ(platform.errorReports().created, 1);
}

TEST_F(ProcedureConvention, ReportCallThatFailsLosesTheReportOnly) {
    // Here the reporter can be created and only its call fails. The list of calls holds the failed
    // attempt as well, hence its two entries.
    platform.errorReports().reportFailures.failCall(1, Failure(5, "Invalid procedure call"));
    Procedure p(component, "WerteAnzeigen");
    p([] { throw standardFailure(err::kOverflow); });
    p([] { throw standardFailure(err::kTypeMismatch); });

    // The failed call raised no count, so the next report counts as the reporter's first.
    EXPECT_EQ(platform.errorReports().calls,
              (std::vector<std::string>{"ErrMessage #1", "ErrMessage #2"}));
    expectReport(13, "Type mismatch", "Rotavist", "WerteAnzeigen", true);
}

} // namespace
} // namespace rotavist

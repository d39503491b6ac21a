/*
 * Calls the error message component by member name, as a script would, and compares what comes out
 * with exact text. One report has up to three destinations: the log file, a stream standing for
 * standard error, and a listener that stores it. The fixture supplies all three together with a
 * clock that stands still, so that whole lines can be compared. The tests then vary the log path,
 * the calls and their arguments to see which destinations are still served.
 */
#include "rotavist/platform/components/error_message_component.h"

#include "rotavist/core/base/failure.h"

#include "support/failure_matchers.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace rotavist::platform {
namespace {

using namespace std::chrono;
using rotavist::testing::IsFailure;
using rotavist::testing::ThrowsFailure;

// The sum is a UTC time with milliseconds and appears in the lines as 2024-05-01T12:34:56.789Z.
const system_clock::time_point kTime = sys_days{2024y / May / 1} + 12h + 34min + 56s + 789ms;

// Puts the arguments in the order the ErrMessage call expects. The number is a double because
// reports may also carry fractions and values beyond 32 bits.
std::vector<Value> reportArgs(double number, const char* description, const char* source,
                              const char* procedure, bool first) {
    return {Value(number), Value(description), Value(source), Value(procedure),
            Value::boolean(first)};
}

class ErrorMessageComponentTest : public ::testing::Test {
protected:
    // The component keeps a listener bound to this fixture and a pointer to its stream, so it must
    // not outlive the test that made it.
    ErrorMessageComponent make(const std::filesystem::path& log) {
        return ErrorMessageComponent(
            log, [this](const ErrorReport& report) { m_received.push_back(report); }, &m_errors,
            [] { return kTime; });
    }

    // Has to stand before m_dir, which is initialised from it; members are built in the order of
    // their declaration.
    rotavist::testing::TemporaryDirectory m_scratch{"rotavist_errlog_"};
    const std::filesystem::path m_dir = m_scratch.path();
    std::ostringstream m_errors;
    std::vector<ErrorReport> m_received;
};

// A report must stay on one line with its columns split by tabs, so tabs, line ends and other
// controls in the texts are escaped. The backslash is doubled, which keeps a real one distinct
// from an escape.
TEST(ErrorMessageComponentLine, FormatsOneTabSeparatedLine) {
    struct Row {
        const char* name;
        ErrorReport report;
        std::string line;
    };
    const std::string time = "2024-05-01T12:34:56.789Z\t";
    // The second column holds the number as 32 bits in hex, or "-" if it is a fraction or does not
    // fit. A negative number is wrapped first: -2147221503 + 4294967296 = 2147745793, which is
    // 0x80040001. The largest number that fits is 4294967295. In the row with other controls, the
    // length 6 keeps the zero byte at the end, which a plain literal would lose.
    const std::vector<Row> rows = {
        {"plain",
         {6, "Overflow", "Rotavist", "HoleDaten", true},
         time + "6\t0x00000006\tOverflow\tRotavist\tHoleDaten"},
        {"negative code keeps its sign",
         {-2147221503.0, "Variable 'x' is unknown", "VariableServer", "UserControl_Initialize",
          false},
         time + "-2147221503\t0x80040001\tVariable 'x' is "
                "unknown\tVariableServer\tUserControl_Initialize"},
        {"fraction", {0.5, "", "", "", false}, time + "0.5\t-\t\t\t"},
        {"beyond 32 bits", {1e10, "", "", "", false}, time + "1e+10\t-\t\t\t"},
        {"unsigned code", {4294967295.0, "", "", "", false}, time + "4294967295\t0xFFFFFFFF\t\t\t"},
        {"tab, line ends and backslash escaped",
         {13, "a\tb\nc\r\nd", "C:\\x", "P", false},
         time + "13\t0x0000000D\ta\\tb\\nc\\r\\nd\tC:\\\\x\tP"},
        {"other controls as hex",
         {5, std::string("x\x01y\x7Fz\0", 6), "s", "p", false},
         time + "5\t0x00000005\tx\\x01y\\x7Fz\\x00\ts\tp"},
        {"8-bit bytes unchanged",
         {5, "\xC4rger \xE9", "s", "p", false},
         time + "5\t0x00000005\t\xC4rger \xE9\ts\tp"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ErrorMessageComponent::formatLine(kTime, row.report), row.line);
    }
}

TEST_F(ErrorMessageComponentTest, ReportsGoToLogStandardErrorAndListener) {
    const auto log = m_dir / "errors.log";
    // The temporary stream is closed at the end of this statement, so the line is on disk before
    // the component is made. Finding it first in the log later shows that reports are appended.
    std::ofstream(log) << "earlier\n";
    auto component = make(log);
    EXPECT_EQ(component.typeName(), "ErrMessage");

    auto first = reportArgs(6, "Overflow", "", "HoleDaten", true);
    auto second = reportArgs(53, "File not found", "Rotavist", "OpenIni", false);
    EXPECT_TRUE(component.callByName("ErrMessage", first).isEmpty());
    // The lower-case name must reach the same member, since names are matched without regard to
    // case.
    EXPECT_TRUE(component.callByName("errmessage", second).isEmpty());

    // The empty source still takes up its column, hence the two tabs before the procedure.
    const std::string line1 = "2024-05-01T12:34:56.789Z\t6\t0x00000006\tOverflow\t\tHoleDaten";
    const std::string line2 =
        "2024-05-01T12:34:56.789Z\t53\t0x00000035\tFile not found\tRotavist\tOpenIni";
    EXPECT_EQ(testing::readLines(log), (std::vector<std::string>{"earlier", line1, line2}));
    EXPECT_EQ(m_errors.str(), line1 + "\n" + line2 + "\n");
    ASSERT_EQ(m_received.size(), 2u);
    EXPECT_EQ(m_received[0].number, 6);
    EXPECT_EQ(m_received[0].procedure, "HoleDaten");
    EXPECT_TRUE(m_received[0].first);
    EXPECT_EQ(m_received[1].source, "Rotavist");
    EXPECT_FALSE(m_received[1].first);
}

TEST_F(ErrorMessageComponentTest, CloseMeClosesAndTheNextReportAppends) {
    const auto log = m_dir / "errors.log";
    auto component = make(log);
    auto report = reportArgs(91, "Object not set", "", "NeueSchicht", true);
    component.callByName("ErrMessage", report);
    std::vector<Value> none;
    EXPECT_TRUE(component.callByName("CloseMe", none).isEmpty());
    // Moves the closed log aside. Were it still open, on a POSIX system the next report would
    // follow the renamed file and end up in closed.log.
    std::filesystem::rename(log, m_dir / "closed.log");

    // Sends the very same report again: it has to be written in full and not counted as a repeat,
    // because CloseMe also ends the run of repeats.
    component.callByName("ErrMessage", report);
    EXPECT_EQ(testing::readLines(m_dir / "closed.log").size(), 1u);
    EXPECT_EQ(testing::readLines(log).size(), 1u) << "the log is opened afresh after CloseMe";
    EXPECT_TRUE(component.callByName("closeme", none).isEmpty());
    EXPECT_TRUE(component.callByName("CloseMe", none).isEmpty()) << "closing twice";
}

TEST_F(ErrorMessageComponentTest, UnopenableLogFallsBackToStandardError) {
    auto component = make(m_dir / "no_such_dir" / "errors.log");
    auto report = reportArgs(5, "Invalid procedure call or argument", "", "PosObjekt", true);
    // Differs from the first report in its procedure, so that it is written as a line of its own
    // instead of being counted as a repeat.
    auto other = reportArgs(5, "Invalid procedure call or argument", "", "WerteAnzeigen", false);
    component.callByName("ErrMessage", report);
    component.callByName("ErrMessage", other);
    const std::string line = "2024-05-01T12:34:56.789Z\t5\t0x00000005\tInvalid procedure call or "
                             "argument\t\tPosObjekt\n";
    const std::string otherLine = "2024-05-01T12:34:56.789Z\t5\t0x00000005\tInvalid procedure "
                                  "call or argument\t\tWerteAnzeigen\n";
    // The notice about the log comes once, ahead of the first report, and is not repeated for the
    // second.
    EXPECT_EQ(m_errors.str(), "Cannot open the error log '" +
                                  (m_dir / "no_such_dir" / "errors.log").string() +
                                  "': No such file or directory; reports go to standard error "
                                  "only\n" +
                                  line + otherLine);
    EXPECT_EQ(m_received.size(), 2u);
}

// An empty path means that no log is wanted, so unlike a path that cannot be opened it produces no
// notice.
TEST_F(ErrorMessageComponentTest, EmptyLogPathReportsToStandardErrorOnly) {
    auto component = make({});
    auto report = reportArgs(9, "Subscript out of range", "", "WerteAnzeigen", true);
    component.callByName("ErrMessage", report);
    EXPECT_EQ(m_errors.str(),
              "2024-05-01T12:34:56.789Z\t9\t0x00000009\tSubscript out of range\t\tWerteAnzeigen\n");
}

// Four arguments are enough; without the fifth the report counts as not the first.
TEST_F(ErrorMessageComponentTest, FirstMayBeLeftOut) {
    auto component = make({});
    std::vector<Value> args{Value(6.0), Value("Overflow"), Value(""), Value("HoleDaten")};
    component.callByName("ErrMessage", args);
    ASSERT_EQ(m_received.size(), 1u);
    EXPECT_FALSE(m_received[0].first);
}

TEST_F(ErrorMessageComponentTest, BadCallsFail) {
    auto component = make({});
    struct Row {
        const char* member;
        std::vector<Value> args;
        std::int32_t number;
        std::string description;
    };
    // Covers too few arguments, none at all, a text where the number belongs, and an unknown
    // member, whose name is added to the description in brackets.
    const std::vector<Row> rows = {
        {"ErrMessage",
         {Value(6.0), Value("Overflow"), Value("")},
         err::kWrongArguments,
         "Wrong number of arguments or invalid property assignment"},
        {"ErrMessage",
         {},
         err::kWrongArguments,
         "Wrong number of arguments or invalid property assignment"},
        {"ErrMessage",
         {Value("six"), Value("d"), Value("s"), Value("p")},
         err::kTypeMismatch,
         "Type mismatch"},
        {"Show", {}, err::kMemberMissing, "Object doesn't support this property or method (Show)"},
    };
    // Copies the row, so that the call gets arguments that are not const and the table stays as it
    // is.
    for (Row row : rows) {
        SCOPED_TRACE(row.member);
        EXPECT_THAT([&] { component.callByName(row.member, row.args); },
                    ThrowsFailure(IsFailure(row.number, row.description)));
    }
    // Refused calls must leave no trace, neither with the listener nor on standard error, which
    // means the arguments are checked before anything is reported.
    EXPECT_TRUE(m_received.empty());
    EXPECT_EQ(m_errors.str(), "");
}

} // namespace
} // namespace rotavist::platform

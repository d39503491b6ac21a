// The error log of a long run: repeats of one report counted instead of written, and a file
// that stays below its size with one previous file beside it.
#include "rotavist/platform/components/error_message_component.h"

#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace rotavist::platform {
namespace {

using namespace std::chrono;

const system_clock::time_point kStart = sys_days{2024y / May / 1} + 12h;

class ErrorLog : public ::testing::Test {
protected:
    ErrorMessageComponent make(std::uintmax_t maxBytes = LogFile::kDefaultMaxBytes) {
        return ErrorMessageComponent(
            log, [this](const ErrorReport&) { ++received; }, &errors, [this] { return now; },
            maxBytes);
    }
    void report(ErrorMessageComponent& component, const std::string& description,
                const char* procedure = "HoleDaten") {
        std::vector<Value> args{Value(6.0), Value(description), Value("Rotavist"),
                                Value(procedure)};
        component.callByName("ErrMessage", args);
    }
    // The log line of a report at the time given as seconds after the start.
    static std::string line(int second, const std::string& description,
                            const char* procedure = "HoleDaten") {
        char time[48];
        std::snprintf(time, sizeof time, "2024-05-01T12:%02d:%02d.000Z", second / 60, second % 60);
        return std::string(time) + "\t6\t0x00000006\t" + description + "\tRotavist\t" + procedure;
    }
    std::string expectedText(const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& one : lines)
            text += one + "\n";
        return text;
    }

    testing::TemporaryDirectory scratch{"rotavist-errorlog-"};
    const std::filesystem::path log = scratch.path() / "errors.log";
    std::ostringstream errors;
    system_clock::time_point now = kStart;
    int received = 0;
};

TEST_F(ErrorLog, RepeatsAreCountedUntilTheRunEnds) {
    {
        auto component = make();
        report(component, "Overflow");
        for (int i = 1; i <= 30; ++i) {
            now = kStart + seconds(i);
            report(component, "Overflow");
        }
        now = kStart + seconds(31);
        report(component, "Overflow", "WerteAnzeigen"); // another procedure ends the run
        report(component, "Overflow");
        now = kStart + seconds(32);
        report(component, "Overflow");
    } // the end of the component ends the last run

    const std::vector<std::string> expected = {
        line(0, "Overflow"),
        line(30, "Overflow") + "\trepeated 30 times in 30 s",
        line(31, "Overflow", "WerteAnzeigen"),
        line(31, "Overflow"),
        line(32, "Overflow") + "\trepeated 1 time in 1 s",
    };
    EXPECT_EQ(testing::readLines(log), expected);
    EXPECT_EQ(errors.str(), expectedText(expected)) << "standard error shows the same";
    EXPECT_EQ(received, 34) << "every report still reaches the listener";
}

TEST_F(ErrorLog, ALongRunIsCountedOnceAMinute) {
    auto component = make();
    // 65 reports a second for 150 seconds, as a failing display does.
    for (int tick = 0; tick < 150 * 65; ++tick) {
        now = kStart + milliseconds(tick * 1000 / 65);
        report(component, "Overflow");
    }
    const auto lines = testing::readLines(log);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], line(0, "Overflow"));
    EXPECT_EQ(lines[1], line(60, "Overflow") + "\trepeated 3900 times in 60 s");
    EXPECT_EQ(lines[2], line(120, "Overflow") + "\trepeated 3900 times in 60 s");

    std::vector<Value> none;
    component.callByName("CloseMe", none);
    EXPECT_EQ(testing::readLines(log).back().substr(0, 19), "2024-05-01T12:02:29");
    EXPECT_NE(testing::readLines(log).back().find("\trepeated 1949 times in 29 s"),
              std::string::npos);
    // After "CloseMe" the same report is written whole again.
    report(component, "Overflow");
    EXPECT_EQ(testing::readLines(log).back(),
              "2024-05-01T12:02:29.984Z\t6\t0x00000006\tOverflow\tRotavist\tHoleDaten");
}

TEST_F(ErrorLog, TheLogStaysBelowItsSizeWithOnePreviousFile) {
    constexpr std::uintmax_t kMax = 4096;
    std::ofstream(log) << "from an earlier run\n";
    auto component = make(kMax);
    std::string last;
    for (int i = 0; i < 500; ++i) {
        now = kStart + seconds(i);
        last = "Report " + std::to_string(i);
        report(component, last);
        ASSERT_LE(std::filesystem::file_size(log), kMax);
    }
    const auto previous = std::filesystem::path(log.string() + ".1");
    ASSERT_TRUE(std::filesystem::exists(previous));
    EXPECT_LE(std::filesystem::file_size(previous), kMax);
    EXPECT_GT(std::filesystem::file_size(previous), kMax - 100) << "filled before moving";
    EXPECT_FALSE(std::filesystem::exists(log.string() + ".2"));
    EXPECT_EQ(testing::readLines(log).back(), line(499, last));
    // The two files hold the latest reports without a gap.
    auto lines = testing::readLines(previous);
    const auto current = testing::readLines(log);
    lines.insert(lines.end(), current.begin(), current.end());
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].substr(lines[i].rfind("Report ")),
                  "Report " + std::to_string(500 - lines.size() + i) + "\tRotavist\tHoleDaten");
    // A report longer than the whole log is cut to fit.
    report(component, std::string(10000, 'x'));
    EXPECT_LE(std::filesystem::file_size(log), kMax);
    EXPECT_EQ(testing::readLines(log).size(), 1u);
}

} // namespace
} // namespace rotavist::platform

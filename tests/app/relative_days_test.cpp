// Relative days of an archived choice, counted from a given today: across a month's end, a
// year's end and a leap day, and --last against --from and --to.
#include "shift_choice_arguments.h"

#include <gtest/gtest.h>

namespace rotavist::app {
namespace {

using platform::Day;

// An empty string stands for an option that was not given. archived is set because relative days
// and --last belong to an archived choice.
ShiftChoiceArguments archivedBetween(std::string from, std::string to, std::string last = "") {
    ShiftChoiceArguments a;
    a.archived = true;
    a.from = std::move(from);
    a.to = std::move(to);
    a.last = std::move(last);
    return a;
}

TEST(RelativeDays, YesterdayAndLastDaysCrossMonthAndYearEnds) {
    // today is part of each case instead of being read from the clock, so the expected days are
    // fixed.
    struct Case {
        const char* name;
        Day today;
        const char* from;
        const char* to;
        const char* last;
        Day first;
        Day lastDay;
    };
    // Both ends count. 7d on 3 January 2027 is four days of December, 28 to 31, plus three of
    // January; 30d on 2 March is February's 28 days plus two; 1d is today alone.
    const Case cases[] = {
        {"yesterday at a month's start",
         {2027, 3, 1},
         "yesterday",
         "yesterday",
         "",
         {2027, 2, 28},
         {2027, 2, 28}},
        {"yesterday on a leap day's morrow",
         {2028, 3, 1},
         "yesterday",
         "yesterday",
         "",
         {2028, 2, 29},
         {2028, 2, 29}},
        {"yesterday at a year's start",
         {2027, 1, 1},
         "yesterday",
         "today",
         "",
         {2026, 12, 31},
         {2027, 1, 1}},
        {"a day and today", {2027, 1, 2}, "2026-12-30", "today", "", {2026, 12, 30}, {2027, 1, 2}},
        {"the last 7 days over the year's end",
         {2027, 1, 3},
         "",
         "",
         "7d",
         {2026, 12, 28},
         {2027, 1, 3}},
        {"the last day only", {2027, 5, 1}, "", "", "1d", {2027, 5, 1}, {2027, 5, 1}},
        {"the last 30 days over February", {2027, 3, 2}, "", "", "30d", {2027, 2, 1}, {2027, 3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto choice = archivedBetween(c.from, c.to, c.last).choice(c.today);
        // Both days must be present before they are dereferenced below, also where only --last was
        // given.
        ASSERT_TRUE(choice.from && choice.to);
        EXPECT_EQ(*choice.from, c.first);
        EXPECT_EQ(*choice.to, c.lastDay);
        EXPECT_TRUE(choice.archived);
    }
}

TEST(RelativeDays, LastExcludesFromAndToAndTakesOnlyADayCount) {
    const Day today{2027, 1, 2};
    // Each row is from, to and last. The first two pair a valid day with a valid count; the others
    // hold one malformed or out-of-range value each. "Yesterday" shows that the words are
    // case-sensitive.
    const char* refused[][3] = {
        {"yesterday", "", "7d"}, {"", "today", "7d"}, {"", "", "7"},  {"", "", "0d"},
        {"", "", "d"},           {"", "", "-1d"},     {"", "", "7w"}, {"tomorrow", "", ""},
        {"", "Yesterday", ""},   {"", "", "99999d"}};
    for (const auto& r : refused) {
        SCOPED_TRACE(std::string(r[0]) + "|" + r[1] + "|" + r[2]);
        EXPECT_THROW(archivedBetween(r[0], r[1], r[2]).choice(today), platform::ShiftChoiceError);
    }
    // archived is left unset here, so the same 7d that is accepted above must be refused.
    ShiftChoiceArguments current;
    current.shift = 1;
    current.last = "7d";
    EXPECT_THROW(current.choice(today), platform::ShiftChoiceError) << "--last needs --archived";
}

} // namespace
} // namespace rotavist::app

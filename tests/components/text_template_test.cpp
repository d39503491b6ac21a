/*
 * Runs filledTemplate over a table of patterns with the values 11 and 8 and compares each result
 * with the filled text.
 */
#include "rotavist/platform/components/text_template.h"

#include <gtest/gtest.h>

namespace rotavist::platform {
namespace {

TEST(FilledTemplate, PutsEachValueWhereItsLanguagePlacesIt) {
    struct Row {
        const char* pattern;
        std::string filled;
    };
    // A number may repeat or go unused. %3 has no value and stays as it is, and %%1 gives %11
    // because only its second percent starts a number.
    const Row rows[] = {
        {"%1 entries: %2 current", "11 entries: 8 current"},
        {"%2 current of %1", "8 current of 11"},
        {"%1; %1", "11; 11"},
        {"%3 has no value", "%3 has no value"},
        {"100% of %1", "100% of 11"},
        {"%%1 and a trailing %", "%11 and a trailing %"},
        {"", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(filledTemplate(row.pattern, {"11", "8"}), row.filled) << row.pattern;
}

} // namespace
} // namespace rotavist::platform

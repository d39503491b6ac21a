/*
 * Checks how JSON becomes a variable's value, both from text and from an already parsed document.
 * Whole numbers get the smallest fitting type, other scalars map to their own kinds, and arrays,
 * objects and malformed text fail as type mismatches.
 */
#include "rotavist/platform/variables/value_json.h"

#include "rotavist/core/base/failure.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace rotavist::platform {
namespace {

// The rows sit on both sides of each limit: 32767 is Int16 and 32768 Int32, 2147483647 is Int32
// and 2147483648 Double. A decimal point or exponent gives Double even for a whole number, as with
// 1.0 and 1e2.
TEST(ValueJson, NumbersTakeTheNarrowestTypeThatHoldsThem) {
    struct Row {
        const char* json;
        Value::Kind kind;
        Value expected;
    };
    const std::vector<Row> rows = {
        {"1", Value::Kind::Int16, Value(std::int16_t{1})},
        {"-32768", Value::Kind::Int16, Value(std::int16_t{-32768})},
        {"32767", Value::Kind::Int16, Value(std::int16_t{32767})},
        {"32768", Value::Kind::Int32, Value(std::int32_t{32768})},
        {"-32769", Value::Kind::Int32, Value(std::int32_t{-32769})},
        {"2147483647", Value::Kind::Int32, Value(std::int32_t{2147483647})},
        {"-2147483648", Value::Kind::Int32, Value(std::int32_t{-2147483647 - 1})},
        {"2147483648", Value::Kind::Double, Value(2147483648.0)},
        {"-2147483649", Value::Kind::Double, Value(-2147483649.0)},
        {"18446744073709551615", Value::Kind::Double, Value(18446744073709551615.0)},
        {"1.0", Value::Kind::Double, Value(1.0)},
        {"0.5", Value::Kind::Double, Value(0.5)},
        {"1e2", Value::Kind::Double, Value(100.0)},
        {"true", Value::Kind::Boolean, Value::boolean(true)},
        {"false", Value::Kind::Boolean, Value::boolean(false)},
        {"\"M1\"", Value::Kind::Text, Value("M1")},
        {"\"\"", Value::Kind::Text, Value("")},
        {"\"\\u00e4\"", Value::Kind::Text, Value("\xC3\xA4")},
        {"null", Value::Kind::Empty, Value()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        const Value value = valueFromJsonText(row.json);
        EXPECT_EQ(value.kind(), row.kind);
        EXPECT_TRUE(value == row.expected);
        // The parsed form must give the same value as the text form.
        EXPECT_TRUE(valueFromJson(nlohmann::json::parse(row.json)) == row.expected);
    }
}

// Text without quotes, empty text and a second value after the first are refused as no JSON, with
// the text quoted in the message.
TEST(ValueJson, RefusesWhatNoVariableHolds) {
    struct Row {
        const char* json;
        const char* description;
    };
    const std::vector<Row> rows = {
        {"[1, 2]", "Type mismatch: a JSON array is no variable value"},
        {"{\"x\": 1}", "Type mismatch: a JSON object is no variable value"},
        {"M1", "Type mismatch: 'M1' is no JSON value"},
        {"", "Type mismatch: '' is no JSON value"},
        {"1 2", "Type mismatch: '1 2' is no JSON value"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        try {
            valueFromJsonText(row.json);
            // Reached only when the call above did not throw; without it such a row would pass
            // unnoticed.
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), err::kTypeMismatch);
            EXPECT_EQ(failure.description(), row.description);
            EXPECT_EQ(failure.source(), "");
        }
    }
}

} // namespace
} // namespace rotavist::platform

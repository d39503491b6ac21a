/*
 * Converts between Value and JSON in both directions, with text input parsed first and then
 * handled like any other JSON. The two directions are not exact inverses: a date comes back as
 * text, an object reference as the empty value, and an array written by valueToJson is refused by
 * valueFromJson.
 */
#include "rotavist/platform/variables/value_json.h"

#include "rotavist/core/base/failure.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <utility>

namespace rotavist::platform {

namespace {

// std::in_range compares by value whatever the signedness, so one template serves both integer
// forms. 32767 stays 16-bit, 32768 becomes 32-bit and 3000000000 a double; beyond 2^53 a double
// may round the number.
template <class Whole> Value narrowest(Whole number) {
    if (std::in_range<std::int16_t>(number))
        return Value(static_cast<std::int16_t>(number));
    if (std::in_range<std::int32_t>(number))
        return Value(static_cast<std::int32_t>(number));
    return Value(static_cast<double>(number));
}

} // namespace

Value valueFromJson(const nlohmann::json& json) {
    switch (json.type()) {
    case nlohmann::json::value_t::null:
        return Value();
    case nlohmann::json::value_t::boolean:
        return Value::boolean(json.get<bool>());
    case nlohmann::json::value_t::number_integer:
        return narrowest(json.get<std::int64_t>());
    // The parser stores whole numbers without a minus sign as unsigned, so an ordinary 3 arrives
    // here and -3 in the case above.
    case nlohmann::json::value_t::number_unsigned:
        return narrowest(json.get<std::uint64_t>());
    case nlohmann::json::value_t::number_float:
        return Value(json.get<double>());
    case nlohmann::json::value_t::string:
        return Value(json.get<std::string>());
    case nlohmann::json::value_t::array:
        throw Failure(err::kTypeMismatch, "Type mismatch: a JSON array is no variable value");
    case nlohmann::json::value_t::object:
        throw Failure(err::kTypeMismatch, "Type mismatch: a JSON object is no variable value");
    default:
        throw Failure(err::kTypeMismatch, "Type mismatch: no variable value");
    }
}

Value valueFromJsonText(std::string_view text) {
    // With exceptions turned off, a syntax error yields a discarded value, which must be tested
    // before converting.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded())
        throw Failure(err::kTypeMismatch,
                      "Type mismatch: '" + std::string(text) + "' is no JSON value");
    return valueFromJson(json);
}

nlohmann::json valueToJson(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Empty:
    case Value::Kind::Object:
        return nullptr;
    case Value::Kind::Boolean:
        return value.toBool();
    case Value::Kind::Int16:
    case Value::Kind::Int32:
        return value.toInt32();
    case Value::Kind::Double:
        return value.toDouble();
    case Value::Kind::Date:
    case Value::Kind::Text:
        return value.toText();
    case Value::Kind::Array: {
        // The outer index is the column: 2 columns of 3 rows give two inner arrays of three
        // values.
        auto columns = nlohmann::json::array();
        for (int c = 0; c < value.columns(); ++c) {
            auto rows = nlohmann::json::array();
            for (int r = 0; r < value.rows(); ++r)
                rows.push_back(valueToJson(value.at(c, r)));
            columns.push_back(std::move(rows));
        }
        return columns;
    }
    }
    return nullptr;
}

} // namespace rotavist::platform

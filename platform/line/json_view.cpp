/*
 * Converts values and error reports to JSON for the scriptable view and shortens paths in finished
 * JSON. valueToJson and relativisePaths call themselves for nested content.
 */
#include "rotavist/platform/line/json_view.h"

#include <cmath>
#include <cstdint>

namespace rotavist::platform {

nlohmann::json valueToJson(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Empty:
    case Value::Kind::Object:
        return nullptr;
    case Value::Kind::Boolean:
        return value.toBool();
    case Value::Kind::Integer:
    case Value::Kind::Long:
        return value.toInt32();
    case Value::Kind::Double:
        return value.toDouble();
    case Value::Kind::Date:
    case Value::Kind::Text:
        return value.toText();
    case Value::Kind::Array: {
        // The outer list runs over columns: two columns of three rows become two lists of three.
        // Elements go through valueToJson again, so an empty cell becomes null.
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

nlohmann::json reportToJson(const ErrorReport& report) {
    // Error numbers are whole: printed as integers, -2147220991 rather than -2147220991.0.
    nlohmann::json number = report.number;
    if (report.number == std::floor(report.number) && std::abs(report.number) < 9.0e15)
        number = static_cast<std::int64_t>(report.number);
    return {{"number", std::move(number)},
            {"description", report.description},
            {"source", report.source},
            {"procedure", report.procedure},
            {"first", report.first}};
}

void relativisePaths(nlohmann::json& json, const std::string& root) {
    // The closing slash keeps neighbours apart: root "/a/line" shortens "/a/line/x" to "x" but
    // leaves "/a/line2/x" and "/a/line" itself alone. An empty root gives an empty prefix, and
    // then nothing changes.
    const std::string prefix = root.empty() || root.back() == '/' ? root : root + "/";
    if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        // text refers into json, but substr builds a new string before the assignment replaces the
        // old one.
        if (!prefix.empty() && text.starts_with(prefix))
            json = text.substr(prefix.size());
    } else if (json.is_structured()) {
        // Iterating an object yields its values, so its keys keep their text.
        for (auto& element : json)
            relativisePaths(element, root);
    }
}

} // namespace rotavist::platform

/*
 * Turns error reports into JSON objects and shortens paths in a finished JSON tree, in place.
 */
#include "rotavist/platform/line/json_view.h"

#include <cmath>
#include <cstdint>

namespace rotavist::platform {

nlohmann::json reportToJson(const ErrorReport& report) {
    // Error numbers are whole: printed as integers, -2147220991 rather than -2147220991.0.
    nlohmann::json number = report.number;
    // Below 9.0e15 a double holds whole numbers exactly and the cast cannot overflow; a NaN fails
    // the equality and stays as it is.
    if (report.number == std::floor(report.number) && std::abs(report.number) < 9.0e15)
        number = static_cast<std::int64_t>(report.number);
    return {{"number", std::move(number)},
            {"description", report.description},
            {"source", report.source},
            {"procedure", report.procedure},
            {"first", report.first}};
}

void relativisePaths(nlohmann::json& json, const std::string& root) {
    // The closing slash keeps root "/a/line" from matching "/a/line2/x"; an empty root changes
    // nothing.
    const std::string prefix = root.empty() || root.back() == '/' ? root : root + "/";
    if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        if (!prefix.empty() && text.starts_with(prefix))
            json = text.substr(prefix.size());
    } else if (json.is_structured()) {
        for (auto& element : json)
            relativisePaths(element, root);
    }
}

} // namespace rotavist::platform

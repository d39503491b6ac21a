#include "rotavist/platform/figures/text_exports.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace rotavist::platform {

namespace {

void csvField(std::string& out, const std::string& text, char delimiter) {
    const bool quote = text.find_first_of(std::string("\"\r\n") + delimiter) != std::string::npos;
    if (!quote) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

std::string seconds(double value) {
    return std::to_string(static_cast<long long>(value));
}

// Where a shift is archived its text is the selection; a current shift is its key number.
nlohmann::ordered_json shiftJson(const std::string& shift) {
    if (shift.size() == 1)
        return shift[0] - '0';
    return shift;
}

} // namespace

std::string csvExport(const MachineShifts& shifts, const CsvStyle& style) {
    std::string out;
    const auto line = [&](const auto& fields) {
        bool first = true;
        for (const auto& field : fields) {
            if (!first)
                out += style.delimiter;
            first = false;
            csvField(out, validUtf8(field), style.delimiter);
        }
        out += "\r\n";
    };
    line(std::vector<std::string>(kExportFields.begin(), kExportFields.end()));
    const std::string machine = std::to_string(shifts.machine);
    for (const auto& shift : shifts.shifts) {
        const ShiftFigures& f = shift.figures;
        const std::string date = dayText(f.date), start = timeText(f.start), end = timeText(f.end),
                          summary = summaryText(f, style.decimalPoint);
        for (const auto& row : f.rows) {
            line(std::vector<std::string>{machine, shifts.designation, shift.shift, date, start,
                                          end, std::to_string(row.row), row.caption,
                                          seconds(row.seconds), row.durationText,
                                          shareText(row.sharePercent, style.decimalPoint),
                                          seconds(f.totalSeconds), f.totalText, summary});
        }
    }
    return out;
}

std::string jsonExport(const MachineShifts& shifts) {
    auto records = nlohmann::ordered_json::array();
    const auto textOrNull = [](const std::string& text) {
        return text.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(validUtf8(text));
    };
    for (const auto& shift : shifts.shifts) {
        const ShiftFigures& f = shift.figures;
        nlohmann::ordered_json summary;
        if (f.summaryShown)
            summary = f.summary.isNumeric() ? nlohmann::ordered_json(f.summary.toDouble())
                                            : nlohmann::ordered_json(validUtf8(f.summaryText));
        for (const auto& row : f.rows) {
            nlohmann::ordered_json record;
            record["machine"] = shifts.machine;
            record["designation"] = validUtf8(shifts.designation);
            record["shift"] = shiftJson(shift.shift);
            record["date"] = textOrNull(dayText(f.date));
            record["start"] = textOrNull(timeText(f.start));
            record["end"] = textOrNull(timeText(f.end));
            record["row"] = row.row;
            record["caption"] = validUtf8(row.caption);
            record["duration_s"] = static_cast<long long>(row.seconds);
            record["duration"] = row.durationText;
            record["share_pct"] = row.sharePercent
                                      ? nlohmann::ordered_json(roundedShare(*row.sharePercent))
                                      : nlohmann::ordered_json();
            record["total_s"] = static_cast<long long>(f.totalSeconds);
            record["total"] = f.totalText;
            record["summary"] = summary;
            records.push_back(std::move(record));
        }
    }
    return records.dump(2) + "\n";
}

} // namespace rotavist::platform

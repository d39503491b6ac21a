/*
 * Turns a machine's shifts into CSV or JSON text, built whole in memory and returned as a string.
 * The long forms walk the shifts in the order given and write one record per row, repeating the
 * shift's own values on each. The summary forms first call summarize and follow its lines, so they
 * run oldest first whatever the order given. CSV passes through csvLine and csvField, which do the
 * quoting; JSON uses ordered_json, so keys appear in the order they are assigned.
 */
#include "rotavist/platform/figures/text_exports.h"

#include "rotavist/platform/figures/shift_name.h"
#include "rotavist/platform/figures/shift_summary.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace rotavist::platform {

namespace {

// Quotes a field only when it holds a quote, CR, LF or the delimiter in use, and doubles the
// quotes inside: a"b becomes "a""b". With ';' as delimiter a text such as 2,8 stays bare; with ','
// it is quoted and remains one field.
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

// The cast cuts towards zero, so 59.9 gives 59. The value must fit a long long.
std::string seconds(double value) {
    return std::to_string(static_cast<long long>(value));
}

// Where a shift is archived its text is the selection; a current shift is its key number.
nlohmann::ordered_json shiftJson(const std::string& shift) {
    // A single character is taken as a digit, so "3" becomes the number 3. Longer texts stay
    // strings, which keeps the leading zero of a day such as 05.
    if (shift.size() == 1)
        return shift[0] - '0';
    return shift;
}

// An empty field still gets its delimiter, so later fields keep their columns. The text is made
// valid UTF-8 before csvField looks at it.
void csvLine(std::string& out, const std::vector<std::string>& fields, char delimiter) {
    bool first = true;
    for (const auto& field : fields) {
        if (!first)
            out += delimiter;
        first = false;
        csvField(out, validUtf8(field), delimiter);
    }
    out += "\r\n";
}

// A default-constructed json value is null, so an empty text is written as null and not as "".
nlohmann::ordered_json textOrNull(const std::string& text) {
    return text.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(validUtf8(text));
}

// Gives null when the shift shows no summary figure, a JSON number when the figure is numeric, and
// otherwise its display text. A reader must therefore expect three types under this key.
nlohmann::ordered_json summaryJson(const ShiftFigures& f) {
    if (!f.summaryShown)
        return {};
    return f.summary.isNumeric() ? nlohmann::ordered_json(f.summary.toDouble())
                                 : nlohmann::ordered_json(validUtf8(f.summaryText));
}

nlohmann::ordered_json keyJson(const ReadShift& shift) {
    const auto key = shiftKey(shift);
    return key ? nlohmann::ordered_json(*key) : nlohmann::ordered_json();
}

} // namespace

std::string csvExport(const MachineShifts& shifts, const CsvStyle& style) {
    std::string out;
    const auto line = [&](const std::vector<std::string>& fields) {
        csvLine(out, fields, style.delimiter);
    };
    // Written before the loop, so an export without shifts still has its header line.
    line(std::vector<std::string>(kExportFields.begin(), kExportFields.end()));
    const std::string machine = std::to_string(shifts.machine);
    for (const auto& shift : shifts.shifts) {
        const ShiftFigures& f = shift.figures;
        // These texts belong to the shift and not to the row, so they are worked out once and
        // repeated on each of its lines.
        const std::string date = dayText(f.date), start = timeText(f.start), end = timeText(f.end),
                          summary = summaryText(f, style.decimalPoint), name = shiftName(shift);
        const auto key = shiftKey(shift);
        const std::string keyText = key ? std::to_string(*key) : std::string();
        const std::string archive = archiveText(shift).value_or("");
        // A shift without rows adds no line here, though csvSummary still gives it one.
        for (const auto& row : f.rows) {
            // Values meet their headers by position alone: a change in the order of kExportFields
            // needs the same change here.
            line(std::vector<std::string>{
                machine, shifts.designation, shift.shift, date, start, end, std::to_string(row.row),
                row.caption, seconds(row.seconds), row.durationText,
                shareText(row.sharePercent, style.decimalPoint), seconds(f.totalSeconds),
                f.totalText, summary, name, keyText, archive});
        }
    }
    return out;
}

std::string jsonExport(const MachineShifts& shifts) {
    auto records = nlohmann::ordered_json::array();
    for (const auto& shift : shifts.shifts) {
        const ShiftFigures& f = shift.figures;
        const nlohmann::ordered_json summary = summaryJson(f);
        for (const auto& row : f.rows) {
            nlohmann::ordered_json record;
            record["machine"] = shifts.machine;
            // dump throws on strings that are not UTF-8, so the designation, captions and names
            // are converted before they are stored.
            record["designation"] = validUtf8(shifts.designation);
            record["shift"] = shiftJson(shift.shift);
            record["date"] = textOrNull(dayText(f.date));
            record["start"] = textOrNull(timeText(f.start));
            record["end"] = textOrNull(timeText(f.end));
            record["row"] = row.row;
            record["caption"] = validUtf8(row.caption);
            // Whole seconds, cut as in the CSV, so both forms give the same count.
            record["duration_s"] = static_cast<long long>(row.seconds);
            record["duration"] = row.durationText;
            // A row without a share gets null, which keeps it apart from a real share of 0.
            record["share_pct"] = row.sharePercent
                                      ? nlohmann::ordered_json(roundedShare(*row.sharePercent))
                                      : nlohmann::ordered_json();
            record["total_s"] = static_cast<long long>(f.totalSeconds);
            record["total"] = f.totalText;
            record["summary"] = summary;
            record["shift_name"] = validUtf8(shiftName(shift));
            record["shift_key"] = keyJson(shift);
            record["archive"] = textOrNull(archiveText(shift).value_or(""));
            records.push_back(std::move(record));
        }
    }
    return records.dump(2) + "\n";
}

std::string csvSummary(const MachineShifts& shifts, const CsvStyle& style) {
    // The summary points into shifts, which the caller's reference keeps alive until the text is
    // built.
    const ShiftSummary summary = summarize(shifts);
    std::string out;
    // The fixed fields come first and one column per class follows. Each line below must keep that
    // order, since nothing else ties a value to its header.
    std::vector<std::string> header(kSummaryFields.begin(), kSummaryFields.end());
    for (int row = 1; row <= record::kRows; ++row)
        header.push_back(classHeader(row, summary.captions[row - 1]));
    csvLine(out, header, style.delimiter);
    const std::string machine = std::to_string(shifts.machine);
    for (const auto& line : summary.lines) {
        const ReadShift& shift = *line.shift;
        const ShiftFigures& f = shift.figures;
        const auto key = shiftKey(shift);
        std::vector<std::string> fields{machine,
                                        shifts.designation,
                                        shift.shift,
                                        shiftName(shift),
                                        key ? std::to_string(*key) : std::string(),
                                        archiveText(shift).value_or(""),
                                        dayText(f.date),
                                        timeText(f.start),
                                        timeText(f.end),
                                        seconds(f.totalSeconds),
                                        f.totalText,
                                        summaryText(f, style.decimalPoint)};
        // summarize fills the array by row number, so a class lands under its own header even when
        // a shift lists its rows in another order.
        for (const auto& share : line.shares)
            fields.push_back(shareText(share, style.decimalPoint));
        csvLine(out, fields, style.delimiter);
    }
    return out;
}

std::string jsonSummary(const MachineShifts& shifts) {
    const ShiftSummary summary = summarize(shifts);
    auto classes = nlohmann::ordered_json::array();
    // Each inner pair starts with a string, so the library reads the braces as an object with the
    // keys row and caption, not as a nested array.
    for (int row = 1; row <= record::kRows; ++row)
        classes.push_back({{"row", row}, {"caption", validUtf8(summary.captions[row - 1])}});
    auto lines = nlohmann::ordered_json::array();
    for (const auto& line : summary.lines) {
        const ReadShift& shift = *line.shift;
        const ShiftFigures& f = shift.figures;
        nlohmann::ordered_json record;
        record["machine"] = shifts.machine;
        record["designation"] = validUtf8(shifts.designation);
        record["shift"] = shiftJson(shift.shift);
        record["shift_name"] = validUtf8(shiftName(shift));
        record["shift_key"] = keyJson(shift);
        record["archive"] = textOrNull(archiveText(shift).value_or(""));
        record["date"] = textOrNull(dayText(f.date));
        record["start"] = textOrNull(timeText(f.start));
        record["end"] = textOrNull(timeText(f.end));
        record["total_s"] = static_cast<long long>(f.totalSeconds);
        record["total"] = f.totalText;
        record["summary"] = summaryJson(f);
        // Keyed by the row number as text, for example "3": 2.8. Each class has its key in every
        // shift; the values are null when the shift's total is 0.
        auto shares = nlohmann::ordered_json::object();
        for (int row = 1; row <= record::kRows; ++row) {
            const auto& share = line.shares[row - 1];
            shares[std::to_string(row)] =
                share ? nlohmann::ordered_json(*share) : nlohmann::ordered_json();
        }
        record["share_pct"] = std::move(shares);
        lines.push_back(std::move(record));
    }
    nlohmann::ordered_json out;
    out["classes"] = std::move(classes);
    out["shifts"] = std::move(lines);
    return out.dump(2) + "\n";
}

} // namespace rotavist::platform

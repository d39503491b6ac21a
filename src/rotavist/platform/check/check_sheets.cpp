// The current sheets the control's sources are opened on, read through the line's own
// data-acquisition objects and tested cell by cell with the conversions the control applies;
// and the captions and figures they give, for the caption widths.
#include "rotavist/core/base/failure.h"
#include "rotavist/core/control/shift_record.h"
#include "rotavist/platform/acquisition/link_text.h"
#include "rotavist/platform/acquisition/sheet_data_acquisition.h"
#include "rotavist/platform/check/check_steps.h"

#include <optional>

namespace rotavist::platform {

namespace {

constexpr const char* kDuration = record::kDurationFormat;

// The check pulls its data through ReadRange, so notices of new data have nothing to do.
class QuietSink : public DataAcquisitionSink {
public:
    void OnNewData() override {}
};

// The sheet cells of record row r.
std::string captionCell(int r) {
    // cellName takes the column as a number counted from 1, so the letter 'C' becomes 3; record
    // row 0 is sheet row kFirstSheetRow.
    return cellName(record::kCaptionSheetColumn - 'A' + 1, record::kFirstSheetRow + r);
}
std::string durationCell(int r) {
    return cellName(record::kDurationSheetColumn - 'A' + 1, record::kFirstSheetRow + r);
}

// A text cell holding a control character other than the tab: the sheet's bytes are no text.
bool holdsBinary(const Value& cells) {
    for (int column = 0; column < cells.columns(); ++column)
        for (int row = 0; row < cells.rows(); ++row) {
            const Value& cell = cells.at(column, row);
            // Only text cells are examined; toText on another kind would test a conversion, not
            // the sheet's bytes.
            if (cell.kind() != Value::Kind::Text)
                continue;
            for (const char c : cell.toText()) {
                // Where char is signed, bytes from 0x80 up, such as those of umlauts, would be
                // negative and pass for codes below 0x20 without this cast.
                const auto code = static_cast<unsigned char>(c);
                if ((code < 0x20 && c != '\t') || code == 0x7F)
                    return true;
            }
        }
    return false;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    // The length test keeps the unsigned subtraction from wrapping when the suffix is longer than
    // the text.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string shown(const Value& value) {
    // Called while a fault message is being built, often inside a handler, so a value with no text
    // form must yield a phrase, not a second failure.
    try {
        return "'" + value.toText() + "'";
    } catch (const Failure&) {
        return "the value";
    }
}

// Checks one link: check opens it, rules out binary content, then takes the shift or the
// production path by how the link ends. The production path also records texts for the caption
// widths, using labels and languageFonts from the context, which must be filled beforehand.
class SheetCheck {
public:
    // The sheet object comes from the line, because the one CheckPlatform creates only records its
    // link and throws on ReadRange.
    SheetCheck(LineContext& context, const std::string& link)
        : m_context(context), m_link(link),
          m_object(context.line.createSheetObject(std::make_shared<QuietSink>())) {}

    void check() {
        try {
            m_object->Open(m_link, 0, 0);
        } catch (const Failure& failure) {
            m_context.faults.error("data", parseSource(),
                                   failure.description() + "; this shift shows no figures");
            return;
        }
        if (const auto* sheet = dynamic_cast<const SheetDataAcquisition*>(m_object.get()))
            m_file = m_context.relative(sheet->sheetFile());
        // Tested before the ranges so that a binary file gives one error and not one for each
        // cell.
        if (isBinary()) {
            m_context.faults.error(m_file, "",
                                   "holds control characters, not text: it is no sheet; this "
                                   "shift shows no figures the operator can use, and its date "
                                   "and times none");
            return;
        }
        if (endsWith(m_link, record::kShiftRanges))
            checkShift();
        else if (endsWith(m_link, record::kProductionRanges))
            checkData();
    }

private:
    // The part before the last '!': 'Book!Sheet!A1-B2' gives 'Book!Sheet'. Without a '!' the whole
    // link comes back.
    std::string parseSource() const { return m_link.substr(0, m_link.rfind('!')); }

    // Whether the sheet's cells as far as the record reaches hold random or binary bytes: no
    // sheet, not cells to judge one by one.
    bool isBinary() {
        // A second object reads the wider area from A1, so m_object stays open on the link's own
        // ranges.
        const auto probe = m_context.line.createSheetObject(std::make_shared<QuietSink>());
        try {
            probe->Open(parseSource() + "!A1-" + durationCell(record::kSummaryRow), 0, 0);
        } catch (const Failure&) {
            return false;
        }
        Value cells;
        bool binary = false;
        try {
            probe->ReadRange(0, cells, -1, 1, 0);
            binary = holdsBinary(cells);
        } catch (const Failure&) {
            // Why it cannot be read is the fault of the ranges' own reads.
        }
        // Reached after a failed read as well, since the handler above swallows the failure.
        probe->Close();
        return binary;
    }

    // The range, or nothing when the sheet cannot be read; the first failure is its fault.
    std::optional<Value> read(int index) {
        // index picks one of the link's ranges: the shift link has the date at 0 and the times at
        // 1.
        Value data;
        try {
            m_object->ReadRange(index, data, -1, 1, 0);
        } catch (const Failure& failure) {
            // A shift link is read twice; the flag keeps one unreadable file from being reported
            // twice.
            if (!m_readFailed)
                m_context.faults.error(
                    m_file, "",
                    (failure.number() == err::kFileNotFound ? std::string("missing")
                                                            : failure.description()) +
                        "; this shift shows no figures and its date and times show none");
            m_readFailed = true;
            return std::nullopt;
        }
        return data;
    }

    // A date or time cell as the control formats it; false (and an error) when it cannot.
    bool formats(const Value& cell, const std::string& where,
                 const std::vector<const char*>& patterns, const std::string& shows) {
        if (cell.isEmpty()) {
            m_context.faults.error(m_file, where, "empty; " + shows);
            return false;
        }
        // Stops at the first pattern that fails, so a cell gets at most one error even when the
        // date is tried as DD, MM and YYYY.
        for (const char* pattern : patterns) {
            try {
                cell.format(pattern, m_context.component.decimalPoint());
            } catch (const Failure& failure) {
                m_context.faults.error(m_file, where,
                                       shown(cell) + " is no date or time (" +
                                           failure.description() + "); " + shows);
                return false;
            }
        }
        return true;
    }

    void checkShift() {
        if (const auto date = read(0))
            formats(date->at(0, 0), "B7", {"DD", "MM", "YYYY"}, "the shift date shows none");
        if (const auto times = read(1)) {
            const std::string shows = "the shift times show none";
            formats(times->at(0, 0), "B8", {kDuration}, shows);
            // at takes the column first, so (1, 0) is C8. That cell may be empty without an error,
            // whereas an empty B8 is reported by formats.
            if (!times->at(1, 0).isEmpty())
                formats(times->at(1, 0), "C8", {kDuration}, shows);
        }
    }

    void checkData() {
        const auto record = read(0);
        if (!record)
            return;
        // Dimension 1 holds the columns and 2 the rows. The shape must be right before the fixed
        // positions below are read.
        if (record->upperBound(1) != record::kLastColumn ||
            record->upperBound(2) != record::kLastRow) {
            m_context.faults.error(m_file, captionCell(0) + ":" + durationCell(record::kSummaryRow),
                                   "the range has the wrong shape; this shift shows no figures");
            return;
        }
        // An empty first caption ends the check, because faults in the other cells would change
        // nothing the operator sees.
        const Value& first = record->at(record::kCaptionColumn, 0);
        if (first.isEmpty()) {
            m_context.faults.error(m_file, captionCell(0),
                                   "empty; the control takes the whole record as faulty and "
                                   "shows no rows, total or summary figure");
            return;
        }
        // Adding with Value's own operator makes a cell that cannot be added throw here, on its
        // own row.
        Value total(0.0);
        bool added = true;
        for (int r = 0; r < record::kRows; ++r) {
            const Value& duration = record->at(record::kDurationColumn, r);
            const std::string where = durationCell(r);
            try {
                // The loop goes on after a failure so that each bad row is named; total is then
                // incomplete, and added keeps it from being placed. A duration below 0 is only a
                // warning and stays in the total.
                total = total + duration;
                if (duration.compareWith(0) < 0)
                    m_context.faults.warning(m_file, where,
                                             shown(duration) +
                                                 " is below 0; its bar cannot be drawn and each "
                                                 "new data reports it");
            } catch (const Failure& failure) {
                m_context.faults.error(m_file, where,
                                       shown(duration) + " is no duration (" +
                                           failure.description() +
                                           "); the total cannot be added up, the rows are not "
                                           "updated and each new data reports it");
                added = false;
            }
        }
        // Runs even when a row failed, as the summary figure does not depend on the total.
        checkSummary(*record);
        if (added)
            placeTexts(*record, total);
    }

    // The display compares the summary figure with 0 to show or hide it.
    void checkSummary(const Value& record) {
        const Value& summary = record.at(record::kSummaryColumn, record::kSummaryRow);
        try {
            summary.compareWith(0);
        } catch (const Failure& failure) {
            m_context.faults.error(m_file, durationCell(record::kSummaryRow),
                                   shown(summary) + " is no number (" + failure.description() +
                                       "); the summary figure is hidden and each new data "
                                       "reports it");
        }
    }

    // In the label's own font, or in the font of each language when it follows the language.
    void place(const std::string& where, const std::string& text, const std::string& label,
               bool languageFont) {
        // With two resolution classes that have the label and three languages, a text in the
        // language's font gives six entries and one in the label's font gives two.
        for (const auto& [resolutionClass, labels] : m_context.labels)
            placeAt(resolutionClass, labels, where, text, label, languageFont);
    }

    void placeAt(std::int16_t resolutionClass, const std::map<std::string, LabelGeometry>& labels,
                 const std::string& where, const std::string& text, const std::string& label,
                 bool languageFont) {
        const auto geometry = labels.find(label);
        if (geometry == labels.end() || text.empty())
            return;
        PlacedText placed;
        placed.file = m_file;
        placed.where = where;
        placed.text = text;
        placed.label = label;
        placed.font = geometry->second.font;
        placed.placement = geometry->second.placement;
        placed.twipsPerPixel = m_context.line.settings().twipsPerPixel;
        placed.resolutionClass = resolutionClass;
        // With no language table loaded the label's own font is used, so the text is still
        // recorded.
        if (!languageFont || m_context.languageFonts.empty()) {
            m_context.result.placedTexts.push_back(std::move(placed));
            return;
        }
        for (const auto& language : m_context.languageFonts) {
            placed.language = language.name;
            placed.font.name = language.fontName;
            placed.font.charset = language.charset;
            m_context.result.placedTexts.push_back(placed);
        }
    }

    // What the rows, the total and the summary show, as the control formats them.
    void placeTexts(const Value& record, const Value& total) {
        const char dp = m_context.component.decimalPoint();
        // The first cell that throws ends the placing; texts recorded before it stay in the
        // result.
        try {
            for (int r = 0; r < record::kRows; ++r) {
                const Value& duration = record.at(record::kDurationColumn, r);
                // Rows without a duration or with 0 are passed over, caption included.
                if (duration.isEmpty() || duration.compareWith(0) == 0)
                    continue;
                // Label numbers start at 1, so record row 0 belongs to 'DrehBeschriftung(1)' and
                // 'Zeit(1)'.
                const std::string row = "(" + std::to_string(r + 1) + ")";
                place(captionCell(r), record.at(record::kCaptionColumn, r).toText(dp),
                      "DrehBeschriftung" + row, true);
                place(durationCell(r), duration.format(kDuration, dp), "Zeit" + row, false);
            }
            if (total.compareWith(0) != 0)
                place(durationCell(0) + ":" + durationCell(record::kRows - 1),
                      total.format(kDuration, dp), "DrehGesammt", false);
            const Value& summary = record.at(record::kSummaryColumn, record::kSummaryRow);
            if (!summary.isEmpty() && summary.compareWith(0) != 0)
                place(durationCell(record::kSummaryRow), summary.toText(dp), "DurchZahl", false);
        } catch (const Failure&) {
            // A cell the control cannot show is a fault of its own above.
        }
    }

    LineContext& m_context;
    std::string m_link;
    std::shared_ptr<DataAcquisitionObject> m_object;
    std::string m_file = "data";
    bool m_readFailed = false;
};

} // namespace

void checkSheets(LineContext& context) {
    // A new SheetCheck for each link, so the file name and the read failure flag do not carry
    // over.
    for (const auto& link : context.links)
        SheetCheck(context, link).check();
}

} // namespace rotavist::platform

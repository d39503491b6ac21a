// A current shift's figures read from its sheet as a person reads the file: plain
// comma-separated rows, A1 addressing, at the cells the record's shape names. Tests that show
// the sample line take what they expect from here instead of copying the sample's numbers.
#pragma once

#include "rotavist/core/base/value.h"
#include "rotavist/core/control/shift_record.h"
#include "support/temporary_directory.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace rotavist::testing {

class SampleShift {
public:
    // The sheet <line>/data/<topic>_<key>d.csv.
    SampleShift(const std::filesystem::path& line, const std::string& topic, int key) {
        std::istringstream in(
            readFile(line / "data" / (topic + "_" + std::to_string(key) + "d.csv")));
        for (std::string text; std::getline(in, text);) {
            if (!text.empty() && text.back() == '\r')
                text.pop_back();
            std::vector<std::string> fields;
            std::istringstream cells(text + ",");
            for (std::string cell; std::getline(cells, cell, ',');)
                fields.push_back(cell.size() >= 2 && cell.front() == '"'
                                     ? cell.substr(1, cell.size() - 2)
                                     : cell);
            m_rows.push_back(std::move(fields));
        }
    }

    // The field as written, without its quotes; empty outside the sheet.
    std::string field(char column, int row) const {
        const auto r = static_cast<std::size_t>(row - 1);
        const auto c = static_cast<std::size_t>(column - 'A');
        return r < m_rows.size() && c < m_rows[r].size() ? m_rows[r][c] : std::string();
    }

    // Display row i's caption and duration (hh:mm:ss).
    std::string caption(int i) const {
        return field(record::kCaptionSheetColumn, record::kFirstSheetRow + i - 1);
    }
    std::string duration(int i) const {
        return field(record::kDurationSheetColumn, record::kFirstSheetRow + i - 1);
    }
    // The total the sheet writes below the rows, which the display sums itself.
    std::string total() const {
        return field(record::kDurationSheetColumn, record::kFirstSheetRow + record::kRows);
    }
    // The summary figure as the display shows a number.
    std::string summary(char decimalPoint = '.') const {
        const std::string text = field(record::kDurationSheetColumn, record::kSummarySheetRow);
        return Value(std::stod(text)).toText(decimalPoint);
    }
    // The first display row with time (1..kRows), 0 when none has.
    int firstRowWithTime() const {
        for (int i = 1; i <= record::kRows; ++i)
            if (duration(i) != "00:00:00")
                return i;
        return 0;
    }

private:
    std::vector<std::vector<std::string>> m_rows;
};

} // namespace rotavist::testing

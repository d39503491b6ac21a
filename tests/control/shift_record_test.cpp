#include "rotavist/core/control/shift_record.h"

#include "rotavist/core/control/child_inventory.h"
#include "rotavist/core/outside/footer_members.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>

namespace rotavist {
namespace {

TEST(ShiftRecord, LinkRangesFollowTheShape) {
    // Rows 13 to 22 are ten rows, which matches a last index of 9 when counting from 0.
    EXPECT_STREQ(record::kProductionRanges, "!D13-E22");
    EXPECT_STREQ(record::kShiftRanges, "!B7,B8-C8");
    EXPECT_EQ(record::kLastRow, 9);
    EXPECT_EQ(record::kSummaryRow, record::kLastRow);
    // rowTop() counts display rows from 1, unlike the record indexes above.
    EXPECT_EQ(record::rowTop(1), record::kFirstRowTop);
    EXPECT_EQ(record::rowTop(2) - record::rowTop(1), record::kRowPitch);
}

// The upper-case assignments of one of the sample scripts in tools/, by name.
std::map<std::string, std::string> scriptConstants(const std::string& script) {
    std::ifstream file(std::string(ROTAVIST_SAMPLE_DIR) + "/../tools/" + script);
    EXPECT_TRUE(file) << "tools/" << script << " not found";
    std::stringstream text;
    text << file.rdbuf();
    const std::string source = text.str();
    std::map<std::string, std::string> assigned;
    const std::regex assignment(R"(^([A-Z_]+) = (.+)$)", std::regex::multiline);
    for (auto it = std::sregex_iterator(source.begin(), source.end(), assignment);
         it != std::sregex_iterator(); ++it)
        assigned[(*it)[1]] = (*it)[2];
    return assigned;
}

// The sample-data script writes sheets of the same shape; its constants must agree.
TEST(ShiftRecord, SampleDataScriptHasTheSameShape) {
    auto assigned = scriptConstants("make_sample_data.py");
    EXPECT_EQ(assigned["DISPLAY_ROWS"], std::to_string(record::kRows));
    EXPECT_EQ(assigned["FIRST_SHEET_ROW"], std::to_string(record::kFirstSheetRow));
    // The total follows the last display row and the summary the total, as here.
    EXPECT_EQ(assigned["TOTAL_SHEET_ROW"], "FIRST_SHEET_ROW + DISPLAY_ROWS");
    EXPECT_EQ(assigned["SUMMARY_SHEET_ROW"], "TOTAL_SHEET_ROW + 1");
    static_assert(record::kSummarySheetRow == record::kFirstSheetRow + record::kRows + 1);
}

// The picture script draws a place for each row, shift key and footer key of the control.
TEST(ShiftRecord, SamplePictureScriptHasTheControlsCounts) {
    auto assigned = scriptConstants("make_sample_pictures.py");
    EXPECT_EQ(assigned["DISPLAY_ROWS"], std::to_string(record::kRows));
    EXPECT_EQ(assigned["SHIFT_KEYS"], std::to_string(child::kShiftKeys));
    EXPECT_EQ(assigned["FOOTER_KEYS"], std::to_string(members::footer::kKeyCount));
}

} // namespace
} // namespace rotavist

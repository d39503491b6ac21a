// A sheet written in place by a logger that truncates and rewrites it: read only once it has
// stayed the same for the settle time, so the display never shows it half written; a sheet
// replaced by a rename is read at once.
#include "rotavist/platform/acquisition/sheet_data_acquisition.h"
#include "rotavist/platform/events/headless_event_loop.h"

#include "support/counting_sink.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace rotavist::platform {
namespace {

using namespace std::chrono_literals;

// Rows 1 to 22 with the summary figure in E22, the last line: a sheet cut anywhere before it
// has no summary.
std::string sheetText(int summary) {
    std::string text;
    for (int row = 1; row <= 21; ++row)
        text += row >= 13 && row <= 20 ? ",,,row " + std::to_string(row) + ",01:00:00\r\n" : "\r\n";
    return text + ",,,Average," + std::to_string(summary) + "\r\n";
}

class SheetSettle : public ::testing::Test {
protected:
    SheetSettle() {
        std::filesystem::create_directories(locations.dataDir);
        testing::writeFile(sheet, sheetText(1));
        // Each event reads the summary as the control would; a cut sheet gives none (0).
        sink.onEvent = [this] {
            Value data;
            object.ReadRange(0, data, -1, 1, 0);
            seen.push_back(data.at(1, 9).isEmpty() ? 0 : data.at(1, 9).toInt16());
        };
        object.Open("VRX1_3d!D13-E22", 0, 5000);
        loop.runUntilIdle();
    }
    // Truncates the sheet and writes text into it, as a logger writing in place does.
    void writeInPlace(const std::string& text, std::ios::openmode mode = std::ios::trunc) {
        std::ofstream out(sheet, std::ios::binary | std::ios::out | mode);
        out << text;
    }

    testing::TemporaryDirectory directory;
    SheetLocations locations{directory.path() / "data", directory.path() / "archive"};
    std::filesystem::path sheet = locations.dataDir / "VRX1_3d.csv";
    HeadlessEventLoop loop;
    testing::CountingSink sink;
    SheetDataAcquisition object{loop, locations, rotavist::testing::shared(sink)};
    std::vector<int> seen;
};

TEST_F(SheetSettle, ASheetWrittenInTwoHalvesIsShownOnlyWhole) {
    const std::string text = sheetText(2);
    writeInPlace(text.substr(0, text.size() / 2));
    loop.runFor(100ms);
    writeInPlace(text.substr(text.size() / 2), std::ios::app);
    loop.runFor(500ms);
    EXPECT_EQ(seen, (std::vector<int>{1, 2})) << "one event for the whole sheet, none for the half";
}

TEST_F(SheetSettle, ASheetReplacedByARenameIsReadAtOnce) {
    testing::replaceFile(sheet, sheetText(3));
    loop.runUntilIdle(); // runs no timers
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
}

TEST_F(SheetSettle, ASheetLeftHalfWrittenIsShownAsItIsAfterTheSettleTime) {
    const std::string text = sheetText(4);
    writeInPlace(text.substr(0, text.size() / 2));
    loop.runUntilIdle();
    EXPECT_EQ(seen, (std::vector<int>{1})) << "not at once";
    loop.runFor(500ms);
    EXPECT_EQ(seen, (std::vector<int>{1, 0}));
    writeInPlace(text.substr(text.size() / 2), std::ios::app);
    loop.runFor(500ms);
    EXPECT_EQ(seen, (std::vector<int>{1, 0, 4}));
}

TEST_F(SheetSettle, ClosingDropsAWaitingRead) {
    writeInPlace(sheetText(5));
    loop.runUntilIdle();
    object.Close();
    loop.runFor(300ms);
    EXPECT_EQ(seen, (std::vector<int>{1}));
}

} // namespace
} // namespace rotavist::platform

/*
 * Checks which files of an archive folder listArchivedShifts offers, in which order, and what it
 * says in its status text. Each test fills a fresh temporary folder with files whose names alone
 * matter. An entry carries a selection, DDMMYYSS, and a text for reading with the date in the
 * chosen format. The folder to read and the folder name to show are separate arguments, so a test
 * can read a temporary path and expect a Windows one in the message.
 */
#include "rotavist/platform/components/archive_listing.h"

#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace rotavist::platform {
namespace {

namespace fs = std::filesystem;

class ArchiveListingTest : public ::testing::Test {
protected:
    // The stream is a temporary, so the file is closed before the next statement lists the folder.
    void touch(const std::string& name) { std::ofstream(folder / name) << "x\n"; }

    // Keeps the order of the entries, so comparing the result checks the sorting too.
    std::vector<std::string> selections(const ArchiveListing& listing) {
        std::vector<std::string> out;
        for (const auto& entry : listing.entries)
            out.push_back(entry.selection);
        return out;
    }

    // Must stay before folder, which is initialised from it.
    rotavist::testing::TemporaryDirectory scratch{"rotavist_archive_"};
    const fs::path folder = scratch.path();
};

TEST_F(ArchiveListingTest, NewestFirstWithStrayFilesSkipped) {
    touch("dM1_201226_02.csv");
    touch("DM1_201227_01.CSV"); // the archive came from Windows
    touch("dm1_201226_03.csv");
    touch("dM1_210101_01.csv");
    touch("dM2_201228_01.csv"); // another machine: not ours, not counted
    touch("notes.txt");
    // Ours by name, but not an archived shift:
    touch("dM1_201340_01.csv");
    touch("dM1_2012xx_01.csv");
    touch("dM1_201226_02.txt");
    touch("dM1_200230_01.csv");
    // A folder is not taken for a sheet even when its name fits. It is the fifth name not
    // understood, after month 13, the letters xx, the .txt ending and 30 February.
    fs::create_directory(folder / "dM1_201225_01.csv");

    const ArchiveListing listing = listArchivedShifts(folder, "d:\\Archiv\\VRX", "M1", 1);

    // The order follows the date, not the selection text, by which 27122001 would come before
    // 01012101. Within one day the later shift comes first, 03 before 02.
    EXPECT_EQ(selections(listing),
              (std::vector<std::string>{"01012101", "27122001", "26122003", "26122002"}));
    ASSERT_EQ(listing.entries.size(), 4u);
    EXPECT_EQ(listing.entries[0].text, "01.01.2021 shift 01");
    EXPECT_EQ(listing.entries[3].text, "26.12.2020 shift 02");
    EXPECT_EQ(listing.status, "4 archived shifts; 5 files of machine 'M1' not understood");
}

// The selection text DDMMYYSS is what the control turns back into d<machine>_<YYMMDD>_<SS>.
TEST_F(ArchiveListingTest, SelectionTextRebuildsTheSheetName) {
    // 29 February is accepted because 2024 is a leap year, and the machine given as "m3" finds the
    // file written with M3.
    touch("dM3_240229_07.csv");
    const ArchiveListing listing = listArchivedShifts(folder, "x", "m3", 1);
    ASSERT_EQ(listing.entries.size(), 1u);
    const std::string s = listing.entries[0].selection;
    EXPECT_EQ(s, "29022407");
    // From 29022407 the pieces are 24, 02, 29 and 07: year, month and day are turned round and the
    // shift stays last.
    EXPECT_EQ("dM3_" + s.substr(4, 2) + s.substr(2, 2) + s.substr(0, 2) + "_" + s.substr(6, 2),
              "dM3_240229_07");
    EXPECT_EQ(listing.status, "1 archived shift");
}

TEST_F(ArchiveListingTest, DateFormats) {
    struct Row {
        int format;
        const char* text;
    };
    // Day 5 and month 3 differ, so the texts show which comes first. Formats 0 and 3 both give the
    // month first.
    const Row rows[] = {{1, "05.03.2021"}, {2, "2021/03/05"}, {0, "03-05-2021"}, {3, "03-05-2021"}};
    touch("dM1_210305_02.csv");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.format);
        EXPECT_EQ(formatShiftDate(2021, 3, 5, row.format), row.text);
        const ArchiveListing listing = listArchivedShifts(folder, "x", "M1", row.format);
        ASSERT_EQ(listing.entries.size(), 1u);
        EXPECT_EQ(listing.entries[0].text, std::string(row.text) + " shift 02");
    }
}

TEST_F(ArchiveListingTest, MissingFolderListsNothingAndSaysSo) {
    const ArchiveListing listing = listArchivedShifts(folder / "gone", "d:\\Archiv\\VRX", "M1", 1);
    EXPECT_TRUE(listing.entries.empty());
    // The message shows the name passed for display, not the temporary folder that was tried,
    // followed by the system's reason.
    EXPECT_EQ(listing.status, "Archive folder 'd:\\Archiv\\VRX' cannot be read: No such file or "
                              "directory");
}

TEST_F(ArchiveListingTest, AFileInPlaceOfTheFolderListsNothing) {
    touch("plain");
    const ArchiveListing listing = listArchivedShifts(folder / "plain", "d:\\plain", "M1", 1);
    EXPECT_TRUE(listing.entries.empty());
    EXPECT_EQ(listing.status, "Archive folder 'd:\\plain' cannot be read: Not a directory");
}

TEST_F(ArchiveListingTest, SameShiftInTwoLetterCasesIsListedOnce) {
    touch("dM1_201226_02.csv");
    // Where file names ignore case this is the same file again; elsewhere there are two files, and
    // still one entry is expected.
    touch("DM1_201226_02.CSV");
    const ArchiveListing listing = listArchivedShifts(folder, "x", "M1", 1);
    EXPECT_EQ(selections(listing), std::vector<std::string>{"26122002"});
}

TEST_F(ArchiveListingTest, AtMostTheNewestThousandAreOffered) {
    // 1002 shifts: days of 2020 and 2021, shifts 01 and 02.
    int made = 0;
    // Every loop tests the count, so all four stop together at 1002. Days end at 28 because each
    // month has that many, which gives 12 * 28 * 2 = 672 names a year.
    for (int year = 20; year <= 21 && made < 1002; ++year)
        for (int month = 1; month <= 12 && made < 1002; ++month)
            for (int day = 1; day <= 28 && made < 1002; ++day)
                for (int shift = 1; shift <= 2 && made < 1002; ++shift, ++made) {
                    char name[32];
                    std::snprintf(name, sizeof name, "dM1_%02d%02d%02d_%02d.csv", year, month, day,
                                  shift);
                    touch(name);
                }
    const ArchiveListing listing = listArchivedShifts(folder, "x", "M1", 1);
    // Two shifts are over the limit and the oldest two are dropped, while the status still counts
    // all 1002.
    ASSERT_EQ(listing.entries.size(), kMaxArchivedShifts);
    EXPECT_EQ(listing.status, "1002 archived shifts, the newest 1000 listed");
    // 2020 gives 672, 2021 the other 330, up to 25 June; 1 January 2020 is left out.
    EXPECT_EQ(listing.entries.front().selection, "25062102");
    EXPECT_EQ(listing.entries.back().selection, "02012001");
}

} // namespace
} // namespace rotavist::platform

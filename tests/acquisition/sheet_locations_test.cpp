/*
 * Checks how the source part of a link text becomes a file path and a machine name, and how that
 * path is matched to a file on disk. The first three tests work on names alone; the last two
 * create files, because matching looks at what a directory holds.
 */
#include "rotavist/platform/acquisition/sheet_locations.h"

#include "rotavist/core/base/failure.h"

#include "acquisition_test_support.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace rotavist::platform {
namespace {

namespace fs = std::filesystem;
using rotavist::testing::expectAcquisitionFailure;
using rotavist::testing::TemporaryDirectory;
using rotavist::testing::writeFile;

// Made-up directories that need not exist, since sheetPath is checked here only for the path it
// composes.
const SheetLocations kLocations{"/line/data", "/line/archive"};

// A source part means the archive only with both "_F(" and a closing ")"; the name between them
// then gives the file. With just one of the two, the whole text is taken as a name in the data
// directory.
TEST(SheetLocations, SourcePartNamesTheSheetFile) {
    struct Row {
        const char* name;
        std::string source;
        fs::path path;
    };
    const std::vector<Row> rows = {
        {"current shift", "VRX1_3d", "/line/data/VRX1_3d.csv"},
        {"shift 0", "VRX2_0d", "/line/data/VRX2_0d.csv"},
        {"archived shift", "VRX1_F(dM1_261220_02)", "/line/archive/dM1_261220_02.csv"},
        {"archived shift of a short selection", "VRX1_F(dM1_EFCDAB_)",
         "/line/archive/dM1_EFCDAB_.csv"},
        {"archive opening without closing", "VRX1_F(dM1", "/line/data/VRX1_F(dM1.csv"},
        {"closing without archive opening", "VRX1_(dM1)", "/line/data/VRX1_(dM1).csv"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(sheetPath(kLocations, row.source), row.path);
    }
}

// Cutting at the last "_" suits VRX_A_3d but would turn VRX1_F(dM1_261220_02) into
// VRX1_F(dM1_261220, so the archived form has to be cut at "_F(". A text without "_" is returned
// whole.
TEST(SheetLocations, SourcePartNamesItsMachine) {
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"VRX1_3d", "VRX1"},
        {"VRX_A_3d", "VRX_A"}, // a Topic with "_" of its own
        {"VRX1_F(dM1_261220_02)", "VRX1"},
        {"VRX_A_F(dM1_261220_02)", "VRX_A"},
        {"_3d", ""},
        {"plain", "plain"},
    };
    for (const auto& [source, machine] : rows)
        EXPECT_EQ(sourcePartMachine(source), machine) << source;
}

TEST(SheetLocations, NameThatWouldLeaveItsDirectoryIsRefused) {
    struct Row {
        const char* name;
        std::string source;
        std::string description;
    };
    // The "~" in some raw strings is needed because their text contains a bracket followed by a
    // quote, which would end a plain one. A backslash is refused whatever separator the platform
    // uses.
    const std::vector<Row> rows = {
        {"empty archived name", "VRX1_F()",
         R"~(The archived shift "" of source part "VRX1_F()" is not a plain file name: it is empty)~"},
        {"separator in archived name", "VRX1_F(a\\b)",
         R"~(Source part "VRX1_F(a\b)" is not a plain file name: it contains a path separator)~"},
        {"parent in source", "..",
         R"(Source part ".." is not a plain file name: it contains "..")"},
        {"drive in source", "d:x",
         R"(Source part "d:x" is not a plain file name: it contains ":" (a drive or stream))"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        expectAcquisitionFailure([&] { sheetPath(kLocations, row.source); },
                                 err::kInvalidProcedureCall, row.description);
    }
}

TEST(SheetLocations, FileNameMatchesExactlyFirstThenWithoutRegardToCase) {
    TemporaryDirectory directory;
    writeFile(directory.path() / "VRX1_3d.csv", "");
    writeFile(directory.path() / "vrx1_4D.CSV", "");
    // Begins with the name asked for below but goes on after it; the whole name has to match, so
    // it must not be chosen.
    writeFile(directory.path() / "VRX1_4d.csv.tmp", "");
    EXPECT_EQ(matchFileName(directory.path() / "VRX1_3d.csv"), directory.path() / "VRX1_3d.csv");
    EXPECT_EQ(matchFileName(directory.path() / "VRX1_4d.csv"), directory.path() / "vrx1_4D.CSV");
    // With no match, or no such directory, the path comes back as given instead of a failure,
    // which lets a caller wait for the file to appear.
    EXPECT_EQ(matchFileName(directory.path() / "VRX1_5d.csv"), directory.path() / "VRX1_5d.csv");
    EXPECT_EQ(matchFileName(directory.path() / "missing" / "VRX1_3d.csv"),
              directory.path() / "missing" / "VRX1_3d.csv");
}

TEST(SheetLocations, ExactNameWinsOverOneDifferingInCase) {
    TemporaryDirectory directory;
    // Two separate files only where the file system tells case apart. The variant is written
    // first, so the exact name does not win by being the older entry.
    writeFile(directory.path() / "vrx1_3d.csv", "");
    writeFile(directory.path() / "VRX1_3d.csv", "");
    EXPECT_EQ(matchFileName(directory.path() / "VRX1_3d.csv"), directory.path() / "VRX1_3d.csv");
}

} // namespace
} // namespace rotavist::platform

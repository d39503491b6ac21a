/*
 * Checks the reader that hands out a text file line by line, without the line ends. Sample files
 * cover the kinds of line end and unusual bytes, and further tests cover files that cannot be
 * opened and a line beyond the length limit. Failures arrive as Failure objects whose number and
 * description are compared.
 */
#include "rotavist/platform/profile/file_text_file.h"

#include "rotavist/core/base/failure.h"

#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace rotavist::platform {
namespace {

const std::filesystem::path kText =
    std::filesystem::path(ROTAVIST_TEST_DATA_DIR) / "profile" / "text";

// Collects lines until readLine returns false, then calls it once more, since the end must be
// reported again on a repeated call.
std::vector<std::string> readAll(TextFile& file) {
    std::vector<std::string> lines;
    std::string line = "untouched";
    while (file.readLine(line))
        lines.push_back(line);
    EXPECT_FALSE(file.readLine(line)) << "a line after the end";
    return lines;
}

TEST(FileTextFile, ReadsLinesEndingInCrCrLfOrLf) {
    struct Row {
        const char* file;
        std::vector<std::string> lines;
    };
    // CR LF is one line end but LF CR is two, hence the empty line between "a" and "b". A missing
    // final end loses nothing, and a lone line end is one empty line. The explicit 8 keeps the
    // bytes after the NUL; blanks at both ends and 0x1A stay in the text.
    const std::vector<Row> rows = {
        {"crlf.ini", {"one", "two"}},
        {"cr.ini", {"one", "two"}},
        {"lf.ini", {"one", "two"}},
        {"no_final_end.ini", {"one", "two"}},
        {"blank_lines.ini", {"a", "", "", "b"}},
        {"lf_cr.ini", {"a", "", "b"}},
        {"empty.ini", {}},
        {"one_line_end.ini", {""}},
        {"bytes.ini", {std::string("  \xE9\0x\t  ", 8), "\x1A"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const auto file = openTextFile((kText / row.file).string());
        EXPECT_EQ(readAll(*file), row.lines);
    }
}

TEST(FileTextFile, MissingOrUnreadableFileIsNotFound) {
    // A folder, an empty path and a path with a trailing NUL all count as not found. The last
    // would open crlf.ini if it were cut at the NUL.
    for (const std::string& path : {(kText / "missing.ini").string(), kText.string(), std::string(),
                                    (kText / "crlf.ini").string() + '\0'}) {
        SCOPED_TRACE(path);
        try {
            openTextFile(path);
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), err::kFileNotFound);
            EXPECT_EQ(failure.description(), "File not found");
            EXPECT_EQ(failure.source(), "");
        }
    }
}

TEST(FileTextFile, OverlongLineFailsAndNamesIt) {
    const rotavist::testing::TemporaryDirectory folder{"rotavist_text_"};
    const auto path = folder.path() / "overlong.ini";
    {
        // The block closes the stream, so that all bytes are on disk before the file is read.
        std::ofstream out(path, std::ios::binary);
        // One byte over the limit: 1048577 bytes against 1048576.
        out << "short\r\n" << std::string(FileTextFile::kMaxLineLength + 1, 'x');
    }
    FileTextFile file(path);
    std::string line;
    ASSERT_TRUE(file.readLine(line));
    EXPECT_EQ(line, "short");
    try {
        file.readLine(line);
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), 7);
        EXPECT_EQ(failure.description(),
                  "Out of memory: line 2 of '" + path.string() + "' is longer than 1048576 bytes");
    }
    // A failed read leaves the caller's string as it was.
    EXPECT_EQ(line, "short");
}

} // namespace
} // namespace rotavist::platform

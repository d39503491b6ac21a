/*
 * Checks how the text of a CSV sheet turns into cell values and which texts and files are refused.
 * Most tests hand a literal to Sheet::parse through parsed() and look at single cells, addressed
 * as column, row from 1, or at a range, whose array counts from 0. The others put a file, pipe or
 * link on disk, or take one from the test data folder, and go through Sheet::load, which can stop
 * after a given row and names the path when it refuses. Refusals are compared by error number and
 * message text. Each test builds its own sheets, so the tests need no order.
 */
#include "rotavist/platform/acquisition/sheet.h"

#include "rotavist/core/base/failure.h"

#include "acquisition_test_support.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace rotavist::platform {
namespace {

namespace fs = std::filesystem;
using rotavist::testing::expectAcquisitionFailure;
using rotavist::testing::TemporaryDirectory;
using rotavist::testing::writeFile;

const fs::path kData = fs::path(ROTAVIST_TEST_DATA_DIR) / "acquisition";

// The second argument stands where a path would stand in a message, so refusals of parsed text
// below read 'Sheet "test" cannot be read'.
Sheet parsed(const std::string& text) {
    return Sheet::parse(text, "test");
}

TEST(Sheet, QuotedFieldsAreAlwaysText) {
    // The first and the last field hold the same digits: quoted they give the text "12", bare they
    // give the number 12.0. The quotes decide the type, not the content.
    const Sheet sheet = parsed(R"("12","a,b","say ""hi""","",12)");
    EXPECT_EQ(sheet.cell(1, 1), Value("12"));
    EXPECT_EQ(sheet.cell(2, 1), Value("a,b"));
    EXPECT_EQ(sheet.cell(3, 1), Value(R"(say "hi")"));
    EXPECT_EQ(sheet.cell(4, 1), Value("")) << "a quoted empty field is the empty text";
    EXPECT_EQ(sheet.cell(5, 1), Value(12.0));
}

TEST(Sheet, DoubledQuotesAreOneQuoteWhereverTheyStand) {
    // Each row pairs a raw field with its text. In the field "a"",""b" the outer quotes enclose
    // it, each inner pair gives one quote and the comma between them belongs to the text, which
    // leaves a","b.
    const struct {
        const char* field;
        const char* text;
    } rows[] = {
        {R"("""")", R"(")"},          {R"("""a")", R"("a)"},        {R"("a""")", R"(a")"},
        {R"("a""b")", R"(a"b)"},      {R"("a""b""c")", R"(a"b"c)"}, {R"("""""",x)", R"("")"},
        {R"("a"",""b")", R"(a","b)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field);
        // Another field follows, so the closing quote has to be found before a comma and not
        // merely at the end of the text.
        const Sheet sheet = parsed(std::string(row.field) + ",after");
        EXPECT_EQ(sheet.cell(1, 1), Value(row.text));
        // The range finds the same field by its own call and must undo the doubled quotes too; its
        // index starts at 0.
        EXPECT_EQ(sheet.range(CellRange{1, 1, 1, 1}).at(0, 0), Value(row.text));
    }
    EXPECT_EQ(parsed(R"("a""b",after)").cell(2, 1), Value("after"));
}

TEST(Sheet, FieldsAreAddressedFromA1) {
    // The first line has four fields, the last one empty because of the trailing comma. The second
    // line is empty, the third has its text in column 2, and the final line feed starts no fourth
    // row.
    const Sheet sheet = parsed("a,,c,\n\n,b2\n");
    EXPECT_EQ(sheet.rowCount(), 3);
    EXPECT_EQ(sheet.cell(1, 1), Value("a"));
    EXPECT_TRUE(sheet.cell(2, 1).isEmpty());
    EXPECT_EQ(sheet.cell(3, 1), Value("c"));
    EXPECT_TRUE(sheet.cell(4, 1).isEmpty());
    EXPECT_TRUE(sheet.cell(1, 2).isEmpty()) << "an empty line is a row of empty cells";
    EXPECT_EQ(sheet.cell(2, 3), Value("b2"));
    // Addresses beside the sheet: column 0, row 0, a row after the third, a column after the
    // fourth and a far corner. They give empty cells and no exception.
    for (const auto& [column, row] : {std::pair{0, 1}, {1, 0}, {1, 4}, {5, 1}, {702, 65536}}) {
        // Only the label is raised to 1, as column 0 has no letter; the lookup below gets the 0
        // unchanged.
        SCOPED_TRACE(cellName(std::max(column, 1), std::max(row, 1)));
        EXPECT_TRUE(sheet.cell(column, row).isEmpty());
    }
}

TEST(Sheet, LinesEndWithLineFeedOrCarriageReturnLineFeed) {
    // Both line ends are mixed in one text. A carriage return left in the field would keep "1"
    // from being the number 1.0, and after "x" it must not count as text behind the closing quote.
    const Sheet sheet = parsed("1\r\n2\n3\r\n\"x\"\r\n");
    EXPECT_EQ(sheet.rowCount(), 4);
    EXPECT_EQ(sheet.cell(1, 1), Value(1.0));
    EXPECT_EQ(sheet.cell(1, 2), Value(2.0));
    EXPECT_EQ(sheet.cell(1, 3), Value(3.0));
    EXPECT_EQ(sheet.cell(1, 4), Value("x"));
    EXPECT_EQ(parsed("1\n2").rowCount(), 2) << "the last line needs no line end";
}

TEST(Sheet, ByteOrderMarkIsSkippedOnlyAtTheStart) {
    const Sheet sheet = Sheet::load(kData / "bom_crlf.csv");
    // The number shows that the mark is gone: left in place, its bytes would make the first field
    // a text.
    EXPECT_EQ(sheet.cell(1, 1), Value(12.0));
    EXPECT_EQ(sheet.cell(2, 1), Value("text"));
    EXPECT_EQ(sheet.cell(1, 2).kind(), Value::Kind::Date);
    EXPECT_EQ(sheet.cell(2, 2), Value::date(0.25));
    // The same three bytes in a later field are ordinary content and stay.
    EXPECT_EQ(parsed("1,\xEF\xBB\xBF").cell(2, 1), Value("\xEF\xBB\xBF"));
    EXPECT_EQ(Sheet::load(kData / "only_bom.csv").rowCount(), 0);
}

TEST(Sheet, EmptyFileHasNoRows) {
    const Sheet sheet = Sheet::load(kData / "empty.csv");
    EXPECT_EQ(sheet.rowCount(), 0);
    EXPECT_TRUE(sheet.cell(1, 1).isEmpty());
}

TEST(Sheet, OddBytesAreKeptAsText) {
    const Sheet sheet = Sheet::load(kData / "odd_bytes.csv");
    // The length is given because a string built from the bare literal would end at the zero byte
    // and hold just "a".
    EXPECT_EQ(sheet.cell(1, 1), Value(std::string("a\0b", 3)));
    // These two bytes can't occur in UTF-8, yet they come through unchanged; reading a sheet
    // doesn't check its encoding.
    EXPECT_EQ(sheet.cell(2, 1), Value("\xFF\xFE"));
    EXPECT_EQ(sheet.cell(3, 1), Value("\xC3\x9C"));
    EXPECT_EQ(sheet.cell(1, 2), Value(std::string(1, '\0')));
}

TEST(Sheet, RangeIsAnArrayIndexedColumnRowFromZero) {
    const Sheet sheet = parsed("a1,b1,c1\na2,b2,c2\na3,,c3\n");
    // A CellRange is first column, first row, last column, last row, both ends included: B1 to C3
    // here, so 2 columns and 3 rows. at(0, 2) is then B3, the empty field.
    const Value range = sheet.range(CellRange{2, 1, 3, 3});
    ASSERT_TRUE(range.isArray());
    EXPECT_EQ(range.columns(), 2);
    EXPECT_EQ(range.rows(), 3);
    EXPECT_EQ(range.at(0, 0), Value("b1"));
    EXPECT_EQ(range.at(1, 0), Value("c1"));
    EXPECT_EQ(range.at(0, 1), Value("b2"));
    EXPECT_TRUE(range.at(0, 2).isEmpty());
    EXPECT_EQ(range.at(1, 2), Value("c3"));
    // The size follows the range asked for and not the sheet: D13 to E22 gives 2 by 10 empty cells
    // although the sheet has three short rows.
    const Value outside = sheet.range(CellRange{4, 13, 5, 22});
    EXPECT_EQ(outside.columns(), 2);
    EXPECT_EQ(outside.rows(), 10);
    EXPECT_TRUE(outside.at(1, 9).isEmpty());
}

// A range's cells come from the same fields as single cells, also where a quoted field holds
// commas, a line is shorter than the range or the range reaches past ZZ or the last line.
TEST(Sheet, RangeHoldsTheCellsOneByOne) {
    // Each field holds its own column number, so a cell shifted by one shows at once.
    std::string wide;
    for (int column = 1; column <= 704; ++column) {
        wide += std::to_string(column) + ",";
    }
    const Sheet sheet = parsed("\"a,b\",\"c\"\"d\",e\n\n ,\"\",x,\n" + wide + "\n1");
    // In turn: five rows of which several are shorter than the range, a start behind the quoted
    // comma, a stretch across column 702 (ZZ), and a single cell.
    const CellRange ranges[] = {{1, 1, 4, 5}, {2, 1, 3, 3}, {700, 3, 704, 4}, {3, 3, 3, 3}};
    for (const CellRange& range : ranges) {
        // The last column is capped for the label alone; the range itself keeps its 704.
        SCOPED_TRACE(cellName(range.firstColumn, range.firstRow) + "-" +
                     cellName(std::min(range.lastColumn, 702), range.lastRow));
        const Value cells = sheet.range(range);
        // The sizes are asserted before the loop, which would otherwise index outside an array of
        // the wrong size.
        ASSERT_EQ(cells.columns(), range.columns());
        ASSERT_EQ(cells.rows(), range.rows());
        for (int column = 0; column < range.columns(); ++column)
            for (int row = 0; row < range.rows(); ++row)
                EXPECT_EQ(cells.at(column, row),
                          sheet.cell(range.firstColumn + column, range.firstRow + row))
                    << column << ", " << row;
    }
    // The loop above would also pass if both ways gave the same wrong cell, so some cells are
    // compared with fixed values.
    EXPECT_EQ(sheet.cell(1, 1), Value("a,b"));
    EXPECT_EQ(sheet.cell(2, 1), Value("c\"d"));
    EXPECT_EQ(sheet.cell(3, 1), Value("e"));
    EXPECT_EQ(sheet.cell(2, 3), Value(""));
    EXPECT_EQ(sheet.cell(702, 4), Value(702.0));
    // The range starts at column 701, so index 1 is column 702, the last one kept, and index 2 is
    // column 703, which is empty although the line holds a number there.
    EXPECT_EQ(sheet.range(CellRange{701, 4, 703, 4}).at(1, 0), Value(702.0));
    EXPECT_TRUE(sheet.range(CellRange{701, 4, 703, 4}).at(2, 0).isEmpty());
}

TEST(Sheet, ColumnsPastZZAreCheckedButNotKept) {
    std::string line;
    for (int column = 1; column <= 800; ++column) {
        line += std::to_string(column) + ",";
    }
    const Sheet sheet = parsed(line);
    EXPECT_EQ(sheet.cell(702, 1), Value(702.0));
    EXPECT_TRUE(sheet.cell(703, 1).isEmpty());
    // The line ends with a comma after 800 fields, so the added quote opens field 801. The fault
    // is found although the column isn't kept, and is given by number, where the faults in the
    // next test have a column letter.
    expectAcquisitionFailure(
        [&] { parsed(line + "\"open"); }, err::kInvalidProcedureCall,
        R"(Sheet "test" cannot be read: line 1, field 801: the quote is not closed)");
}

TEST(Sheet, MalformedFilesCannotBeRead) {
    struct Row {
        const char* file;
        std::string why;
    };
    // The reason is the end of the message. A fault in a field is placed by line and column
    // letter, a line that is too long by its line alone.
    const std::vector<Row> rows = {
        {"unclosed_quote.csv", "line 3, column B: the quote is not closed"},
        {"quote_closed_by_doubled_quote.csv", "line 1, column B: the quote is not closed"},
        {"lone_quote.csv", "line 2, column A: the quote is not closed"},
        {"text_after_quote.csv", "line 1, column A: text after the closing quote"},
        {"long_line.csv", "line 2 is longer than 64 KiB"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const fs::path path = kData / row.file;
        // No row limit is given, so the load has to reach the faulty line, the third one in the
        // first case.
        expectAcquisitionFailure([&] { Sheet::load(path); }, err::kInvalidProcedureCall,
                                 "Sheet \"" + path.string() + "\" cannot be read: " + row.why);
    }
}

TEST(Sheet, LimitsOfLinesAndSize) {
    EXPECT_NO_THROW(parsed(std::string(Sheet::kLongestLine, 'x') + "\r\n"))
        << "the line end does not count";
    // The short line in front makes the long one the second, which the message must count
    // correctly.
    expectAcquisitionFailure([] { parsed("1\n" + std::string(Sheet::kLongestLine + 1, 'x')); },
                             err::kInvalidProcedureCall,
                             R"(Sheet "test" cannot be read: line 2 is longer than 64 KiB)");
    // The last line feed starts no further row, so 65536 of them are just allowed; the "1" added
    // below begins row 65537.
    EXPECT_EQ(parsed(std::string(65536, '\n')).rowCount(), 65536);
    expectAcquisitionFailure([] { parsed(std::string(65536, '\n') + "1"); },
                             err::kInvalidProcedureCall,
                             R"(Sheet "test" cannot be read: it has more than 65536 lines)");
    // This text breaks the limit of lines as well. The expected message shows that the size is
    // judged first.
    expectAcquisitionFailure([] { parsed(std::string(Sheet::kLargestFile + 1, '\n')); },
                             err::kInvalidProcedureCall,
                             R"(Sheet "test" cannot be read: it is larger than 8 MiB)");
}

TEST(Sheet, LoadStopsAfterTheLastRowAskedFor) {
    TemporaryDirectory directory;
    const fs::path path = directory.path() / "sheet.csv";
    std::string text = "1\n2\n3,\"x\"\n";
    // Every line from the fourth on is malformed, and there are more than 65536 in total, so a
    // load that read on would fail either way. At about 700 KB the file stays below the size
    // limit.
    for (int line = 4; line <= 70000; ++line) {
        text += "\"unclosed\n";
    }
    writeFile(path, text);
    const Sheet sheet = Sheet::load(path, 3);
    EXPECT_EQ(sheet.rowCount(), 3);
    EXPECT_EQ(sheet.cell(2, 3), Value("x"));
    // Row 4 reads as empty, just like a row after the end of a file; whole() tells a sheet cut at
    // the limit from one that ended.
    EXPECT_FALSE(sheet.whole());
    EXPECT_TRUE(Sheet::load(path, 3).cell(1, 4).isEmpty());
    // One row more reaches the first malformed line.
    expectAcquisitionFailure([&] { Sheet::load(path, 4); }, err::kInvalidProcedureCall,
                             "Sheet \"" + path.string() +
                                 "\" cannot be read: line 4, column A: the quote is not closed");
    writeFile(path, "1\n2\n");
    // Two rows end before the limit of three, so nothing was left unread.
    EXPECT_TRUE(Sheet::load(path, 3).whole());
}

TEST(Sheet, NamedPipeInTheSheetsPlaceIsNoFile) {
    TemporaryDirectory directory;
    const fs::path pipe = directory.path() / "VRX1_1d.csv";
    // Nobody writes to the pipe, so a plain blocking open for reading would wait forever and hang
    // the test.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    expectAcquisitionFailure([&] { Sheet::load(pipe, 22); }, 75,
                             "Sheet \"" + pipe.string() + "\" cannot be read: it is not a file");
}

// A link in a sheet's place is followed only to a file of the sheet's own folder (its links
// resolved): a line cannot be made to read files outside its data or archive folder.
TEST(Sheet, ALinkIsFollowedOnlyWithinItsFolder) {
    TemporaryDirectory directory;
    const fs::path data = directory.path() / "data";
    fs::create_directories(data / "older");
    const std::string sheet = "Production data\nMachine,VRX1\n";
    writeFile(data / "current.csv", sheet);
    writeFile(data / "older" / "current.csv", sheet);
    writeFile(directory.path() / "outside.csv", sheet);
    // The folder itself may be a link, as a logger's folder on another disk is.
    fs::create_directory_symlink(data, directory.path() / "linked");

    // A relative target counts from the folder that holds the link: "../outside.csv" leads from
    // data to the file above it. In the last row the first step stays inside and only the second,
    // hop.csv, leaves.
    const struct {
        const char* name;
        fs::path target; // of the link VRX1_1d.csv
        fs::path folder;
        bool read;
    } rows[] = {
        {"to a file beside it", "current.csv", data, true},
        {"to a file of a folder below", "older/current.csv", data, true},
        {"in a folder that is a link", "current.csv", directory.path() / "linked", true},
        {"out of its folder", "../outside.csv", data, false},
        {"by an absolute path out of its folder", directory.path() / "outside.csv", data, false},
        {"through a link beside it out of its folder", "hop.csv", data, false},
    };
    fs::create_symlink(directory.path() / "outside.csv", data / "hop.csv");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The link is always made in data but read through row.folder, so the third row reaches it
        // by way of "linked".
        const fs::path link = row.folder / "VRX1_1d.csv";
        // This removes the link and not its target, and does nothing in the first round, when
        // there is no link yet.
        fs::remove(data / "VRX1_1d.csv");
        fs::create_symlink(row.target, data / "VRX1_1d.csv");
        if (row.read)
            EXPECT_EQ(Sheet::load(link, 22).cell(2, 2).toText(), "VRX1");
        else
            expectAcquisitionFailure([&] { Sheet::load(link, 22); }, 75,
                                     "Sheet \"" + link.string() +
                                         "\" cannot be read: it is a link that leads out of "
                                         "its folder");
    }
    // A link to a missing file is reported like a missing sheet, not as a link that leads out.
    fs::remove(data / "VRX1_1d.csv");
    fs::create_symlink("gone.csv", data / "VRX1_1d.csv");
    expectAcquisitionFailure([&] { Sheet::load(data / "VRX1_1d.csv"); }, err::kFileNotFound,
                             "Sheet \"" + (data / "VRX1_1d.csv").string() + "\" not found");
}

TEST(Sheet, FileThatCannotBeLoaded) {
    TemporaryDirectory directory;
    const fs::path large = directory.path() / "large.csv";
    std::string text;
    // The loop ends at the first size above the limit, so the file is at most one row of 21 bytes
    // too large.
    while (text.size() <= Sheet::kLargestFile) {
        text += "1,2,3,4,5,6,7,8,9,10\n";
    }
    writeFile(large, text);
    // Asking for 22 rows doesn't help: the size of the whole file counts, even though the first
    // rows could be read.
    expectAcquisitionFailure([&] { Sheet::load(large, 22); }, err::kInvalidProcedureCall,
                             "Sheet \"" + large.string() +
                                 "\" cannot be read: it is larger than 8 MiB");
    const fs::path missing = directory.path() / "VRX1_3d.csv";
    expectAcquisitionFailure([&] { Sheet::load(missing); }, err::kFileNotFound,
                             "Sheet \"" + missing.string() + "\" not found");
    expectAcquisitionFailure([&] { Sheet::load(directory.path()); }, 75,
                             "Sheet \"" + directory.path().string() +
                                 "\" cannot be read: it is not a file");
}

} // namespace
} // namespace rotavist::platform

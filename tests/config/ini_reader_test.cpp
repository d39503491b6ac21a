/*
 * Exercises the reader that loads a whole INI file into the component's state with OpenIni and
 * answers lookups from the lines kept there. The tests put text into the fake platform under a
 * path, open it, and compare return values, shown messages and error reports. The order of calls
 * matters: an open must come before the lookups, and CloseIni must come before the next open,
 * which is otherwise refused. Taking the messages also empties their list, so a later check sees
 * just what was shown since.
 */
#include "rotavist/core/config/ini_reader.h"

#include "fakes/core_fixture.h"
#include "fakes/failure_plan.h"
#include "fakes/fake_platform_services.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace rotavist {
namespace {

using testing::CoreTest;
using testing::FailurePlan;
using testing::FakePlatformServices;

class IniReader : public CoreTest {
protected:
    // The name as a caller passes it, before resolving: "layout.ini" becomes
    // "Rotavist\layout.ini". The resolver's call log holds this form, while the reader's state and
    // its messages hold the resolved path.
    static std::string nameOf(const std::string& file) { return "Rotavist\\" + file; }
    std::string pathOf(const std::string& file) { return platform.resolver().pathOf(nameOf(file)); }

    // Makes a file of tests/data/config readable under its resolved name.
    void provide(const std::string& file) {
        // Binary mode hands over the bytes unchanged, so line ends and code page characters reach
        // the reader just as the data file has them.
        std::ifstream in(std::string(ROTAVIST_TEST_DATA_DIR) + "/config/" + file, std::ios::binary);
        // A failed ASSERT leaves this helper but not the calling test, which then runs on without
        // the file; the open that follows it in the test fails as well.
        ASSERT_TRUE(in) << file;
        std::ostringstream content;
        content << in.rdbuf();
        platform.setTextFile(pathOf(file), content.str());
    }

    // Goes through the resolver each time. Messages are on by default, so a test that leaves one
    // behind must take it before it compares the next.
    bool open(const std::string& file, bool showMessage = true) {
        return OpenIni(component, nameOf(file), FilePath::Resolve,
                       showMessage ? IfMissing::ShowMessage : IfMissing::Silent);
    }

    // Names the file by its resolved path, not by the name passed to OpenIni.
    std::string notFound(const std::string& section, const std::string& entry,
                         const std::string& file) {
        return "Section [" + section + "] or Entry '" + entry + "' in file '" + pathOf(file) +
               "' not found";
    }

    // Every lookup finds nothing and, asked to, tells so.
    void expectNothingFound(const std::string& file) {
        // cr_only.ini does hold Machine1/F1, so finding nothing there shows that its lines were
        // not loaded. The exact comparison of messages also fails if the open before showed one of
        // its own.
        EXPECT_EQ(FindeIniEintrag(component, "Machine1", "F1", IfMissing::ShowMessage), "");
        EXPECT_EQ(platform.takeMessages(),
                  std::vector<std::string>{notFound("Machine1", "F1", file)});
    }

    static std::string numberedLines(int count) {
        std::string content;
        content += "[Big]\r\n";
        for (int n = 2; n <= count; ++n)
            content += "Line" + std::to_string(n) + "=" + std::to_string(n) + "\r\n";
        return content;
    }
};

TEST_F(IniReader, LookupsFollowTheLayoutFileSyntax) {
    provide("layout.ini");
    ASSERT_TRUE(open("layout.ini"));

    // A found empty value and a missing entry both return the empty text. The null value in a row
    // keeps the two apart, since just the missing one shows a message.
    struct Row {
        const char* name;
        const char* section;
        const char* entry;
        const char* value; // nullptr: not found
    };
    // An entry line splits at its first equals sign, so F1 gives "a=b=c", and neither side is
    // trimmed. Names are compared whole: F1 must not stop at F10, and a name with a blank before
    // the equals sign is another name. Header lines must match exactly too, so a blank before or
    // after the brackets hides the section.
    const Row rows[] = {
        {"plain entry", "Footer", "F2", "Standard\\footer_2.gif"},
        {"names in another case, value keeps its case", "FOOTER", "f7", "MixedCase Value"},
        {"entry name in lower case in the file", "machine3", "F6", "True"},
        {"value with further equals signs", "Footer", "F1", "a=b=c"},
        {"value not trimmed", "Footer", "F3", "  padded value  "},
        {"trailing blank kept", "Machine3", "F3", "TRUE "},
        {"empty value counts as found", "Machine3", "F5", ""},
        {"first matching entry wins", "Footer", "F2", "Standard\\footer_2.gif"},
        {"name that only begins with the searched one", "Machine3", "F1", "False"},
        {"the longer name itself", "Machine3", "F10", "ten"},
        {"blank before equals is no entry", "Machine3", "F4", nullptr},
        {"entry of another section", "Machine3", "F7", nullptr},
        {"lines before the first section", "Machine3", "pre", nullptr},
        {"semicolon line is no comment", "Footer", ";Comment", "hidden"},
        {"the name after the semicolon", "Footer", "Comment", nullptr},
        {"section directly followed by a header", "Empty", "InTrailing", nullptr},
        {"header with a trailing blank", "Trailing", "InTrailing", nullptr},
        {"header with a leading blank", "Indented", "InIndented", nullptr},
        {"first matching section wins", "Footer", "F9", nullptr},
        {"last line without terminator", "Last", "End", "no terminator after me"},
        {"missing section", "Machine4", "F1", nullptr},
        {"blank section name", " Footer", "F2", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FindeIniEintrag(component, row.section, row.entry, IfMissing::ShowMessage),
                  row.value ? row.value : "");
        if (row.value)
            EXPECT_TRUE(platform.takeMessages().empty());
        else
            EXPECT_EQ(platform.takeMessages(),
                      std::vector<std::string>{notFound(row.section, row.entry, "layout.ini")});
        // The second lookup function must give the same text without a message. One shown by
        // mistake would turn up in the next row's comparison, or after the last row in the check
        // below the loop.
        EXPECT_EQ(InputIniString(component, row.section, row.entry, IfMissing::Silent),
                  row.value ? row.value : "");
    }
    EXPECT_TRUE(platform.messages().empty());
}

// The comparison ignores case but does not trim: "TRUE " with its blank is false, as are an empty
// value and any other word. A missing entry is false too, so the result alone cannot tell it from
// a stored "False".
TEST_F(IniReader, BooleanIsTrueExactlyForTheWordTrue) {
    provide("layout.ini");
    ASSERT_TRUE(open("layout.ini"));
    struct Row {
        const char* name;
        const char* entry;
        bool expected;
    };
    const Row rows[] = {
        {"lower case", "F2", true},   {"mixed case", "F6", true},
        {"upper case", "F11", true},  {"another word", "F10", false},
        {"false", "F1", false},       {"trailing blank", "F3", false},
        {"empty value", "F5", false}, {"missing entry", "F8", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(InputIniBoolean(component, "Machine3", row.entry, IfMissing::Silent),
                  row.expected);
    }
    EXPECT_TRUE(platform.messages().empty());
    // The same missing entry as in the table, now with the message that is the one sign of its
    // absence.
    EXPECT_FALSE(InputIniBoolean(component, "Machine3", "F8", IfMissing::ShowMessage));
    EXPECT_EQ(platform.takeMessages(),
              std::vector<std::string>{notFound("Machine3", "F8", "layout.ini")});
}

// Upper-casing works on single bytes of code page 1252: FC becomes DC, and E4 becomes C4, while DF
// has no capital there and stays. The literals are split because a hex escape takes in every hex
// digit after it, so the "b" of "bersicht" would become part of the escape. Values come back in
// the bytes stored, not upper-cased.
TEST_F(IniReader, NamesMatchUpperCasedInTheWindowsCodePage) {
    provide("code_page.ini");
    ASSERT_TRUE(open("code_page.ini"));
    // "übersicht" and "GRÖßE" in code page 1252
    EXPECT_EQ(FindeIniEintrag(component,
                              "\xFC"
                              "bersicht",
                              "GR\xD6\xDF"
                              "E",
                              IfMissing::Silent),
              "gro\xDF");
    EXPECT_EQ(FindeIniEintrag(component,
                              "\xDC"
                              "BERSICHT",
                              "\xE4"
                              "nderung",
                              IfMissing::Silent),
              "\xE4"
              "nderung");
}

TEST_F(IniReader, OpenReadsTheWholeFileUnderTheResolvedPath) {
    provide("layout.ini");
    EXPECT_TRUE(open("layout.ini"));

    const IniReaderState& state = component.iniReader();
    EXPECT_TRUE(state.open);
    EXPECT_EQ(state.path, pathOf("layout.ini"));
    // Lines before the first section count, and so does a last line without a terminator. The kept
    // lines carry no terminators.
    EXPECT_EQ(state.lineCount, 27);
    EXPECT_EQ(state.lines.front(), "pre=before any section");
    EXPECT_EQ(state.lines.back(), "End=no terminator after me");
    EXPECT_EQ(platform.resolver().calls(), std::vector<std::string>{nameOf("layout.ini")});
}

TEST_F(IniReader, OpenWithoutResolveUsesTheNameAsPassed) {
    platform.setTextFile("/line/Rotavist.ini", "[Footer]\r\nF1=one\r\n");
    EXPECT_TRUE(
        OpenIni(component, "/line/Rotavist.ini", FilePath::AsGiven, IfMissing::ShowMessage));
    EXPECT_EQ(component.iniReader().path, "/line/Rotavist.ini");
    EXPECT_TRUE(platform.resolver().calls().empty());
    EXPECT_EQ(FindeIniEintrag(component, "Footer", "F1", IfMissing::ShowMessage), "one");
}

// A failed open still sets the path and marks the reader open with no lines. Lookups therefore go
// on as usual and name the missing file in their messages.
TEST_F(IniReader, MissingFileShowsItsMessageAndLookupsFindNothing) {
    EXPECT_FALSE(open("absent.ini"));
    EXPECT_EQ(platform.takeMessages(),
              std::vector<std::string>{"File '" + pathOf("absent.ini") + "' not found"});
    EXPECT_TRUE(component.iniReader().open) << "a failed open also opens the reader";
    EXPECT_EQ(component.iniReader().lineCount, 0);
    expectNothingFound("absent.ini");
}

TEST_F(IniReader, MissingFileWithoutMessageShowsNothing) {
    EXPECT_FALSE(open("absent.ini", false));
    EXPECT_TRUE(platform.messages().empty());
}

// CloseIni leaves the lines in place, so the failed open itself must drop them; otherwise
// Footer/F1 would still answer "a=b=c" from the file before.
TEST_F(IniReader, FailedOpenForgetsTheLinesOfTheFileBefore) {
    provide("layout.ini");
    ASSERT_TRUE(open("layout.ini"));
    CloseIni(component);
    EXPECT_FALSE(open("absent.ini", false));
    EXPECT_EQ(FindeIniEintrag(component, "Footer", "F1", IfMissing::Silent), "");
}

// An empty file leaves as many lines as a missing one, none, but the open succeeds and shows no
// message.
TEST_F(IniReader, EmptyFileOpensWithNoLines) {
    provide("empty.ini");
    EXPECT_TRUE(open("empty.ini"));
    EXPECT_EQ(component.iniReader().lineCount, 0);
    expectNothingFound("empty.ini");
}

// The refused open still takes over the new path and drops the lines of the first file, so neither
// file answers afterwards. It shows no message itself, although asked to.
TEST_F(IniReader, SecondOpenBeforeCloseIsRefusedAndFindsNothing) {
    provide("layout.ini");
    provide("cr_only.ini");
    ASSERT_TRUE(open("layout.ini"));
    EXPECT_FALSE(open("cr_only.ini"));

    EXPECT_EQ(component.iniReader().path, pathOf("cr_only.ini"));
    EXPECT_EQ(component.iniReader().lineCount, 0);
    expectNothingFound("cr_only.ini");
    EXPECT_EQ(FindeIniEintrag(component, "Footer", "F1", IfMissing::Silent), "");

    // One close is enough after the two opens.
    CloseIni(component);
    EXPECT_TRUE(open("cr_only.ini"));
    EXPECT_EQ(FindeIniEintrag(component, "Machine1", "F1", IfMissing::Silent), "true");
}

// Closing just ends the open state. The lines stay readable until the next open, and a second
// close changes nothing.
TEST_F(IniReader, CloseKeepsTheLinesAndCanBeRepeated) {
    provide("layout.ini");
    ASSERT_TRUE(open("layout.ini"));
    CloseIni(component);
    CloseIni(component);
    EXPECT_FALSE(component.iniReader().open);
    EXPECT_EQ(FindeIniEintrag(component, "Footer", "F1", IfMissing::Silent), "a=b=c");
}

TEST_F(IniReader, FileOfExactlyTheLimitIsReadWhole) {
    platform.setTextFile(pathOf("big.ini"), numberedLines(5000));
    EXPECT_TRUE(open("big.ini"));
    EXPECT_EQ(component.iniReader().lineCount, 5000);
    EXPECT_EQ(FindeIniEintrag(component, "Big", "Line5000", IfMissing::Silent), "5000");
}

// Of the 20000 lines the last 15000 are dropped, with one report for all of them. The open still
// counts as successful, so the return value does not tell that the file was cut.
TEST_F(IniReader, LongerFileKeepsTheFirst5000LinesAndReportsOnce) {
    platform.setTextFile(pathOf("big.ini"), numberedLines(20000));
    EXPECT_TRUE(open("big.ini"));

    EXPECT_EQ(component.iniReader().lineCount, 5000);
    EXPECT_EQ(component.iniReader().lines.size(), 5000u);
    EXPECT_EQ(FindeIniEintrag(component, "Big", "Line5000", IfMissing::Silent), "5000");
    EXPECT_EQ(FindeIniEintrag(component, "Big", "Line5001", IfMissing::Silent), "");
    expectReport(9,
                 "File '" + pathOf("big.ini") +
                     "' has more than 5000 lines; lines after 5000 are ignored",
                 "Rotavist", "OpenIni", true);
}

TEST_F(IniReader, LineThatFailsToReadIsReportedAndEarlierLinesKept) {
    FailurePlan readFailures;
    // The first two reads give "[Footer]" and "F1=one", and the third fails. That ends the reading
    // with two lines kept, yet the open still returns true.
    readFailures.failCall(3, Failure(57, "Device I/O error"));
    platform.setTextFile(pathOf("broken.ini"), "[Footer]\r\nF1=one\r\nF2=two\r\n", readFailures);

    EXPECT_TRUE(open("broken.ini"));
    EXPECT_EQ(component.iniReader().lineCount, 2);
    EXPECT_EQ(FindeIniEintrag(component, "Footer", "F1", IfMissing::Silent), "one");
    EXPECT_EQ(FindeIniEintrag(component, "Footer", "F2", IfMissing::Silent), "");
    expectReport(57, "Device I/O error", "Rotavist", "OpenIni", true);
}

TEST_F(IniReader, ResolverFailureIsReportedAndThePathKeptAsItWas) {
    provide("layout.ini");
    ASSERT_TRUE(open("layout.ini"));
    CloseIni(component);
    // This failure carries its own source, which must arrive in the report unchanged. Failures
    // made without one are reported with the source "Rotavist".
    const Failure refused(-2147024893, "Name leaves the component directory", "PathResolver");
    platform.resolver().failures().failNextCall(refused);

    // The path of the last open stays, so the file read is the one before.
    EXPECT_TRUE(OpenIni(component, "..\\outside.ini", FilePath::Resolve, IfMissing::ShowMessage));
    EXPECT_EQ(component.iniReader().path, pathOf("layout.ini"));
    expectReport(-2147024893, "Name leaves the component directory", "PathResolver", "OpenIni",
                 true);
}

// No earlier open has left a path to fall back on, so unlike in the test before, the file is not
// found. The caller gets both the report and the message.
TEST_F(IniReader, ResolverFailureOnTheFirstOpenOpensNothing) {
    platform.resolver().failures().failNextCall(Failure(76, "Path not found", "PathResolver"));
    EXPECT_FALSE(open("layout.ini"));
    EXPECT_EQ(platform.takeMessages(), std::vector<std::string>{"File '' not found"});
    expectReport(76, "Path not found", "PathResolver", "OpenIni", true);
}

// No file is opened here: a lookup on a fresh reader simply finds nothing. The failure of its
// message box is reported under the lookup's name and does not reach the caller.
TEST_F(IniReader, FailingMessageBoxOfALookupIsReported) {
    platform.failures(FakePlatformServices::Call::MessageBox)
        .failNextCall(Failure(7, "Out of memory"));
    EXPECT_EQ(FindeIniEintrag(component, "Footer", "F1", IfMissing::ShowMessage), "");
    expectReport(7, "Out of memory", "Rotavist", "FindeIniEintrag", true);
}

} // namespace
} // namespace rotavist

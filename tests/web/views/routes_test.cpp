// The site's GET answers on the sample line: the picker's list as the control offers it, the
// trend and the downloads through the export and report code, read back by real readers, and
// the requests it refuses.
#include "site_test_support.h"
#include "support/command_run.h"

#include <sys/stat.h>

namespace rotavist::testing {
namespace {

// A failing command is recorded but does not stop the test; what it printed is still returned, so
// the comparison after it may fail as well.
std::string command(const std::string& arguments) {
    const auto run = runShell(std::string("'") + ROTAVIST_BINARY + "' " + arguments);
    EXPECT_EQ(run.status, 0) << arguments << "\n" << run.err;
    return run.out;
}

// The name is matched with its exact case and the first match wins. A missing header gives an
// empty string, which fails the comparison with the expected value.
std::string header(const web::Reply& reply, const std::string& name) {
    for (const auto& [key, value] : reply.headers)
        if (key == name)
            return value;
    return {};
}

class RoutesTest : public SiteTest {
protected:
    // The report route starts this command as a child process, so the site needs the built binary.
    // A test that needs another command drops this site and makes its own.
    void SetUp() override {
        web::SiteOptions options;
        options.command = ROTAVIST_BINARY;
        makeSite(options);
    }

    // Parsing without exceptions turns a body that is not JSON into a discarded value, so the
    // failures about status and content type are reported before anything throws.
    nlohmann::json getJson(const std::string& target) {
        const auto reply = get(target);
        EXPECT_EQ(reply.status, 200u) << target << ": " << reply.body;
        EXPECT_EQ(reply.contentType, "application/json; charset=utf-8");
        return nlohmann::json::parse(reply.body, nullptr, false);
    }

    // Both days belong to the range. The tests repeat these dates in their export commands and
    // expected file names, and the number of workbook sheets follows from them, so a change here
    // has to be made there too.
    const std::string range = "from=2026-12-17&to=2026-12-22";
};

TEST_F(RoutesTest, LinesListEveryMachine) {
    const auto lines = getJson("/api/lines");
    // Compared as parsed JSON, so spacing and the order of members do not matter, but the order of
    // the machines does. The line's name is that of its temporary folder, which is why it is put
    // in at run time.
    EXPECT_EQ(lines, nlohmann::json::parse(R"({"lines":[{"id":1,"name":")" +
                                           line.path().filename().string() +
                                           R"(","machines":[{"number":1,"designation":"M1"},
                                           {"number":2,"designation":"M2"},
                                           {"number":3,"designation":"M3"}]}]})"));
}

TEST_F(RoutesTest, PickerListsWhatTheControlsShiftSelectionOffers) {
    for (const std::string language : {"en", "de"}) {
        SCOPED_TRACE(language);
        const auto picker = getJson("/api/line/1/machine/1/shifts?lang=" + language);
        // The expected list comes from the control itself: the command switches its language,
        // presses key 8 and prints the objects, among them the shift selection with its entries.
        const auto offered =
            nlohmann::json::parse(command("show --json --line '" + line.path().string() +
                                          "' --do language:" + language + " --do press:8"));
        const auto& entries = offered["objects"]["VRXShiftSelect"]["entries"];
        ASSERT_EQ(picker["entries"].size(), entries.size());
        // Keeps the loop below from passing on an empty or nearly empty list.
        ASSERT_GT(entries.size(), 10u);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto& entry = picker["entries"][i];
            EXPECT_EQ(entry["label"], entries[i]["text"]);
            const std::string selection = entries[i]["selection"];
            // A selection of one character is a shift key and comes as a number, "2" as 2. A
            // longer one, such as "21122603", names an archived shift and stays a string.
            if (selection.size() == 1)
                EXPECT_EQ(entry["key"], std::stoi(selection));
            else
                EXPECT_EQ(entry["archive"], selection);
            // The control has a flag where the picker has a reason: unreadable is null exactly
            // when the entry can be read.
            EXPECT_EQ(entry["unreadable"].is_null(), entries[i]["readable"].get<bool>());
        }
        EXPECT_EQ(picker["status"], offered["objects"]["VRXShiftSelect"]["status"]);
        // Date and times are fields of their own that the loop does not compare, so they are
        // checked against fixed values from the sample.
        EXPECT_EQ(picker["entries"][1]["date"], "21.12.2026");
        EXPECT_EQ(picker["entries"][1]["times"], "22:00–06:00");
    }
}

TEST_F(RoutesTest, TrendHasTheExportsSummaryOldestFirstWithTheCurrentShift) {
    const auto trend = getJson("/api/line/1/machine/1/trend?" + range);
    // The export leaves out the running shift because of --archived, while the trend includes it;
    // hence the one extra shift expected below. Without --machine the export is of machine 1, the
    // one the trend is asked for.
    const auto exported = nlohmann::json::parse(
        command("export --line '" + line.path().string() +
                "' --archived --from 2026-12-17 --to 2026-12-22 --summary --format json"));
    const auto& archived = exported["shifts"];
    // The running shift of 22.12. is in the range too, newest and last.
    ASSERT_EQ(trend["shifts"].size(), archived.size() + 1);
    // Both lists are read at the same index, so a trend in another order than the export fails
    // here.
    for (std::size_t i = 0; i < archived.size(); ++i) {
        const auto& shift = trend["shifts"][i];
        const auto& expected = archived[i];
        EXPECT_EQ(shift["name"], expected["shift_name"]);
        EXPECT_EQ(shift["date"], expected["date"]);
        EXPECT_EQ(shift["total"], expected["total"]);
        EXPECT_EQ(shift["totalSeconds"], expected["total_s"]);
        EXPECT_EQ(shift["summary"], expected["summary"]);
        // The export keys its shares by row number as text, the trend has an array: row 1 is
        // share_pct "1" and shares[0].
        for (int row = 1; row <= 8; ++row)
            EXPECT_EQ(shift["shares"][row - 1], expected["share_pct"][std::to_string(row)]);
    }
    EXPECT_EQ(trend["shifts"].back()["date"], "2026-12-22");
    EXPECT_EQ(trend["captions"][0], "0-50 /min");
    EXPECT_EQ(trend["summaryCaption"], "Average speed (pieces/min)");
    EXPECT_EQ(trend["direction"], "ltr");
    // The direction follows the language of the request; without one the texts are English and run
    // left to right.
    EXPECT_EQ(getJson("/api/line/1/machine/1/trend?" + range + "&lang=ar")["direction"], "rtl");
}

TEST_F(RoutesTest, CsvIsTheExportOfTheRange) {
    const auto reply = get("/line/1/machine/2/export.csv?" + range);
    ASSERT_EQ(reply.status, 200u) << reply.body;
    EXPECT_EQ(reply.contentType, "text/csv; charset=utf-8");
    // The file name is made of the machine's designation and the two days of the range, so an
    // answer for the wrong machine shows here as well as in the body.
    EXPECT_EQ(header(reply, "Content-Disposition"),
              "attachment; filename=\"M2-2026-12-17-2026-12-22.csv\"");
    // Compared byte for byte with what the command prints, line ends and separators included.
    EXPECT_EQ(reply.body, command("export --line '" + line.path().string() +
                                  "' --machine 2 --archived --from 2026-12-17 --to 2026-12-22"));
}

TEST_F(RoutesTest, XlsxReadsInOpenpyxlAndLeavesNoFileBehind) {
    const auto before = std::filesystem::temp_directory_path();
    std::size_t scratchBefore = 0;
    // Adds 1 for each entry whose name starts with rotavist-web-, since rfind from position 0
    // matches only at the start. The folder may hold others from before, so the counts before and
    // after the request are compared, not the count with zero.
    for (const auto& entry : std::filesystem::directory_iterator(before))
        scratchBefore += entry.path().filename().string().rfind("rotavist-web-", 0) == 0;
    const auto reply = get("/line/1/machine/1/export.xlsx?" + range);
    ASSERT_EQ(reply.status, 200u) << reply.body;
    // An xlsx file is a zip archive, and those begin with PK.
    EXPECT_EQ(reply.body.rfind("PK", 0), 0u);
    TemporaryDirectory scratch;
    writeFile(scratch.path() / "got.xlsx", reply.body);
    // The path goes in as an argument and not into the Python text, so it needs quoting for the
    // shell only. A missing openpyxl makes the import fail and with it the test; it is not
    // skipped.
    const auto read = runShell("/usr/bin/python3 -c \"import openpyxl,sys; "
                               "b=openpyxl.load_workbook(sys.argv[1]); "
                               "print(len(b.sheetnames))\" '" +
                               (scratch.path() / "got.xlsx").string() + "'");
    ASSERT_EQ(read.status, 0) << read.err;
    // The summary sheet and one sheet per archived shift of the range.
    EXPECT_EQ(read.out, "15\n");
    std::size_t scratchAfter = 0;
    for (const auto& entry : std::filesystem::directory_iterator(before))
        scratchAfter += entry.path().filename().string().rfind("rotavist-web-", 0) == 0;
    EXPECT_EQ(scratchAfter, scratchBefore);
}

TEST_F(RoutesTest, PdfIsTheReportOfTheRange) {
    const auto reply = get("/line/1/machine/1/report.pdf?" + range);
    // Only a 502 that speaks of the plugin skips the test; any other failure of the report falls
    // through to the assertion below.
    if (reply.status == 502 && reply.body.find("plugin") != std::string::npos)
        GTEST_SKIP() << "the window plugin is not built: " << reply.body;
    ASSERT_EQ(reply.status, 200u) << reply.body;
    EXPECT_EQ(reply.contentType, "application/pdf");
    EXPECT_EQ(header(reply, "Content-Disposition"),
              "attachment; filename=\"M1-2026-12-17-2026-12-22.pdf\"");
    TemporaryDirectory scratch;
    writeFile(scratch.path() / "got.pdf", reply.body);
    // The dash sends the text to standard output, where the shell run picks it up.
    const auto text = runShell("pdftotext '" + (scratch.path() / "got.pdf").string() + "' -");
    // 127 is the shell's status for a command it cannot find, which tells a missing tool from one
    // that could not read the PDF.
    if (text.status == 127)
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("21.12.2026"), std::string::npos) << text.out;
}

// A stand-in for the report command that misbehaves as a child can.
std::filesystem::path script(const TemporaryDirectory& folder, const std::string& body) {
    const auto path = folder.path() / "report.sh";
    // The interpreter line and the execute permission set next let the file be started by its path
    // alone, as the site's command is. Each call overwrites the script of the one before in the
    // same folder.
    writeFile(path, "#!/bin/sh\n" + body + "\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

TEST_F(RoutesTest, AReportChildThatFailsIsAnsweredWithItsReason) {
    TemporaryDirectory folder;
    struct Case {
        std::string body;
        unsigned status;
        std::string reason;
    };
    // The child's own words on stderr, the time limit, the size limit and an exit with status 0
    // without a PDF each have to show in the answer. The exec makes sleep the child itself, so
    // ending the child ends it; a shell in between could leave it running.
    const std::vector<Case> cases = {
        {"echo 'rotavist report: nothing to report' >&2; exit 2", 502, "nothing to report"},
        {"exec sleep 30", 502, "took longer than 300 ms"},
        {"head -c 100000 /dev/zero", 502, "larger than 1000 bytes"},
        {"printf 'no pdf'", 502, "ended with status 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        web::SiteOptions options;
        options.command = script(folder, c.body);
        // Small limits keep the cases quick: 30 s of sleep runs far past 300 ms, and 100000 bytes
        // far past 1000. The expected reasons quote both numbers, so they change together.
        options.reportTimeout = std::chrono::milliseconds(300);
        options.reportMaxBytes = 1000;
        // The old site goes first; assigning over it would build the new one while the old one
        // still served the same line on the same loop.
        site.reset();
        makeSite(options);
        const auto started = std::chrono::steady_clock::now();
        const auto reply = get("/line/1/machine/1/report.pdf?" + range);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_NE(reply.body.find(c.reason), std::string::npos) << reply.body;
        // Shows that the sleeping child was not waited for: its 30 s would break this bound, while
        // get itself would wait up to 90 s.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    }
    // A command that cannot be started is answered with 500, unlike the 502 of one that started
    // and failed.
    web::SiteOptions missing;
    missing.command = folder.path() / "no-such-command";
    site.reset();
    makeSite(missing);
    const auto reply = get("/line/1/machine/1/report.pdf?" + range);
    EXPECT_EQ(reply.status, 500u);
    EXPECT_NE(reply.body.find("cannot be started"), std::string::npos) << reply.body;
}

TEST_F(RoutesTest, PicturesAreServedFromInsideTheLineOnly) {
    const auto picture = get("/line/1/pictures/components/Rotavist/RotavistMore_1280.gif");
    ASSERT_EQ(picture.status, 200u);
    EXPECT_EQ(picture.contentType, "image/gif");
    EXPECT_EQ(picture.body, line.read("components/Rotavist/RotavistMore_1280.gif"));
    EXPECT_EQ(get("/line/1/pictures/components/Rotavist/Rotavist_F_1280.bmp").contentType,
              "image/bmp");
    // Outside the line, through a link, not a picture, or no such line.
    std::filesystem::create_symlink("/etc/passwd", line.path() / "components" / "out.gif");
    // Both links lie inside the line by their path and lead out of it when followed, one as a file
    // with a picture's ending, the other as a folder on the way.
    std::filesystem::create_symlink("/etc", line.path() / "components" / "etc");
    for (const std::string target :
         {"/line/1/pictures/../../../../etc/passwd", "/line/1/pictures/%2e%2e/%2e%2e/etc/passwd",
          "/line/1/pictures/components/out.gif", "/line/1/pictures/components/etc/passwd",
          "/line/1/pictures/variables.json", "/line/1/pictures/components/none.gif",
          "/line/2/pictures/components/Rotavist/RotavistMore_1280.gif", "/line/1/pictures"}) {
        const auto reply = get(target);
        EXPECT_EQ(reply.status, 404u) << target;
        // The password file has a line starting with root:, so this would show its content even in
        // a body sent with a 404.
        EXPECT_EQ(reply.body.find("root:"), std::string::npos) << target;
    }
    // An encoded slash is refused as a malformed request, where the encoded dots above are simply
    // not found.
    EXPECT_EQ(get("/line/1/pictures/..%2F..%2Fetc%2Fpasswd").status, 400u);
}

TEST_F(RoutesTest, FontsAreTheLinesFontNamesAndOnlyThoseFiles) {
    const auto css = get("/fonts.css?line=1");
    ASSERT_EQ(css.status, 200u);
    EXPECT_EQ(css.contentType, "text/css; charset=utf-8");
    // The sample's "Lucida Sans Unicode" stands for DejaVu Sans Condensed (line.json's default),
    // regular and bold.
    const std::string family = "font-family: \"Lucida Sans Unicode\"; src: url(\"/fonts/";
    const auto regular = css.body.find(family);
    ASSERT_NE(regular, std::string::npos) << css.body;
    // Searching from one past the first match finds the next rule of the same family, so the
    // regular rule has to come before the bold one.
    const auto bold = css.body.find(family, regular + 1);
    ASSERT_NE(bold, std::string::npos) << css.body;
    // Takes the name from the end of the matched prefix to the closing quote of the url.
    const auto fileAt = [&](std::size_t rule) {
        const auto start = rule + family.size();
        return css.body.substr(start, css.body.find('"', start) - start);
    };
    const std::string file = fileAt(regular);
    EXPECT_NE(file.find("DejaVuSansCondensed.ttf"), std::string::npos) << css.body;
    EXPECT_NE(fileAt(bold).find("DejaVuSansCondensed-Bold.ttf"), std::string::npos) << css.body;
    // Searched from the bold rule onwards, so a weight in the regular rule before it does not
    // count.
    EXPECT_NE(css.body.find("font-weight: 700", bold), std::string::npos) << css.body;
    // The request uses the whole name as the stylesheet gives it, while the checks above only look
    // for the font's file name within it.
    const auto font = get("/fonts/" + file);
    ASSERT_EQ(font.status, 200u);
    EXPECT_EQ(font.contentType, "font/ttf");
    EXPECT_GT(font.body.size(), 10000u);
    // A font the stylesheet does not name is not found, just like a path that leads elsewhere.
    for (const std::string target :
         {"/fonts/DejaVuSans.ttf", "/fonts/..", "/fonts/%2e%2e", "/fonts/0-passwd"})
        EXPECT_EQ(get(target).status, 404u) << target;
    EXPECT_EQ(get("/fonts.css?line=9").status, 404u);
}

TEST_F(RoutesTest, MalformedRequestsAreRefusedWithTheReason) {
    struct Case {
        std::string target;
        unsigned status;
    };
    // The 400s are values that cannot be used: days that do not exist, a range that ends before it
    // starts, a NUL byte, an unknown language, a parameter given twice, a broken escape, a target
    // without a leading slash. From 2020-01-01 to 2026-12-01 is refused although both days exist
    // and are in order. The 404s are well-formed paths to something that is not there.
    const std::vector<Case> cases = {
        {"/api/line/1/machine/1/trend?from=2026-13-01", 400},
        {"/api/line/1/machine/1/trend?from=2026-12-22&to=2026-12-01", 400},
        {"/api/line/1/machine/1/trend?from=2020-01-01&to=2026-12-01", 400},
        {"/api/line/1/machine/1/trend?from=yesterday%00", 400},
        {"/api/line/1/machine/1/shifts?lang=xx", 400},
        {"/api/line/1/machine/1/shifts?lang=en&lang=de", 400},
        {"/api/line/1/machine/1/trend?from=%zz", 400},
        {"/line/1/machine/1/export.csv?to=2026-02-30", 400},
        {"/line/1/machine/1/report.pdf?from=2026-13-01", 400},
        {"/line/1/machine/1/report.pdf?lang=xx", 400},
        {"/api/line/1/machine/4/shifts", 404},
        {"/api/line/2/machine/1/trend", 404},
        {"/api/line/x/machine/1/trend", 404},
        {"/api/line/1/machine/1/other", 404},
        {"/api/nothing", 404},
        {"relative", 400},
    };
    for (const auto& c : cases) {
        const auto reply = get(c.target);
        EXPECT_EQ(reply.status, c.status) << c.target << ": " << reply.body;
        EXPECT_FALSE(reply.body.empty()) << c.target;
    }
    // Opening a feed has no reply to carry a status, so a refusal shows as an empty feed.
    EXPECT_FALSE(site->open("/ws/machine?machine=4", [](web::Message) {}));
    EXPECT_FALSE(site->open("/ws/machine?shift=abc", [](web::Message) {}));
    EXPECT_FALSE(site->open("/ws/machine?archive=..%2F..", [](web::Message) {}));
    EXPECT_FALSE(site->open("/ws/machine?lang=xx", [](web::Message) {}));
    EXPECT_FALSE(site->open("/ws/overview?lang=%3Cscript%3E", [](web::Message) {}));
    EXPECT_FALSE(site->open("/ws/other", [](web::Message) {}));
}

} // namespace
} // namespace rotavist::testing

namespace rotavist::testing {
namespace {

// Made without the fixture, because here building the site is itself what fails.
TEST(LineSite, ALineThatCannotBeUsedIsALineErrorNamingIt) {
    platform::HeadlessEventLoop loop;
    TempLine line;
    // No line at all, a folder that does not exist and an address with the ftp scheme each throw
    // while the site is made, before any request.
    EXPECT_THROW(web::makeLineSite({}, loop, {}), platform::LineError);
    EXPECT_THROW(web::makeLineSite({{line.path() / "nowhere", {}}}, loop, {}), platform::LineError);
    EXPECT_THROW(web::makeLineSite({{line.path(), "ftp://broker"}}, loop, {}), platform::LineError);
    // The quotes belong to the third value, so the file stays valid JSON and only the type of the
    // count is wrong.
    for (const std::string count : {"0", "100", "\"three\""}) {
        SCOPED_TRACE(count);
        std::string variables = line.read("variables.json");
        const std::string entry = "\"parameter<.maschinenanzahl>\": 3";
        // If the sample no longer holds the entry in exactly this spelling, find gives npos and
        // replace throws std::out_of_range, so the test cannot pass on an unchanged file.
        variables.replace(variables.find(entry), entry.size(),
                          "\"parameter<.maschinenanzahl>\": " + count);
        TempLine other;
        other.write("variables.json", variables);
        // Caught by hand because the message is checked as well: it has to name the variable at
        // fault. Any other type of exception leaves the test and fails it.
        try {
            web::makeLineSite({{other.path(), {}}}, loop, {});
            ADD_FAILURE() << "no LineError";
        } catch (const platform::LineError& error) {
            EXPECT_NE(std::string(error.what()).find("maschinenanzahl"), std::string::npos)
                << error.what();
        }
    }
}

} // namespace
} // namespace rotavist::testing

// Caption widths of the line check, measured in the fonts the host paints with.
#include "rotavist/qt/caption_widths.h"

#include "qt_test_support.h"

#include <algorithm>

namespace rotavist::qt::testing {
namespace {

// Twips in a pixel at 96 dpi: 1440 twips to the inch, divided by 96.
constexpr float kTwips = 15;

// A label of the row captions' font, widthPixels wide.
platform::PlacedText placed(std::string text, int widthPixels) {
    // The placement is in twips while the tests think in pixels: 403 px become 6045 twips, and the
    // fixed left edge of 285 twips lies at 19 px.
    platform::PlacedText p;
    p.file = "data/VRX1_1d.csv";
    p.where = "D13";
    p.text = std::move(text);
    p.label = "DrehBeschriftung(1)";
    p.font = {"Lucida Sans Unicode", 15.75, true, 0};
    p.placement.left = 285;
    p.placement.width = static_cast<float>(widthPixels) * kTwips;
    p.twipsPerPixel = kTwips;
    return p;
}

// With no mapping, a text is measured in whatever face Qt picks for the font name itself.
const FontCache::Substitutes kNone;

TEST(CaptionWidths, ATextWiderThanItsLabelIsOneWarningAndAShortOneNone) {
    application();
    std::vector<std::string> notes;
    const auto faults = captionOverflows({placed(std::string(60, 'W'), 403)}, kNone, notes);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].severity, platform::Severity::Warning);
    EXPECT_EQ(faults[0].file, "data/VRX1_1d.csv");
    EXPECT_EQ(faults[0].where, "D13");
    // The warning gives the label's width back in pixels, so the 6045 twips put in must come out
    // as 403.
    EXPECT_NE(faults[0].text.find("DrehBeschriftung(1) is 403 px wide"), std::string::npos)
        << faults[0].text;
    // The same label with a short text gives no warning. The notes are shared by both calls and
    // must still be empty after them.
    EXPECT_TRUE(captionOverflows({placed("0-50 /min", 403)}, kNone, notes).empty());
    EXPECT_TRUE(notes.empty());
}

TEST(CaptionWidths, TheTextsOfOneLabelKindInOneFileAreOneWarning) {
    application();
    std::vector<std::string> notes;
    auto second = placed(std::string(60, 'M'), 403);
    // This label differs from the first only in its index and its cell, and the file is the same,
    // so both texts join into one warning that lists "D13, D14". The third text has the first
    // one's label and cell but another file, and so gets a warning of its own.
    second.where = "D14";
    second.label = "DrehBeschriftung(2)";
    auto other = placed(std::string(60, 'M'), 403);
    other.file = "data/VRX1_2d.csv";
    const auto faults =
        captionOverflows({placed(std::string(60, 'W'), 403), second, other}, kNone, notes);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0].where, "D13, D14");
    EXPECT_EQ(faults[1].file, "data/VRX1_2d.csv");
}

TEST(CaptionWidths, EachTextSaysWhatTheHostDoesWithIt) {
    application();
    std::vector<std::string> notes;
    struct Row {
        const char* name;
        std::string text;
        int width;
        const char* says;
    };
    // The text and the width together pick the outcome. A caption somewhat too wide is drawn
    // smaller, sixty wide letters in 100 px have to be shortened, and a time in 20 px is reported
    // as a field too narrow, without a word of shrinking or shortening.
    const Row rows[] = {
        {"a caption drawn smaller", "Geschwindigkeitsklasse (Stück/min)", 300,
         "the host draws it at "},
        {"a caption shortened", std::string(60, 'W'), 100, "the host shortens it with"},
        {"a figure too narrow", "12:34:56", 20, "the field is too narrow"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto faults = captionOverflows({placed(row.text, row.width)}, kNone, notes);
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_NE(faults[0].text.find(row.says), std::string::npos) << faults[0].text;
    }
}

TEST(CaptionWidths, TheTitleIsMeasuredAtEveryWidth) {
    application();
    TempLine line;
    std::string german = line.read("languages/de.json");
    const std::string title = "\"VRX_Speed.0\": \"";
    // The searched text ends with the quote that opens the value, so the words go in at the start
    // of the title. The old title stays behind them and the JSON remains valid.
    german.insert(german.find(title) + title.size(),
                  "Geschwindigkeitsverteilung der Maschine in der laufenden und den vorigen "
                  "Schichten, je Klasse ");
    line.write("languages/de.json", german);
    // The check collects the texts with their places and fonts from the files on disk, so the
    // changed table has to be written before it runs. The measuring is a separate step on what it
    // returns.
    const auto check = platform::checkLine(line.path());
    std::vector<std::string> notes;
    const auto faults = captionOverflows(check.placedTexts, check.fontSubstitutes, notes);
    for (const char* width : {" wide at 800", " wide at 1024", " wide at 1280"}) {
        // Each width is looked for on its own, so it does not matter whether one fault names all
        // three or each has its own.
        SCOPED_TRACE(width);
        EXPECT_TRUE(std::any_of(faults.begin(), faults.end(), [&](const platform::LineFault& f) {
            return f.file == "languages/de.json" && f.where == "VRX_Speed.0" &&
                   f.text.find("\u00DCberschrift is") != f.text.npos &&
                   f.text.find(width) != f.text.npos;
        }));
    }
}

TEST(CaptionWidths, TheLinesFontMappingDecides) {
    application();
    std::vector<std::string> notes;
    // Wide in the fallback face, within the label in the condensed one it maps to.
    const auto caption = placed("Geschwindigkeitsklasse (Stück/min)", 403);
    // Text and label width are the same in both calls; only the mapping differs, so it alone turns
    // one warning into none.
    EXPECT_EQ(captionOverflows({caption}, kNone, notes).size(), 1u);
    const FontCache::Substitutes condensed{{"Lucida Sans Unicode", "DejaVu Sans Condensed"}};
    EXPECT_TRUE(captionOverflows({caption}, condensed, notes).empty());
}

TEST(CaptionWidths, ALongCaptionOnTheLineIsFoundInItsSheetAndItsLanguageTable) {
    application();
    TempLine line;
    std::string sheet = line.read("data/VRX1_1d.csv");
    const std::string caption = "\"0-50 /min\"";
    // Both the old and the new caption include their quotes, so the text stays a single cell and
    // the cells after it keep their columns.
    sheet.replace(sheet.find(caption), caption.size(),
                  "\"Langsamste Geschwindigkeitsklasse der ganzen Maschine\"");
    line.write("data/VRX1_1d.csv", sheet);
    std::string english = line.read("languages/en.json");
    const std::string heading = "Speed class (pieces/min)";
    // Only the words inside the value are replaced; the key stays, and it is the key that the
    // fault must name.
    english.replace(english.find(heading), heading.size(),
                    "Speed class of the machine in pieces per minute, as counted");
    line.write("languages/en.json", english);

    const auto check = platform::checkLine(line.path());
    std::vector<std::string> notes;
    const auto faults = captionOverflows(check.placedTexts, check.fontSubstitutes, notes);
    // A sheet's fault is placed by its cell and a language table's by its key, so one search
    // serves both: file, place, severity and the width named in the text must all match in the
    // same fault.
    const auto found = [&](const std::string& file, const std::string& where,
                           const std::string& at) {
        return std::any_of(faults.begin(), faults.end(), [&](const platform::LineFault& f) {
            return f.file == file && f.where == where &&
                   f.severity == platform::Severity::Warning && f.text.find(at) != f.text.npos;
        });
    };
    for (const char* width : {" wide at 800", " wide at 1024", " wide at 1280"}) {
        SCOPED_TRACE(width);
        EXPECT_TRUE(found("data/VRX1_1d.csv", "D13", width));
        EXPECT_TRUE(found("languages/en.json", "VRX_Speed.11", width));
    }
    // Everything else of the sample fits, in all three languages and at every width.
    for (const auto& fault : faults) {
        // A fault at any other place fails the test, so a caption of the sample that grows too
        // wide shows up here as well.
        EXPECT_TRUE(fault.where == "D13" || fault.where == "VRX_Speed.11") << fault.text;
    }
}

} // namespace
} // namespace rotavist::qt::testing

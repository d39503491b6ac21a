// The panel's status band: a data fault or old data said in the header's free space, left of
// the language buttons, in the panel's language; nothing when the data are current, and no
// band when line.json turns it off.
#include "rotavist_widget_fixture.h"

#include "rotavist/platform/line/operator_action.h"
#include "rotavist/qt/component_geometry.h"
#include "rotavist/qt/status_band_painter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace rotavist::qt::testing {
namespace {

// The state in which prepare leaves the sheet of shift 1.
enum class Fault { None, MissingSheet, GarbageSheet, StaleData };

// One fault in one language. A null says stands for current data, where the band must stay empty.
struct Case {
    const char* name;
    Fault fault;
    const char* language;
    const char* says; // in that language's table
};

// GoogleTest finds this function by the type of its argument and uses it in failure messages
// instead of printing the bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name << " in " << c.language;
}

// The colour the pixel checks count. They compare it exactly, so it has to be the same as the
// colour the band's text is painted in.
const QColor kBandText(0xFF, 0xC8, 0x57);

// A test first puts the sheet into its state with prepare and then starts the panel with open. The
// band is checked twice, as text and as pixels.
class StatusBandTest : public RotavistWidgetFixture, public ::testing::WithParamInterface<Case> {
protected:
    void prepare(Fault fault) {
        const auto sheet = line.sheet("VRX1_1d");
        switch (fault) {
        case Fault::None:
            writeShift(1, {"01:00:00"});
            break;
        case Fault::MissingSheet:
            std::filesystem::remove(sheet);
            break;
        case Fault::GarbageSheet:
            writeFile(sheet, "no sheet at all\n");
            break;
        case Fault::StaleData:
            writeShift(1, {"01:00:00"});
            // Set after the sheet is written, because writing gives the file a new time. Twenty
            // minutes is the age the "stale" cases look for.
            std::filesystem::last_write_time(sheet, std::filesystem::file_time_type::clock::now() -
                                                        std::chrono::minutes(20));
            break;
        }
    }
    void open(const char* language) {
        start();
        // Changes the language the way an operator does, by an action on the running panel, so
        // start has to come first. settle then lets the change take effect before anything is
        // read.
        host->perform(platform::parseOperatorAction(std::string("language:") + language));
        settle();
    }
    QRect band() {
        const auto* header = dynamic_cast<platform::ComponentHost*>(host->scene().find("Header"));
        // The number of languages goes into the rectangle because their buttons take up part of
        // the header.
        return statusBandRect(pixelRect(header->placement(), widget->twipsPerPixel()),
                              static_cast<int>(host->languages().languages().size()),
                              widget->twipsPerPixel());
    }
    int bandPixels() {
        const QImage frame = widget->renderFrame();
        const QRect area = band();
        int count = 0;
        // QRect's right and bottom are the last pixels inside, hence <=. Smoothed edges of letters
        // have other colours and are not counted, so the result is less than the area of the text.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += frame.pixelColor(x, y) == kBandText;
        return count;
    }
};

TEST_P(StatusBandTest, SaysTheFaultInThePanelsLanguage) {
    prepare(GetParam().fault);
    open(GetParam().language);
    // The text is asked for directly with the present time, which checks the wording without
    // reading it from the picture.
    const std::string said = platform::StatusBand(*host).text(platform::StatusBand::Clock::now());
    if (GetParam().says == nullptr) {
        EXPECT_EQ(said, "");
        EXPECT_EQ(bandPixels(), 0) << "current data: an empty band";
        return;
    }
    EXPECT_NE(said.find(GetParam().says), std::string::npos) << said;
    // More than 50 pixels of the exact colour, so that a few stray ones do not pass for text.
    EXPECT_GT(bandPixels(), 50) << "drawn in the header's free space";
    const auto* header = dynamic_cast<platform::ComponentHost*>(host->scene().find("Header"));
    // The button with index 0, placed with the same header rectangle and language count as the
    // band.
    const QRect firstButton = headerButtonRect(
        pixelRect(header->placement(), widget->twipsPerPixel()), 0,
        static_cast<int>(host->languages().languages().size()), widget->twipsPerPixel());
    EXPECT_LT(band().right(), firstButton.left()) << "left of the language buttons";
}

// The expected texts are parts of the message, since the time after "since" varies. The Arabic
// ones are written as code points, and for old data just the number is looked for.
const Case kCases[] = {
    {"current", Fault::None, "en", nullptr},
    {"missing", Fault::MissingSheet, "en", "Sheet VRX1_1d missing since "},
    {"missing", Fault::MissingSheet, "de", "Blatt VRX1_1d fehlt seit "},
    {"missing", Fault::MissingSheet, "ar", "\u0627\u0644\u0648\u0631\u0642\u0629 VRX1_1d"},
    {"garbage", Fault::GarbageSheet, "en", "Sheet VRX1_1d holds no date or times"},
    {"garbage", Fault::GarbageSheet, "de", "Blatt VRX1_1d ohne Datum oder Zeiten"},
    {"garbage", Fault::GarbageSheet, "ar", "\u0628\u0644\u0627 \u062A\u0627\u0631\u064A\u062E"},
    {"stale", Fault::StaleData, "en", "Data 20 min old"},
    {"stale", Fault::StaleData, "de", "Daten 20 min alt"},
    {"stale", Fault::StaleData, "ar", "20"},
};

// Test names may hold letters, digits and underscores and must be unique. Name and language
// together make them so, as in "missing_de".
INSTANTIATE_TEST_SUITE_P(Faults, StatusBandTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    return std::string(info.param.name) + "_" + info.param.language;
});

// A fixture without a parameter, for tests that write their own line.json before the panel starts.
class StatusBandSettings : public RotavistWidgetFixture {};

TEST_F(StatusBandSettings, TurnItOff) {
    line.write("line.json", "{\"statusBand\": false}");
    // The missing sheet gives the band something to say, so the silence below comes from the
    // setting and not from current data.
    std::filesystem::remove(line.sheet("VRX1_1d"));
    start();
    EXPECT_EQ(platform::StatusBand(*host).text(platform::StatusBand::Clock::now()), "");
    const QImage frame = widget->renderFrame();
    int amber = 0;
    // Searches the top 100 rows over a width of 800 pixels and not just the band's rectangle, so
    // text drawn beside its usual place would be found too.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 800; ++x)
            amber += frame.pixelColor(x, y) == kBandText;
    EXPECT_EQ(amber, 0);
}

TEST_F(StatusBandSettings, SayWhenDataAreOld) {
    // 3600 seconds are 60 minutes, so data 20 minutes old still count as current here, while the
    // "stale" cases report the same age without this setting.
    line.write("line.json", "{\"staleAfterSeconds\": 3600}");
    writeShift(1, {"01:00:00"});
    std::filesystem::last_write_time(line.sheet("VRX1_1d"),
                                     std::filesystem::file_time_type::clock::now() -
                                         std::chrono::minutes(20));
    start();
    EXPECT_EQ(platform::StatusBand(*host).text(platform::StatusBand::Clock::now()), "");
}

} // namespace
} // namespace rotavist::qt::testing

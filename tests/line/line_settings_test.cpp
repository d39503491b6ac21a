#include "rotavist/platform/events/headless_event_loop.h"
#include "rotavist/platform/line/line_platform.h"

#include "support/temp_line.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace rotavist::platform {
namespace {

class LineSettingsTest : public ::testing::Test {
protected:
    LineSettings settings() { return LinePlatform(line.path(), loop).settings(); }
    testing::TempLine line;
    HeadlessEventLoop loop;
};

TEST_F(LineSettingsTest, FontSubstitutesDefaultToTheCondensedDejaVuForLucida) {
    using Map = std::map<std::string, std::string>;
    EXPECT_EQ(settings().fontSubstitutes, (Map{{"Lucida Sans Unicode", "DejaVu Sans Condensed"}}));
    line.write("line.json", R"({"fontSubstitutes": {"Tahoma": "DejaVu Sans"}})");
    EXPECT_EQ(settings().fontSubstitutes, (Map{{"Tahoma", "DejaVu Sans"}}))
        << "the line's own table";
    line.write("line.json", R"({"fontSubstitutes": {}})");
    EXPECT_TRUE(settings().fontSubstitutes.empty()) << "no mapping at all";
}

TEST_F(LineSettingsTest, MalformedFontSubstitutesAreALineError) {
    for (const char* table : {R"([1])", R"({"Tahoma": 3})", R"({"Tahoma": ""})", R"({"": "X"})"}) {
        SCOPED_TRACE(table);
        line.write("line.json", std::string(R"({"fontSubstitutes": )") + table + "}");
        try {
            settings();
            ADD_FAILURE() << "accepted";
        } catch (const LineError& e) {
            EXPECT_NE(std::string(e.what()).find("fontSubstitutes must map font names"),
                      std::string::npos)
                << e.what();
        }
    }
}

} // namespace
} // namespace rotavist::platform

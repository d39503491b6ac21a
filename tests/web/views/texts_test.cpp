// The pages' texts and their direction: each from the line's table in the chosen language,
// English where a table lacks one, and the panel's one rule for right to left.
#include "rotavist/platform/line/text_direction.h"
#include "rotavist/web/views/web_texts.h"
#include "site_test_support.h"

namespace rotavist::testing {
namespace {

TEST(WebTexts, EverySampleTableHasEveryTextOfThePages) {
    platform::LanguageService languages(std::filesystem::path(ROTAVIST_SAMPLE_DIR) / "languages");
    ASSERT_EQ(languages.languages().size(), 3u);
    for (const auto& table : languages.languages())
        for (const auto& [key, english] : web::defaultWebTexts().items())
            EXPECT_TRUE(table.texts.count("Rotavist.Web." + key)) << table.code << ": " << key;
}

TEST(WebTexts, TheChosenLanguagesTextsWithEnglishWhereATableLacksOne) {
    TempLine line;
    const std::string table = line.read("languages/de.json");
    const std::string overview = "\"Rotavist.Web.overview\": \"Übersicht\",";
    ASSERT_NE(table.find(overview), std::string::npos);
    std::string without = table;
    without.erase(without.find(overview), overview.size());
    line.write("languages/de.json", without);
    platform::LanguageService languages(line.path() / "languages");
    const auto german = web::webTexts(languages, "de");
    EXPECT_EQ(german["overview"], "Overview");
    EXPECT_EQ(german["trend"], "Verlauf");
    EXPECT_EQ(web::webTexts(languages, "ar")["overview"], "نظرة عامة");
    EXPECT_EQ(web::webTexts(languages, "xx")["overview"], "Overview");
    EXPECT_EQ(web::webTexts(languages, "de").size(), web::defaultWebTexts().size());
}

TEST(TextDirection, TheFirstLetterOfADefiniteDirectionDecides) {
    struct Case {
        std::string text;
        bool rightToLeft;
    };
    const std::vector<Case> cases = {
        {"English", false},
        {"Deutsch", false},
        {"العربية", true},
        {"עברית", true},
        {"123 العربية", true},   // digits and spaces take no direction
        {"« Français »", false}, // nor punctuation
        {"ﻉﺮﺑﻲ", true},          // presentation forms
        {"", false},
        {"12:00", false},
        {"\xff\xfe", false}, // no character at all
        {"Ünïcode", false},
        {"日本語", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::startsRightToLeft(c.text), c.rightToLeft) << c.text;
    EXPECT_TRUE(platform::readsRightToLeft(true, "English"));
}

} // namespace
} // namespace rotavist::testing

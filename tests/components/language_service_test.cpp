/*
 * Checks how LanguageService turns a folder of JSON tables into languages, chooses the one to
 * start in and answers text lookups. The constructor reads the whole folder and keeps what went
 * wrong in loadFailures(), while loadTable() reads one table and throws. From then on setCurrent()
 * changes the language that current() and text() work from, and tells the listeners. The expected
 * failure texts are written out in full, so rewording a message in the service means changing it
 * here too.
 */
#include "rotavist/platform/components/language_service.h"

#include "component_test_support.h"
#include "support/failure_matchers.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace rotavist::platform {
namespace {

using rotavist::testing::expectFailure;
using rotavist::testing::FailureNumber;
using rotavist::testing::IsFailure;
using ::testing::ElementsAre;

namespace fs = std::filesystem;

const fs::path kData = fs::path(ROTAVIST_TEST_DATA_DIR) / "components";
const fs::path kLanguages = rotavist::testing::testLanguagesDir();

// Keeps the order of languages(), which matters because the last fallback for the starting
// language is the first one listed.
std::vector<std::string> codes(const LanguageService& service) {
    std::vector<std::string> out;
    for (const auto& language : service.languages())
        out.push_back(language.code);
    return out;
}

TEST(LanguageService, LoadsEveryTableAndKeepsTheBrokenOnesFailure) {
    const LanguageService service(kLanguages);
    // zz.json lies in the same folder but has no place in the list: a broken table costs only
    // itself. With no default given the display starts in 'en', though 'ar' is listed first.
    EXPECT_EQ(codes(service), (std::vector<std::string>{"ar", "en", "fr"}));
    EXPECT_EQ(service.current().code, "en");
    EXPECT_EQ(service.current().fontName, "Lucida Sans Unicode");
    EXPECT_THAT(service.loadFailures(),
                ElementsAre(IsFailure(err::kInvalidFileFormat,
                                      "Language table '" + (kLanguages / "zz.json").string() +
                                          "' is not valid: malformed JSON at line 4, column 9: "
                                          "syntax error while parsing object - unexpected "
                                          "string literal; expected '}'",
                                      "VWSLangSelect")));

    const Language& arabic = service.languages()[0];
    EXPECT_EQ(arabic.name, "العربية");
    EXPECT_EQ(arabic.fontName, "Arial");
    EXPECT_EQ(arabic.charset, 178);
}

TEST(LanguageService, DefaultLanguageThenEnglishThenTheFirst) {
    // The default is matched without regard to case, so 'FR' finds fr.json; the note stays empty
    // when the wanted language was found.
    const LanguageService french(kLanguages, "FR");
    EXPECT_EQ(french.current().code, "fr");
    EXPECT_EQ(french.choiceNote(), "");
    const LanguageService missing(kLanguages, "de");
    EXPECT_EQ(missing.current().code, "en");
    EXPECT_EQ(missing.choiceNote(), "The default language 'de' has no readable table; the "
                                    "display starts in 'en' (English)");
    const LanguageService broken(kLanguages, "zz");
    EXPECT_EQ(broken.current().code, "en");

    // Here en.json exists but cannot be read, since a table with a bad number is copied under that
    // name. The default and the English fallback are both gone, and of 'ar' and 'fr' the first is
    // taken.
    const rotavist::testing::TemporaryDirectory folder{"rotavist_languages_no_en_"};
    fs::copy_file(kLanguages / "ar.json", folder.path() / "ar.json");
    fs::copy_file(kLanguages / "fr.json", folder.path() / "fr.json");
    fs::copy_file(kData / "tables" / "number_out_of_range.json", folder.path() / "en.json");
    const LanguageService noEnglish(folder.path());
    EXPECT_EQ(noEnglish.current().code, "ar");
    EXPECT_EQ(noEnglish.choiceNote(), "The default language 'en' has no readable table; the "
                                      "display starts in 'ar' (العربية)");
    EXPECT_THAT(noEnglish.loadFailures(), ElementsAre(FailureNumber(err::kInvalidFileFormat)));

    const rotavist::testing::TemporaryDirectory empty{"rotavist_languages_none_"};
    EXPECT_EQ(LanguageService(empty.path()).choiceNote(),
              "No language table could be read; the texts stay as designed");
}

TEST(LanguageService, MissingKeyNamesTheKeyAndTheLanguage) {
    LanguageService service(kLanguages);
    EXPECT_EQ(service.text("VRX_Speed.11"), "Speed class");
    // A key that is there with an empty text gives that empty text; only a key the table lacks
    // fails.
    EXPECT_EQ(service.text("Empty"), "");
    // The French table lacks VRX_Speed.11, and the lookup fails although the English one has it:
    // text() does not fall back to another language.
    service.setCurrent("fr");
    EXPECT_EQ(service.text("VRX_Speed.21"), "Vitesse moyenne");
    expectFailure([&] { service.text("VRX_Speed.11"); }, 5,
                  "Text key 'VRX_Speed.11' is missing in language 'fr' (Français)",
                  "VWSLangSelect");
    // Keys match exactly, as the tables write them.
    expectFailure([&] { service.text("vrx_speed.21"); }, 5,
                  "Text key 'vrx_speed.21' is missing in language 'fr' (Français)",
                  "VWSLangSelect");
}

TEST(LanguageService, UnknownLanguageKeepsTheCurrentAndTellsNoOne) {
    LanguageService service(kLanguages);
    int told = 0;
    service.addListener([&] { ++told; });
    // The argument is looked up among the loaded codes and is no path, so '../en' is refused
    // although 'en' is loaded. The refusal must leave the current language alone and tell no
    // listener.
    expectFailure([&] { service.setCurrent("../en"); }, 5, "Unknown language '../en'",
                  "VWSLangSelect");
    EXPECT_EQ(service.current().code, "en");
    EXPECT_EQ(told, 0);
    service.setCurrent("AR");
    EXPECT_EQ(service.current().code, "ar");
    EXPECT_EQ(told, 1);
}

TEST(LanguageService, ListenersAreToldInOrderAndMayLeave) {
    LanguageService service(kLanguages);
    std::vector<std::string> told;
    // Declared ahead of its listener because the lambda captures it by reference; the id is stored
    // in it before setCurrent() first runs the lambda.
    int second = 0;
    service.addListener([&] { told.push_back("first " + service.current().code); });
    second = service.addListener([&] {
        told.push_back("second");
        service.removeListener(second);
    });
    service.addListener([&] { told.push_back("third"); });
    service.setCurrent("fr");
    service.setCurrent("en");
    // The change to fr tells all three, and second taking itself off midway must not make third be
    // skipped; the change to en then tells first and third. 'first fr' also shows that the new
    // language is already set when the listeners are told.
    EXPECT_EQ(told, (std::vector<std::string>{"first fr", "second", "third", "first en", "third"}));
}

TEST(LanguageService, MissingFolderLoadsNothing) {
    const fs::path gone = kData / "no_such_folder";
    // An unreadable folder does not throw from the constructor but is kept as a failure with
    // number 76. Only current() and text() throw afterwards, with number 5, as they have no table
    // to work from.
    const LanguageService service(gone);
    EXPECT_TRUE(service.languages().empty());
    ASSERT_EQ(service.loadFailures().size(), 1u);
    EXPECT_EQ(service.loadFailures()[0].number(), 76);
    EXPECT_EQ(service.loadFailures()[0].description(),
              "Language folder '" + gone.string() + "' cannot be read: No such file or directory");
    expectFailure([&] { service.current(); }, 5, "No language table is loaded", "VWSLangSelect");
    expectFailure([&] { service.text("VRX_Speed.0"); }, 5, "No language table is loaded",
                  "VWSLangSelect");
}

TEST(LanguageService, OddTablesAreRefusedWithWhatIsWrong) {
    struct Row {
        const char* file;
        std::string what;
    };
    // Syntax errors carry the parser's own words, with line and column where it gives them; the
    // number overflow has none. The other rows are well-formed JSON of the wrong shape.
    const Row rows[] = {
        {"array_top.json", "it is no JSON object"},
        {"empty.json", "malformed JSON at line 1, column 1: syntax error while parsing value - "
                       "unexpected end of input; expected '[', '{', or a literal"},
        {"bad_utf8.json", "malformed JSON at line 1, column 49: syntax error while parsing value "
                          "- invalid string: ill-formed UTF-8 byte"},
        {"unterminated.json",
         "malformed JSON at line 2, column 32: syntax error while parsing value - invalid "
         "string: control character U+000A (LF) must be escaped to \\u000A or \\n"},
        {"number_out_of_range.json", "malformed JSON: number overflow parsing '1e400'"},
        {"no_font.json", "\"font\" is missing or no text"},
        {"name_not_text.json", "\"name\" is no text"},
        {"charset_too_big.json", "\"charset\" is no whole number from 0 to 255"},
        {"charset_fraction.json", "\"charset\" is no whole number from 0 to 255"},
        {"texts_not_object.json", "\"texts\" is missing or no object"},
        {"text_not_string.json", "the text of \"VRX_Speed.0\" is no text"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const fs::path file = kData / "tables" / row.file;
        expectFailure([&] { LanguageService::loadTable(file); }, err::kInvalidFileFormat,
                      "Language table '" + file.string() + "' is not valid: " + row.what,
                      "VWSLangSelect");
    }
    // The code is the file name without its extension. An empty "texts" object is accepted, though
    // a missing one is refused above.
    const Language minimal = LanguageService::loadTable(kData / "tables" / "minimal.json");
    EXPECT_EQ(minimal.code, "minimal");
    EXPECT_EQ(minimal.name, "minimal");
    EXPECT_EQ(minimal.charset, 0);
    EXPECT_TRUE(minimal.texts.empty());
}

// A table is judged as a whole document: a syntax error anywhere comes before its shape, a
// later key of the same name wins, and what other keys hold is not looked at.
TEST(LanguageService, TableIsJudgedAsAWholeDocument) {
    const rotavist::testing::TemporaryDirectory folder{"rotavist_languages_shape_"};
    struct Row {
        const char* text;
        std::string what; // empty: the table loads
    };
    // The first row is 23 characters long, so the input ends at column 24, and that error comes
    // before the font being a number. In the second both b and a are wrong but a is named, so
    // texts are checked in key order, not as written. In the third a good font and a good k
    // replace bad ones; in the fourth a later null spoils a good font.
    const Row rows[] = {
        {R"({"font": 1, "texts": {})",
         "malformed JSON at line 1, column 24: syntax error while parsing object - unexpected "
         "end of input; expected '}'"},
        {R"({"font": "A", "texts": {"b": 1, "a": [2], "c": "ok"}})",
         "the text of \"a\" is no text"},
        {R"({"font": 2, "font": "A", "texts": {"k": 1, "k": "v"}})", ""},
        {R"({"font": "A", "texts": {"k": "v"}, "font": null})", "\"font\" is missing or no text"},
        {R"({"font": "A", "other": {"texts": 1, "font": [{"name": 3}]}, "texts": {"k": "v"}})", ""},
        {R"({"font": "A", "texts": {"k": 1}, "texts": {"k": "v"}})", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const fs::path file = folder.path() / "xx.json";
        rotavist::testing::writeFile(file, row.text);
        if (!row.what.empty()) {
            expectFailure([&] { LanguageService::loadTable(file); }, 321,
                          "Language table '" + file.string() + "' is not valid: " + row.what,
                          "VWSLangSelect");
            continue;
        }
        const Language table = LanguageService::loadTable(file);
        EXPECT_EQ(table.fontName, "A");
        // No row gives a "name" at the top level, so it is taken from the file name xx.json.
        EXPECT_EQ(table.name, "xx");
        EXPECT_EQ(table.texts, (std::map<std::string, std::string>{{"k", "v"}}));
    }
}

TEST(LanguageService, HugeTableIsRefusedUnread) {
    const rotavist::testing::TemporaryDirectory folder{"rotavist_languages_huge_"};
    const fs::path file = folder.path() / "xx.json";
    {
        // The block closes the stream, so all bytes are in the file before its size is taken.
        std::ofstream out(file, std::ios::binary);
        // The JSON is well formed, so only the size can be the reason for refusing it: 2097152
        // letters and 37 bytes around them make 2097189, against a limit of 1048576.
        out << "{\"font\": \"Arial\", \"texts\": {\"k\": \"" << std::string(2 * 1024 * 1024, 'a')
            << "\"}}";
    }
    const auto size = fs::file_size(file);
    const LanguageService service(folder.path());
    EXPECT_TRUE(service.languages().empty());
    ASSERT_EQ(service.loadFailures().size(), 1u);
    EXPECT_EQ(service.loadFailures()[0].description(),
              "Language table '" + file.string() + "' is not valid: it has " +
                  std::to_string(size) + " bytes, more than 1048576");
}

// The bundled line: every language has the three texts the control and its title use.
TEST(LanguageService, SampleLineTablesHoldTheControlsTexts) {
    const LanguageService service(fs::path(ROTAVIST_SAMPLE_DIR) / "languages");
    EXPECT_TRUE(service.loadFailures().empty());
    EXPECT_TRUE(service.hasLanguage("en"));
    EXPECT_TRUE(service.hasLanguage("de"));
    for (const auto& language : service.languages()) {
        SCOPED_TRACE(language.code);
        for (const char* key : {"VRX_Speed.0", "VRX_Speed.11", "VRX_Speed.21"})
            EXPECT_TRUE(language.texts.count(key)) << key;
    }
    // The bundled folder has a table for 'de', so the default takes hold here, where the test
    // folder falls back to 'en'.
    LanguageService german(fs::path(ROTAVIST_SAMPLE_DIR) / "languages", "de");
    EXPECT_EQ(german.text("VRX_Speed.11"), "Geschwindigkeitsklasse (Stück/min)");
}

} // namespace
} // namespace rotavist::platform

#include "rotavist/platform/json/plain_json_scan.h"

#include "support/json_events.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace rotavist::platform {
namespace {

using rotavist::testing::JsonEvents;

// Scans the text; when the scan takes it, the full parser must take it too with the same events.
bool takenAlike(std::string_view text) {
    JsonEvents quick;
    if (!scanPlainJson(text, quick))
        return false;
    JsonEvents full;
    EXPECT_TRUE(nlohmann::json::sax_parse(text, &full)) << text;
    EXPECT_EQ(quick.text(), full.text()) << text;
    return true;
}

TEST(PlainJsonScan, TakesPlainJsonWithTheFullParsersEvents) {
    for (const std::string_view text : {
             R"({"name": "Deutsch", "charset": 0, "texts": {"a": "Stück/min", "b": ""}})",
             " \t\r\n[1, 255, 999999999999999999, true, false, null, [], {}, [[{}]]] \n",
             R"({"a": {"b": {"c": [1, {"d": "e"}]}}, "a": 2})",
             R"(["\" \\ \/ \b \f \n \r \t", "\u00e9\u0041\u20AC\u0000", "\ud83d\ude00"])",
             "[\"\xd8\xa7\xd9\x84\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a\xd8\xa9 \xe2\x82\xac "
             "\xf0\x9f\x98\x80 \xef\xbf\xbf \x7f\"]",
             "\"just a string\"",
             "0",
         })
        EXPECT_TRUE(takenAlike(text)) << text;
}

TEST(PlainJsonScan, LeavesToTheFullParserWhatItIsNotSureOf) {
    for (const std::string_view text : {
             "",
             "   ",
             "\xef\xbb\xbf{}", // byte-order mark
             "[-1]",
             "[1.5]",
             "[1e3]",
             "[01]",
             "[1E3]",                 // numbers but small whole ones
             "[1234567890123456789]", // more digits than kept
             R"(["\ud800"])",
             R"(["\udc00"])",
             R"(["\ud800\u0041"])", // lone surrogates
             R"(["\x"])",
             R"(["\u12"])",
             R"(["\u12g4"])", // bad escapes
             "[\"a\x01\"]",   // control character
             "[\"\xc0\x80\"]",
             "[\"\xe0\x80\x80\"]",     // overlong forms
             "[\"\xed\xa0\x80\"]",     // an encoded surrogate
             "[\"\xf4\x90\x80\x80\"]", // past U+10FFFF
             "[\"\xe2\x82\"]",
             "[\"\x80\"]",
             "[\"\xff\"]", // cut or stray bytes
             "[1,]",
             R"({"a":1,})",
             R"({"a" 1})",
             R"({1:2})",
             "[1 2]",
             "{]",
             "[}",
             "[",
             "{} {}",
             "[] x",
             "tru",
             "nul",
             "[True]",
             "[\"open",
             "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]", // deeper than
                                                                                    // kept
         })
        EXPECT_FALSE(takenAlike(text)) << text;
}

// The start-up reads these at every start; the quick scan must take them.
TEST(PlainJsonScan, TakesTheSampleLanguageTables) {
    const auto folder = std::filesystem::path(ROTAVIST_SAMPLE_DIR) / "languages";
    int tables = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        EXPECT_TRUE(takenAlike(text)) << entry.path();
        ++tables;
    }
    EXPECT_GT(tables, 0);
}

} // namespace
} // namespace rotavist::platform

#include "rotavist/platform/json/simdjson_sax.h"

#include "support/json_events.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

namespace rotavist::platform {
namespace {

using rotavist::testing::JsonEvents;

// Reads the text with simdjson; when it is taken, nlohmann must take it with the same events.
bool takenAlike(std::string_view text) {
    JsonEvents fast;
    if (!simdjsonSaxParse(text, fast))
        return false;
    JsonEvents full;
    EXPECT_TRUE(nlohmann::json::sax_parse(text, &full)) << text;
    EXPECT_EQ(fast.text(), full.text()) << text;
    return true;
}

std::string nested(std::size_t depth) {
    return std::string(depth, '[') + "1" + std::string(depth, ']');
}

TEST(SimdjsonSax, TakesJsonWithNlohmannsEvents) {
    const std::string deepest = nested(64);
    for (const std::string_view text : std::initializer_list<std::string_view>{
             R"({"name": "Deutsch", "charset": 0, "texts": {"a": "Stück/min", "b": ""}})",
             " \t\r\n[1, 255, 999999999999999999, true, false, null, [], {}, [[{}]]] \n",
             R"({"a": {"b": {"c": [1, {"d": "e"}]}}, "a": 2})", // both members of a duplicate
             "[-1, -9223372036854775808, 9223372036854775807, 9223372036854775808, "
             "18446744073709551615]",
             R"(["\" \\ \/ \b \f \n \r \t", "\u00e9\u0041\u20AC\u0000", "\ud83d\ude00"])",
             R"({"\u0000k": 1, "": 2})",
             "[\"\xd8\xa7\xd9\x84\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a\xd8\xa9 \xe2\x82\xac "
             "\xf0\x9f\x98\x80 \xef\xbf\xbf \x7f\"]",
             "\"just a string\"",
             "0",
             R"([0, "22:00-06:00", "-0"])", // a -0 in a string where no value can begin
             "true",
             deepest,
         })
        EXPECT_TRUE(takenAlike(text)) << text;
}

TEST(SimdjsonSax, LeavesToNlohmannWhatItRefusesOrMightReadOtherwise) {
    const std::string tooDeep = nested(65);
    for (const std::string_view text : std::initializer_list<std::string_view>{
             "",
             "   ",
             "\xef\xbb\xbf{}", // a byte-order mark, which nlohmann skips
             "-0",
             "[-0]",
             "[1, -0]",
             R"({"a": 0, "b": [ -0 ]})", // signed to nlohmann, as 0 to simdjson
             "[1.5]",
             "[1e3]",
             "[1E3]",
             "[-1.0]",
             "[18446744073709551616]", // past 64 bits: a fraction to nlohmann
             "[-9223372036854775809]",
             "[01]",
             "[-]",
             R"(["\ud800"])",
             R"(["\udc00"])",
             R"(["\ud800\u0041"])", // lone surrogates
             R"(["\x"])",
             R"(["\u12"])",
             R"(["\u12g4"])", // bad escapes
             "[\"a\x01\"]",   // a control character
             "[\"\xc0\x80\"]",
             "[\"\xe0\x80\x80\"]",     // overlong forms
             "[\"\xed\xa0\x80\"]",     // an encoded surrogate
             "[\"\xf4\x90\x80\x80\"]", // past U+10FFFF
             "[\"\xe2\x82\"]",
             "[\"\x80\"]",
             "[\"\xff\"]", // cut or stray bytes
             std::string_view("[1]\0", 4),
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
             "truex",
             "nul",
             "[True]",
             "[\"open",
             "/* note */ {}",
             tooDeep,
         })
        EXPECT_FALSE(takenAlike(text)) << text;
}

// A handler that asks to stop stops the reading, as it stops nlohmann's.
TEST(SimdjsonSax, StopsWhenTheHandlerAsksTo) {
    struct StopAtSecondString : JsonEvents {
        bool string(string_t& value) override {
            JsonEvents::string(value);
            return ++strings < 2;
        }
        int strings = 0;
    } handler;
    EXPECT_FALSE(simdjsonSaxParse(R"(["a", "b", "c"])", handler));
    EXPECT_EQ(handler.text(), "array 18446744073709551615\nstring a\nstring b\n");
}

// The start-up reads these at every start; simdjson must take them.
TEST(SimdjsonSax, TakesTheSampleLanguageTables) {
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

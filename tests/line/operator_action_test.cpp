/*
 * Pins down how parseOperatorAction turns a text such as "press:3" into a kind with its key, text
 * or size, and which texts it refuses. Refusals are std::invalid_argument, and their messages are
 * checked along with them.
 */
#include "rotavist/core/base/characters.h"
#include "rotavist/platform/line/operator_action.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace rotavist::platform {
namespace {

using Kind = OperatorAction::Kind;

TEST(OperatorAction, ParsesEachForm) {
    struct Row {
        const char* text;
        Kind kind;
        int key;
        const char* argument;
        double width, height;
    };
    // Only the first colon separates, so "pick:a:b" keeps "a:b" as its text. A pick may be empty,
    // but its colon is required.
    const Row rows[] = {
        {"press:3", Kind::Press, 3, "", 0, 0},
        {"press:8", Kind::Press, 8, "", 0, 0},
        {"pick:20122602", Kind::Pick, 0, "20122602", 0, 0},
        {"pick:", Kind::Pick, 0, "", 0, 0},
        {"pick:a:b", Kind::Pick, 0, "a:b", 0, 0},
        {"language:de", Kind::Language, 0, "de", 0, 0},
        {"show", Kind::Show, 0, "", 0, 0},
        {"resize:1000,2000.5", Kind::Resize, 0, "", 1000, 2000.5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const auto action = parseOperatorAction(row.text);
        EXPECT_EQ(action.kind, row.kind);
        // All fields are compared in each row, so those a form does not use must stay 0 or empty.
        EXPECT_EQ(action.key, row.key);
        EXPECT_EQ(action.text, row.argument);
        EXPECT_EQ(action.width, row.width);
        EXPECT_EQ(action.height, row.height);
    }
}

TEST(OperatorAction, RefusesMalformedActionsNamingThem) {
    // Together with the accepted rows this bounds the keys: 0 and 9 are refused, 3 and 8 are
    // taken. Infinity and nan are listed because common number parsers accept them.
    const char* rows[] = {
        "press:0",   "press:9",      "press:2.5",    "press:",     "press:x",     "pick",
        "language:", "show:1",       "resize:10",    "resize:a,b", "resize:-1,5", "jump:3",
        "",          "resize:inf,5", "resize:5,nan", "press:nan"};
    for (const char* row : rows) {
        SCOPED_TRACE(row);
        try {
            parseOperatorAction(row);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("action '" + std::string(row) + "'"),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST(OperatorAction, TextsThatAreNoUtf8AreRefusedWithoutTheirBytes) {
    // In turn: a byte that UTF-8 never uses, a sequence cut short, an encoded surrogate and an
    // overlong form.
    for (const char* row :
         {"pick:\xff", "pick:2012\xc3", "pick:\xed\xa0\x80", "language:\xc0\xaf"}) {
        SCOPED_TRACE(row);
        try {
            parseOperatorAction(row);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("is no UTF-8"), std::string::npos) << message;
            // The message must be valid UTF-8 itself, so it cannot quote the refused text as other
            // refusals do.
            EXPECT_TRUE(isUtf8(message)) << message;
        }
    }
    // Valid text beyond ASCII passes through unchanged.
    EXPECT_EQ(parseOperatorAction("pick:٣").text, "٣");
}

} // namespace
} // namespace rotavist::platform

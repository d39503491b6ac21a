/*
 * Drives the eleven keys of a FooterComponent through dispatch ids, names and direct calls, and
 * compares values, write counts, the JSON description and failures. The fixture supplies three
 * functions: one resolves a picture name to a path, one loads that path, and one receives the
 * number of a pressed key. Each records what it was given, so a test can tell how far a call got.
 * Writing a picture runs the resolver and then the loader; a Failure from either is kept with the
 * key as a problem text and does not reach the writer.
 */
#include "rotavist/platform/components/footer_component.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/platform/framework/picture_file.h"

#include "component_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace rotavist::platform {
namespace {

using rotavist::testing::expectFailure;

// The platform passes the footer key as an 8-bit unsigned integer; our Value has none, so the
// control's 16-bit integer stands for it.
Value keyIndex(int k) {
    return Value(static_cast<std::int16_t>(k));
}

class FooterComponentTest : public ::testing::Test {
protected:
    // These three stand before footer because its callbacks write into them: they must exist when
    // it is built and outlive it.
    std::vector<std::string> resolved;
    std::vector<std::string> loaded;
    std::vector<std::int16_t> handedOn;

    FooterComponent footer{
        [this](const std::string& name) {
            // Recorded before the check, so a refused name shows up here as well.
            resolved.push_back(name);
            // A name with ".." plays the refused case and, in the loader below, a path with
            // "missing" plays the absent file. The numbers 75 and 53 come back later as the start
            // of the problem text.
            if (name.find("..") != std::string::npos)
                throw Failure(75, "Path '" + name + "' leaves the components folder");
            return "/line/components/" + name;
        },
        [this](const std::string& path) -> std::shared_ptr<AutomationObject> {
            loaded.push_back(path);
            if (path.find("missing") != std::string::npos)
                throw Failure(53, "File not found (" + path + ")");
            return std::make_shared<PictureFile>(path, PictureFile::Format::Gif, 40, 40);
        },
        [this](std::int16_t number) { handedOn.push_back(number); }, ComponentEvents{}};
};

TEST_F(FooterComponentTest, DispatchIdsReadBackPerKey) {
    // The third argument is the index list, which here holds one key number; the value written
    // comes before it.
    footer.put(FooterComponent::kKeyPicture, Value("Standard\\F_Exit_1024.gif"), {keyIndex(11)});
    footer.put(FooterComponent::kKeyEnabled, Value::boolean(true), {keyIndex(11)});
    footer.put(FooterComponent::kKeyNumber, Value(std::int16_t{1211}), {keyIndex(11)});

    EXPECT_EQ(footer.get(FooterComponent::kKeyPicture, {keyIndex(11)}),
              Value("Standard\\F_Exit_1024.gif"));
    EXPECT_EQ(footer.get(FooterComponent::kKeyEnabled, {keyIndex(11)}), Value::boolean(true));
    EXPECT_EQ(footer.get(FooterComponent::kKeyNumber, {keyIndex(11)}), Value(std::int16_t{1211}));
    // The other keys are untouched.
    EXPECT_EQ(footer.get(FooterComponent::kKeyPicture, {keyIndex(10)}), Value(""));
    EXPECT_EQ(footer.get(FooterComponent::kKeyEnabled, {keyIndex(10)}), Value::boolean(false));
    // The counter's name is matched in any case. The reads above went to the same three members
    // and left each count at 1, so reading is not counted.
    EXPECT_EQ(footer.writeCount("KeyPicture"), 1);
    EXPECT_EQ(footer.writeCount("keyenabled"), 1);
    EXPECT_EQ(footer.writeCount("KEYNUMBER"), 1);

    // One entry in each list, although the picture has also been read back: the picture is
    // resolved and loaded at the write, and neither reads nor writes to the other members repeat
    // that.
    EXPECT_EQ(resolved, std::vector<std::string>{"Standard\\F_Exit_1024.gif"});
    EXPECT_EQ(loaded, std::vector<std::string>{"/line/components/Standard\\F_Exit_1024.gif"});

    std::vector<Value> args;
    // An unknown id is reported in decimal, hence to_string of the hex constant.
    expectFailure([&] { footer.get(0x68030006, {keyIndex(1)}); }, 438,
                  "Object doesn't support this property or method (dispatch id " +
                      std::to_string(0x68030006) + ")",
                  "");
    // KeyNumber is a property, so calling it as a method fails too. The id is known in this case,
    // so the message gives the member's name and not the id.
    expectFailure([&] { footer.call(FooterComponent::kKeyNumber, args); }, 438,
                  "Object doesn't support this property or method (KeyNumber)", "");
}

TEST_F(FooterComponentTest, KeyIndexIsAnyNumberFromOneToEleven) {
    struct Row {
        const char* name;
        std::vector<Value> index;
        std::int32_t number; // 0: accepted
        std::string description;
    };
    // The index is rounded before the range check, so 11.4 means key 11. A number far out of range
    // such as 1e12 counts as a bad subscript (9), not as an overflow (6), and is printed in full.
    // Text is refused with 13 even if it looks like a number, and an index list that does not hold
    // exactly one value gives 450.
    const Row rows[] = {
        {"byte-sized 1", {keyIndex(1)}, 0, ""},
        {"double 11", {Value(11.0)}, 0, ""},
        {"long 5", {Value(std::int32_t{5})}, 0, ""},
        {"rounds to 11", {Value(11.4)}, 0, ""},
        {"0", {keyIndex(0)}, 9, "Subscript out of range (KeyEnabled key 0, keys are 1 to 11)"},
        {"12", {keyIndex(12)}, 9, "Subscript out of range (KeyEnabled key 12, keys are 1 to 11)"},
        {"huge",
         {Value(1e12)},
         9,
         "Subscript out of range (KeyEnabled key 1000000000000, keys are 1 to 11)"},
        {"text", {Value("3")}, 13, "Type mismatch (KeyEnabled key)"},
        {"none",
         {},
         450,
         "Wrong number of arguments or invalid property assignment (KeyEnabled takes 1, got 0)"},
        {"two",
         {keyIndex(1), keyIndex(2)},
         450,
         "Wrong number of arguments or invalid property assignment (KeyEnabled takes 1, got 2)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.number == 0) {
            footer.putByName("KeyEnabled", Value::boolean(true), row.index);
            EXPECT_EQ(footer.getByName("KeyEnabled", row.index), Value::boolean(true));
        } else {
            // Write and read apply the same index check and fail with the same text.
            expectFailure([&] { footer.putByName("KeyEnabled", Value::boolean(true), row.index); },
                          row.number, row.description, "");
            expectFailure([&] { footer.getByName("KeyEnabled", row.index); }, row.number,
                          row.description, "");
        }
    }
    // key takes the same numbering from 1. Key 2 is still off, so the refused row with two indexes
    // has not enabled it.
    EXPECT_TRUE(footer.key(11).enabled);
    EXPECT_TRUE(footer.key(5).enabled);
    EXPECT_FALSE(footer.key(2).enabled);
}

TEST_F(FooterComponentTest, NumberIsNullUntilSet) {
    const nlohmann::json before = footer.describe();
    ASSERT_EQ(before["keys"].size(), 11u);
    // A key that was never given a number shows null in the description, while reading KeyNumber
    // gives 0. The description is thus the place where unset and zero can be told apart.
    for (const auto& key : before["keys"]) {
        EXPECT_EQ(key["number"], nullptr);
        EXPECT_EQ(key["picture"], nullptr);
        EXPECT_EQ(key["enabled"], false);
    }
    EXPECT_EQ(footer.getByName("KeyNumber", {keyIndex(3)}), Value(std::int16_t{0}));

    footer.putByName("KeyNumber", Value(std::int16_t{1203}), {keyIndex(3)});
    // Out of the 16-bit range the key keeps what it had.
    expectFailure([&] { footer.putByName("KeyNumber", Value(40000.0), {keyIndex(4)}); }, 6,
                  "Overflow", "");

    const nlohmann::json after = footer.describe();
    // The JSON array counts from 0, so key 3 is at index 2 and key 4 at index 3. Key 4 still shows
    // null because 40000 exceeds 32767 and its write was refused.
    EXPECT_EQ(after["keys"][2]["number"], 1203);
    EXPECT_EQ(after["keys"][3]["number"], nullptr);
    EXPECT_EQ(after["mithilfe"], false);
}

TEST_F(FooterComponentTest, PictureThatCannotBeHadLeavesTheKeyBlank) {
    struct Row {
        const char* name;
        std::string picture;
        bool loaded;
        std::string problem;
    };
    const Row rows[] = {
        {"loads", "Standard\\Machinesymbol_M2_1024.gif", true, ""},
        {"refused by the resolver", "..\\..\\x.gif", false,
         "75 Path '..\\..\\x.gif' leaves the components folder"},
        {"missing file", "Standard\\missing.gif", false,
         "53 File not found (/line/components/Standard\\missing.gif)"},
    };
    // The rows share key 9 and run in order. The second row therefore also proves that a failed
    // write drops the picture which the first row had loaded.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        footer.putByName("KeyPicture", Value(row.picture), {keyIndex(9)});
        // The name reads back even when no picture could be had, since the failed load does not
        // undo the write.
        EXPECT_EQ(footer.getByName("KeyPicture", {keyIndex(9)}), Value(row.picture));
        EXPECT_EQ(footer.key(9).loaded != nullptr, row.loaded);
        const nlohmann::json key = footer.describe()["keys"][8];
        EXPECT_EQ(key["picture"], row.picture);
        EXPECT_EQ(key["loaded"], row.loaded);
        // The problem entry is absent for a picture that loaded. Otherwise it holds the failure's
        // number, a space and its description, as in "53 File not found (...)".
        if (row.problem.empty())
            EXPECT_FALSE(key.contains("pictureProblem"));
        else
            EXPECT_EQ(key["pictureProblem"], row.problem);
    }
}

TEST_F(FooterComponentTest, PressHandsOnTheNumberOfAKeyInUse) {
    footer.putByName("KeyEnabled", Value::boolean(true), {keyIndex(11)});
    footer.putByName("KeyNumber", Value(std::int16_t{1211}), {keyIndex(11)});
    footer.putByName("KeyNumber", Value(std::int16_t{1201}), {keyIndex(1)}); // not in use
    footer.putByName("KeyEnabled", Value::boolean(true), {keyIndex(2)});     // no number

    // Key 11 has both a number and the enabled flag and is handed on. Key 1 lacks the flag and key
    // 2 lacks the number, so pressing them does nothing and raises no failure. The call by name
    // below adds the second 1211.
    footer.pressKey(11);
    footer.pressKey(1);
    footer.pressKey(2);
    std::vector<Value> args{Value(11.0)};
    footer.callByName("PressKey", args);
    EXPECT_EQ(handedOn, (std::vector<std::int16_t>{1211, 1211}));

    // A key outside 1 to 11 is an error here, unlike an idle key, and the message says "footer
    // key" because no property is involved.
    expectFailure([&] { footer.pressKey(12); }, 9,
                  "Subscript out of range (footer key 12, keys are 1 to 11)", "");
}

TEST_F(FooterComponentTest, MithilfeIsPersisted) {
    // Mithilfe belongs to the footer as a whole, so it is written and read without a key index.
    footer.putByName("Mithilfe", Value::boolean(true));
    EXPECT_EQ(footer.getByName("mithilfe"), Value::boolean(true));
    EXPECT_EQ(footer.describe()["mithilfe"], true);
    EXPECT_EQ(footer.typeName(), "Fußzeile");
}

} // namespace
} // namespace rotavist::platform

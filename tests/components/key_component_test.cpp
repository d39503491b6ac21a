/*
 * Writes the settings of a KeyComponent by dispatch id or by name and reads them back through the
 * other routes: get, getByName, the JSON description and the write counter. A value is checked
 * before it is stored, so a refused write changes neither the setting nor its count. A write that
 * changes a value calls the change listener, while press raises Click, which the fixture collects
 * in raised, unless the key is disabled. Font settings live in one object that is reachable both
 * directly and through shortcuts.
 */
#include "rotavist/platform/components/key_component.h"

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
using rotavist::testing::RaisedEvent;
using rotavist::testing::recordInto;

class KeyComponentTest : public ::testing::Test {
protected:
    // Declared before key, which is built with a recorder that fills this vector.
    std::vector<RaisedEvent> raised;
    KeyComponent key{recordInto(raised)};
};

TEST_F(KeyComponentTest, DispatchIdsReadBackWhatWasWritten) {
    auto picture = std::make_shared<PictureFile>("/line/components/Rotavist/RotavistMore_1024.gif",
                                                 PictureFile::Format::Gif, 43, 44);
    struct Row {
        const char* member;
        DispId id;
        Value written;
    };
    // Each row ties an id to a name. The four colours differ, so two swapped ids would show when
    // the value is read back by name.
    const Row rows[] = {
        {"backcolor", KeyComponent::kBackColor, Value(std::int32_t{0xAAAAAA})},
        {"backcolortasteunten", KeyComponent::kBackColorTasteUnten, Value(std::int32_t{0xDCDCDC})},
        {"shadowcolortopleft", KeyComponent::kShadowColorTopLeft, Value(std::int32_t{0xC0C000})},
        {"shadowcolorbottomright", KeyComponent::kShadowColorBottomRight,
         Value(std::int32_t{0x406000})},
        {"caption", KeyComponent::kCaption, Value("-7")},
        {"picture", KeyComponent::kPicture, Value::object(picture)},
        {"Refresh", KeyComponent::kRefresh, Value::boolean(true)},
        {"Pressed", KeyComponent::kPressed, Value::boolean(true)},
        {"Selectable", KeyComponent::kSelectable, Value::boolean(false)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.member);
        key.put(row.id, row.written);
        EXPECT_EQ(key.get(row.id), row.written);
        EXPECT_EQ(key.getByName(row.member), row.written);
        // Each member has its own counter; one write makes it 1 and the two reads before it add
        // nothing.
        EXPECT_EQ(key.writeCount(row.member), 1);
    }
    const nlohmann::json shown = key.describe();
    // The picture is written as an object but described by its path.
    EXPECT_EQ(shown["picture"], "/line/components/Rotavist/RotavistMore_1024.gif");
    EXPECT_EQ(shown["backcolor"], 0xAAAAAA);
    EXPECT_EQ(shown["pressed"], true);
    EXPECT_EQ(shown["selectable"], false);
    EXPECT_EQ(shown["caption"], "-7");
}

TEST_F(KeyComponentTest, UnknownIdLacksTheMember) {
    const DispId unknown = 0x68030099;
    const std::string description = "Object doesn't support this property or method (dispatch id " +
                                    std::to_string(unknown) + ")";
    std::vector<Value> args;
    // Reading, writing and calling by an unknown id give the same number and text, with the id in
    // decimal. The lookup by name further down quotes the name.
    expectFailure([&] { key.get(unknown); }, 438, description, "");
    expectFailure([&] { key.put(unknown, Value(1)); }, 438, description, "");
    expectFailure([&] { key.call(unknown, args); }, 438, description, "");
    expectFailure([&] { key.getByName("Blink"); }, 438,
                  "Object doesn't support this property or method (Blink)", "");
}

// The design settings of the shift keys as the scene applies them, in any case.
TEST_F(KeyComponentTest, DesignSettingsByNameShowInDescription) {
    struct Row {
        const char* member;
        Value written;
        // The JSON key is listed apart because it can differ from the member's name: "unten" shows
        // as "pressed", and the font shortcuts show in camel case, such as "fontName".
        const char* shownAs;
        nlohmann::json shown;
    };
    const Row rows[] = {
        {"BackColor", Value(std::int32_t{0x808000}), "backcolor", 0x808000},
        {"backcolortasteunten", Value(std::int32_t{0xC0C0C0}), "backcolortasteunten", 0xC0C0C0},
        {"ShadowColorTopLeft", Value(std::int32_t{0xC0C000}), "shadowcolortopleft", 0xC0C000},
        {"shadowcolorbottomright", Value(std::int32_t{0x406000}), "shadowcolorbottomright",
         0x406000},
        {"ForeColor", Value(std::int32_t{0xFFFFFF}), "forecolor", 0xFFFFFF},
        {"maskcolor", Value(std::int32_t{0xFFFF00}), "maskcolor", 0xFFFF00},
        {"TextAlignment", Value(std::int16_t{7}), "textalignment", 7},
        {"picalignment", Value(std::int16_t{0}), "picalignment", 0},
        {"Enabled", Value::boolean(false), "enabled", false},
        {"unten", Value::boolean(true), "pressed", true},
        {"MouseUpDownEnabled", Value::boolean(false), "mouseupdownenabled", false},
        {"Key", Value(std::int16_t{3}), "key", 3},
        {"Caption", Value("0"), "caption", "0"},
        {"FontName", Value("Lucida Sans Unicode"), "fontName", "Lucida Sans Unicode"},
        {"FontSize", Value(20.25), "fontSize", 20.25},
        {"FontBold", Value::boolean(true), "fontBold", true},
        {"FontCharset", Value(std::int16_t{178}), "fontCharset", 178},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.member);
        key.putByName(row.member, row.written);
        EXPECT_EQ(key.getByName(row.member), row.written);
        EXPECT_EQ(key.describe()[row.shownAs], row.shown);
    }
    EXPECT_EQ(key.getByName("Pressed"), Value::boolean(true)); // "unten" is the persisted form
    EXPECT_EQ(key.describe()["picture"], nullptr);
}

TEST_F(KeyComponentTest, RefusedWriteKeepsTheValueAndIsNotCounted) {
    struct Row {
        const char* member;
        Value written;
        std::int32_t number;
        const char* description;
    };
    // The colour limit is tested one step above 0xFFFFFF, the greatest 24-bit value, which the
    // table above accepts. The three numbers mark different stages: 13 when the value cannot be
    // converted, 6 when it does not fit 16 bits (40000 is above 32767), and 380 when it converts
    // but lies outside what the member allows. A picture must be an object, so a file name given
    // as text is a type mismatch.
    const Row rows[] = {
        {"backcolor", Value(std::int32_t{0x1000000}), 380, "Invalid property value"},
        {"backcolor", Value(std::int32_t{-1}), 380, "Invalid property value"},
        {"backcolor", Value("blue"), 13, "Type mismatch"},
        {"textalignment", Value(std::int16_t{9}), 380, "Invalid property value"},
        {"key", Value(40000.0), 6, "Overflow"},
        {"Pressed", Value("maybe"), 13, "Type mismatch"},
        {"picture", Value("Rotavist\\RotavistMore_1024.gif"), 13, "Type mismatch"},
        {"FontSize", Value(0.0), 380, "Invalid property value"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.member) + " " + row.written.toText());
        // The old value is read from the key itself, so the test does not depend on what the
        // defaults are.
        const Value before = key.getByName(row.member);
        expectFailure([&] { key.putByName(row.member, row.written); }, row.number, row.description,
                      "");
        EXPECT_EQ(key.getByName(row.member), before);
        // Holds over the three backcolor rows as well, which share one key and one counter.
        EXPECT_EQ(key.writeCount(row.member), 0);
    }
}

TEST_F(KeyComponentTest, PressRaisesClickWithoutArgumentsUnlessDisabled) {
    // No setup comes first, so this also shows that a new key is enabled.
    key.press();
    std::vector<Value> none;
    key.callByName("press", none);
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[0].event, "Click");
    EXPECT_TRUE(raised[0].args.empty());
    EXPECT_EQ(raised[1].event, "Click");

    key.putByName("enabled", Value::boolean(false));
    // A press on a disabled key is ignored without a failure, and the event count stays at 2.
    key.press();
    EXPECT_EQ(raised.size(), 2u);

    std::vector<Value> one{Value(1)};
    // The key is still disabled here, yet a surplus argument is refused: the argument count is
    // checked even when the press itself would do nothing.
    expectFailure([&] { key.callByName("Press", one); }, 450,
                  "Wrong number of arguments or invalid property assignment (Press takes 0, got "
                  "1)",
                  "");
}

TEST_F(KeyComponentTest, SameValueCountsTheWriteButRepaintsNothing) {
    int repaints = 0;
    // The listener refers to a local variable, while key lives until the fixture is destroyed; key
    // must not be written to after this test body has ended.
    key.setChangeListener([&] { ++repaints; });
    key.put(KeyComponent::kPressed, Value::boolean(true));
    key.put(KeyComponent::kPressed, Value::boolean(true));
    // Both writes are counted, but the second finds the value already in place and does not call
    // the listener.
    EXPECT_EQ(key.writeCount("pressed"), 2);
    EXPECT_EQ(repaints, 1);
    // A refresh is a request to repaint, whatever its value.
    key.put(KeyComponent::kRefresh, Value::boolean(true));
    // Two equal refresh writes add two calls to the one before, which makes 3. The comparison with
    // the old value must not be applied to this member.
    key.put(KeyComponent::kRefresh, Value::boolean(true));
    EXPECT_EQ(repaints, 3);
}

// PosObjekt reaches the caption size through the key's "Font".
TEST_F(KeyComponentTest, FontObjectAndShortcutsAreOneFont) {
    key.putByName("FontSize", Value(20.25));
    const auto font = key.getByName("Font").object();
    // Stops the test before a null font would be dereferenced.
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getByName("Size"), Value(20.25));

    font->putByName("Size", Value(15.75));
    EXPECT_EQ(key.getByName("FontSize"), Value(15.75));
    // The first write came through the shortcut, the second through the font object. The count of
    // 2 shows that a change made on the object reaches the key's own bookkeeping and not just the
    // value.
    EXPECT_EQ(key.writeCount("FontSize"), 2);
    EXPECT_EQ(key.describe()["fontSize"], 15.75);
}

TEST_F(KeyComponentTest, PictureOfNothingClearsIt) {
    auto picture = std::make_shared<PictureFile>("/p/a.gif", PictureFile::Format::Gif, 10, 10);
    key.put(KeyComponent::kPicture, Value::object(picture));
    // A null object is a valid value for this member and means no picture; the description then
    // shows null, as it does for a key that never had one.
    key.put(KeyComponent::kPicture, Value::object(nullptr));
    EXPECT_EQ(key.describe()["picture"], nullptr);
}

} // namespace
} // namespace rotavist::platform

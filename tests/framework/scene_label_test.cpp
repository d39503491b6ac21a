/*
 * Checks a label on the scene through its automation members: what a write accepts, how the value
 * reads back, and what is counted, notified and described. Names in any case, ids and the font
 * object all lead to the same state. An accepted write is counted even when it repeats the old
 * value, a notice needs a real change, and a refused write leaves no trace. Two tables of rows
 * drive most of the member checks, with a new label for each row.
 */
#include "rotavist/platform/framework/scene_label.h"

#include "rotavist/core/base/failure.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace rotavist::platform {
namespace {

// Written and read values are kept apart because the label converts to the type of its member, and
// the comparison is meant to notice a wrong kind as well as a wrong content.
struct MemberRow {
    const char* label;
    const char* member; // as the caller spells it
    Value written;
    Value read; // kind and content
};

// Several rows differ only in spelling or in the type written. The 16-bit 5 becomes the text "5",
// 0 becomes false and the double 2.0 a 16-bit 2. The width 1530.3 is stored as a 32-bit float, so
// it reads back as that float widened to a double, not as the double written.
std::vector<MemberRow> memberRows() {
    return {
        {"caption text", "Caption", Value("00:00:00"), Value("00:00:00")},
        {"caption lower case", "caption", Value("Über"), Value("Über")},
        {"caption from a number", "CAPTION", Value(std::int16_t{5}), Value("5")},
        {"visible false", "Visible", Value::boolean(false), Value::boolean(false)},
        {"visible from 0", "visible", Value(std::int16_t{0}), Value::boolean(false)},
        {"left", "Left", Value(4920.0), Value(4920.0)},
        {"top lower", "top", Value(std::int16_t{15}), Value(15.0)},
        {"width kept as 32-bit float", "Width", Value(1530.3), Value(static_cast<double>(1530.3f))},
        {"height", "HEIGHT", Value(405.0), Value(405.0)},
        {"fore colour", "ForeColor", Value(std::int32_t{0xFFFFFF}), Value(std::int32_t{0xFFFFFF})},
        {"fore colour from an integer", "forecolor", Value(std::int16_t{255}),
         Value(std::int32_t{255})},
        {"back colour", "BackColor", Value(std::int32_t{0x808000}), Value(std::int32_t{0x808000})},
        {"back style transparent", "BackStyle", Value(std::int16_t{0}), Value(std::int16_t{0})},
        {"alignment right", "Alignment", Value(std::int16_t{1}), Value(std::int16_t{1})},
        {"alignment centre from a double", "alignment", Value(2.0), Value(std::int16_t{2})},
        {"font name", "FontName", Value("Lucida Sans Unicode"), Value("Lucida Sans Unicode")},
        {"font size", "fontsize", Value(15.75), Value(15.75)},
        {"font bold", "FontBold", Value::boolean(true), Value::boolean(true)},
        {"font charset", "FONTCHARSET", Value(std::int16_t{178}), Value(std::int16_t{178})},
    };
}

TEST(SceneLabel, MembersReadBackTypedUnderAnyCase) {
    for (const MemberRow& row : memberRows()) {
        SCOPED_TRACE(row.label);
        // A new label for each row keeps the expected count at 1, although three rows write the
        // caption.
        SceneLabel label;
        label.putByName(row.member, row.written);
        EXPECT_EQ(label.getByName(row.member), row.read);
        EXPECT_EQ(label.writeCount(row.member), 1);
    }
}

// A caller may look a name up once and go by id from then on: the same member, read and
// written as by name, each write counted under the member's name.
TEST(SceneLabel, MembersByTheIdTheirNameGives) {
    // The set drops repeated ids, so the 19 rows leave 14. A row for a further member raises that
    // number; another spelling of a known one must not.
    std::set<DispId> ids;
    for (const MemberRow& row : memberRows()) {
        SCOPED_TRACE(row.label);
        SceneLabel label;
        const std::optional<DispId> id = label.idOfName(row.member);
        // Stops the test when the name gives no id, since the lines below read the optional's
        // value.
        ASSERT_TRUE(id);
        ids.insert(*id);
        label.put(*id, row.written);
        EXPECT_EQ(label.get(*id), row.read);
        EXPECT_EQ(label.getByName(row.member), row.read);
        EXPECT_EQ(label.writeCount(row.member), 1);
        EXPECT_EQ(SceneLabel().idOfName(row.member), id) << "the same id on every label";
    }
    EXPECT_EQ(ids.size(), 14u) << "one id per member the rows name, whatever its spelling";
    SceneLabel label;
    EXPECT_EQ(label.idOfName("Colour"), std::nullopt);
    EXPECT_EQ(label.idOfName("BorderColor"), std::nullopt);
    try {
        // A write by id meets the same check as one by name: 3 is refused with 380, nothing is
        // counted and the alignment keeps its initial left.
        label.put(*label.idOfName("Alignment"), Value(std::int16_t{3}));
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), 380);
    }
    EXPECT_EQ(label.writeCount("Alignment"), 0);
    EXPECT_EQ(label.alignment(), SceneLabel::kLeft);
}

// One write that must fail on a new label, with the exact failure number and text that it gives.
struct RefusalRow {
    const char* label;
    const char* member;
    Value written;
    std::int32_t number;
    std::string description;
};

TEST(SceneLabel, RefusedWritesKeepTheValueAndCountNothing) {
    // The number tells which step refused. Text that is no number fails with 13 and 40000 does not
    // fit into 16 bits, so it fails with 6, both before the range matters. A value that converts
    // but is out of range gives 380: 0x1000000 is one above the largest colour, 0xFFFFFF.
    const RefusalRow rows[] = {
        {"alignment 3", "Alignment", Value(std::int16_t{3}), 380, "Invalid property value"},
        {"alignment -1", "Alignment", Value(std::int16_t{-1}), 380, "Invalid property value"},
        {"alignment beyond 16 bits", "Alignment", Value(40000.0), 6, "Overflow"},
        {"back style 2", "BackStyle", Value(std::int16_t{2}), 380, "Invalid property value"},
        {"colour above 24 bits", "ForeColor", Value(std::int32_t{0x1000000}), 380,
         "Invalid property value"},
        {"negative colour", "BackColor", Value(std::int32_t{-1}), 380, "Invalid property value"},
        {"negative width", "Width", Value(-1.0), 380, "Invalid property value"},
        {"negative height", "height", Value(-0.5), 380, "Invalid property value"},
        {"font size 0", "FontSize", Value(0.0), 380, "Invalid property value"},
        {"font size too large", "FontSize", Value(2161.0), 380, "Invalid property value"},
        {"font size no number", "FontSize", Value("big"), 13, "Type mismatch"},
        {"left no number", "Left", Value("left"), 13, "Type mismatch"},
        {"unknown member", "Colour", Value(std::int16_t{1}), 438,
         "Object doesn't support this property or method (Colour)"},
    };
    for (const RefusalRow& row : rows) {
        SCOPED_TRACE(row.label);
        SceneLabel label;
        // Taken before the write and compared afterwards, so a member in the description that
        // changed before the failure was thrown would show.
        const nlohmann::json before = label.describe();
        int notices = 0;
        label.setChangeListener([&notices] { ++notices; });
        try {
            label.putByName(row.member, row.written);
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), row.number);
            EXPECT_EQ(failure.description(), row.description);
            EXPECT_EQ(failure.source(), "");
        }
        EXPECT_EQ(label.describe(), before);
        // This also holds for the unknown name Colour: asking for its count gives 0 and does not
        // throw.
        EXPECT_EQ(label.writeCount(row.member), 0);
        EXPECT_EQ(notices, 0);
    }
}

TEST(SceneLabel, UnknownMemberReadFailsWith438) {
    SceneLabel label;
    try {
        label.getByName("Text");
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), 438);
        EXPECT_EQ(failure.description(), "Object doesn't support this property or method (Text)");
    }
    // An id that belongs to no member is refused on reading too, just like an unknown name.
    EXPECT_THROW(label.get(17), Failure);
}

TEST(SceneLabel, EveryWriteCountsEvenTheSameValueAndReadsDoNot) {
    SceneLabel label;
    int notices = 0;
    label.setChangeListener([&notices] { ++notices; });
    label.putByName("Caption", Value("01:00:00"));
    label.putByName("caption", Value("01:00:00"));
    label.getByName("Caption");
    // A new label is already visible, so this write is counted but sends no notice.
    label.putByName("Visible", Value::boolean(true)); // already visible
    EXPECT_EQ(label.writeCount("CAPTION"), 2);
    EXPECT_EQ(label.writeCount("Visible"), 1);
    EXPECT_EQ(label.writeCount("Width"), 0);
    EXPECT_EQ(notices, 1) << "only the first caption write changed what is shown";

    // The reset clears the counts only.
    label.resetWriteCounts();
    EXPECT_EQ(label.writeCount("Caption"), 0);
}

TEST(SceneLabel, FontObjectAndShortcutsAreOneFontCountedOnBoth) {
    SceneLabel label;
    int notices = 0;
    label.setChangeListener([&notices] { ++notices; });
    const auto font = label.getByName("Font").object();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->typeName(), "StdFont");

    // A write on the font object also counts as a write of the label's matching shortcut, here
    // FontSize.
    font->putByName("Size", Value(20.25));
    EXPECT_EQ(label.getByName("FontSize"), Value(20.25));
    EXPECT_EQ(label.writeCount("FontSize"), 1);

    label.putByName("FontName", Value("Arial"));
    EXPECT_EQ(font->getByName("name"), Value("Arial"));
    // The write counts are read through SceneObject. The cast is to a reference, so a font of
    // another type would throw std::bad_cast here.
    auto& sceneFont = dynamic_cast<SceneObject&>(*font);
    EXPECT_EQ(sceneFont.writeCount("Name"), 1);
    // Still 1 after the write to FontName: a shortcut touches its own attribute and does not write
    // the others again.
    EXPECT_EQ(sceneFont.writeCount("Size"), 1);
    EXPECT_EQ(label.writeCount("FontName"), 1);

    font->put(SceneFont::kCharset, Value(std::int16_t{178}));
    EXPECT_EQ(label.font().attributes().charset, 178);
    EXPECT_EQ(label.writeCount("FontCharset"), 1);
    font->putByName("Charset", Value(std::int16_t{178}));
    EXPECT_EQ(label.writeCount("FontCharset"), 2);
    // Size, name and the first charset give one notice each, which makes 3 for four writes.
    EXPECT_EQ(notices, 3) << "the repeated charset changed nothing";
}

TEST(SceneLabel, WritingAFontObjectCopiesItsAttributes) {
    SceneLabel source;
    source.putByName("FontName", Value("Tahoma"));
    source.putByName("FontSize", Value(26.25));
    source.putByName("FontBold", Value::boolean(true));
    source.putByName("FontCharset", Value(std::int16_t{161}));
    SceneLabel label;
    // The attributes are taken over into the label's own font. Sharing the object instead would
    // let a later change on one label alter the other.
    label.putByName("Font", source.getByName("Font"));
    EXPECT_EQ(label.font().attributes(), source.font().attributes());
    // One write of Font counts once under that name, though it brings four attributes with it.
    EXPECT_EQ(label.writeCount("Font"), 1);
    // A copy, not the same object.
    EXPECT_NE(label.getByName("Font").object(), source.getByName("Font").object());
}

TEST(SceneLabel, FontHeldAfterTheLabelIsGoneStillWorks) {
    Value font;
    {
        SceneLabel label;
        // The value shares ownership of the font, so the font lives on when the label is destroyed
        // at the end of this block. The write below must then work without reaching back to the
        // label that is gone.
        font = label.getByName("Font");
    }
    font.object()->putByName("Bold", Value::boolean(true));
    EXPECT_EQ(font.object()->getByName("Bold"), Value::boolean(true));
}

TEST(SceneLabel, StandardDispatchIdsReachTheNamedMembers) {
    SceneLabel label;
    // The negative ids are the standard ones that Automation reserves: -518 is the caption, -513
    // the foreground colour and -512 the font, which reads as an object.
    label.put(-518, Value("Label1g"));
    label.put(-513, Value(std::int32_t{0x00FF00}));
    EXPECT_EQ(label.getByName("Caption"), Value("Label1g"));
    EXPECT_EQ(label.get(-513), Value(std::int32_t{0x00FF00}));
    EXPECT_TRUE(label.get(-512).isObject());
}

TEST(SceneLabel, DescribesExactlyItsShownMembers) {
    SceneLabel label;
    label.putByName("Caption", Value("00:00:00"));
    label.putByName("Left", Value(6540.0));
    label.putByName("Width", Value(1530.3));
    label.putByName("FontSize", Value(15.75));
    label.putByName("Alignment", Value(std::int16_t{2}));
    const nlohmann::json described = label.describe();
    std::set<std::string> keys;
    for (const auto& item : described.items())
        keys.insert(item.key());
    // Sets are compared, so an extra key fails as well as a missing one. BackColor and BackStyle
    // can be read and written but are not part of the description.
    EXPECT_EQ(keys, (std::set<std::string>{"left", "top", "width", "height", "visible", "caption",
                                           "foreColor", "fontName", "fontSize", "fontBold",
                                           "fontCharset", "alignment"}));
    EXPECT_EQ(described["caption"], "00:00:00");
    // The printed text is compared, because 6540 and 6540.0 are equal as numbers but print
    // differently. The float nearest to 1530.3 would print as 1530.300048828125 if it were simply
    // widened to a double.
    EXPECT_EQ(described["left"].dump(), "6540") << "whole twips print without a fraction";
    EXPECT_EQ(described["width"].dump(), "1530.3") << "the digits of the 32-bit float";
    EXPECT_EQ(described["fontSize"].dump(), "15.75");
    EXPECT_EQ(described["alignment"], 2);
    EXPECT_EQ(described["visible"], true);
}

} // namespace
} // namespace rotavist::platform

/*
 * Checks SceneShape as a host drives it: a property is put and read back by name, or by the id
 * that idOfName gives for the name. Puts pass through the shape's own checks, so the tests pair an
 * accepted value with a refused one and then look at the kept value and at writeCount. A refused
 * put throws a Failure and must change neither. Shapes are local to a test, or to one pass of its
 * loop, so counts start fresh.
 */
#include "rotavist/platform/framework/scene_shape.h"

#include "rotavist/core/base/failure.h"

#include "support/failure_matchers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace rotavist::platform {
namespace {

using rotavist::testing::FailureNumber;
using rotavist::testing::IsFailure;
using rotavist::testing::ThrowsFailure;

// The two spellings, "Width" and "height", also show that the size check does not depend on the
// letter case of the name.
TEST(SceneShape, NegativeSizeIsRefusedAndTheOldValueKept) {
    const char* members[] = {"Width", "height"};
    for (const char* member : members) {
        SCOPED_TRACE(member);
        SceneShape bar;
        bar.putByName(member, Value(6765.0));
        // The put of 6765 has already counted as a write. Clearing the count lets the later check
        // expect exactly 0, so a refused put that still counted would show up as 1.
        bar.resetWriteCounts();
        EXPECT_THAT([&] { bar.putByName(member, Value(-1.0)); },
                    ThrowsFailure(IsFailure(err::kInvalidPropertyValue, "Invalid property value")));
        EXPECT_EQ(bar.getByName(member), Value(6765.0));
        EXPECT_EQ(bar.writeCount(member), 0);
        // Zero is the lowest size taken, so the refusal must start below it. The value goes in as
        // a 16-bit integer and is read back as 0.0.
        bar.putByName(member, Value(std::int16_t{0}));
        EXPECT_EQ(bar.getByName(member), Value(0.0)) << "zero is a size";
    }
}

// Only sizes refuse a negative number; a shape may lie left of its container's origin, so a shared
// check for all geometry members would break this.
TEST(SceneShape, NegativePositionIsAPosition) {
    SceneShape bar;
    bar.putByName("Left", Value(-15.0));
    EXPECT_EQ(bar.getByName("left"), Value(-15.0));
}

TEST(SceneShape, MembersAndTheirRanges) {
    struct Row {
        const char* member;
        Value good;
        Value bad;
    };
    // Several bad values sit right at an edge: 0x1000000 is one past 0xFFFFFF, the largest 24-bit
    // colour, and a BorderWidth of 0 is one below the smallest width. FillColor is tried with -2,
    // BackColor with -1.
    const Row rows[] = {
        {"BorderColor", Value(std::int32_t{0xFFFF00}), Value(std::int32_t{0x1000000})},
        {"FillColor", Value(std::int32_t{0xFFFF00}), Value(std::int32_t{-2})},
        {"BackColor", Value(std::int32_t{0}), Value(std::int32_t{-1})},
        {"FillStyle", Value(std::int16_t{0}), Value(std::int16_t{8})},
        {"BackStyle", Value(std::int16_t{1}), Value(std::int16_t{2})},
        {"Shape", Value(std::int16_t{5}), Value(std::int16_t{6})},
        {"BorderStyle", Value(std::int16_t{6}), Value(std::int16_t{-1})},
        {"BorderWidth", Value(std::int16_t{3}), Value(std::int16_t{0})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.member);
        SceneShape bar;
        bar.putByName(row.member, row.good);
        // Comparing as 32-bit numbers leaves out the type the shape stores, which differs between
        // colours and styles.
        EXPECT_EQ(bar.getByName(row.member).toInt32(), row.good.toInt32());
        EXPECT_THAT([&] { bar.putByName(row.member, row.bad); },
                    ThrowsFailure(FailureNumber(err::kInvalidPropertyValue)));
        EXPECT_EQ(bar.getByName(row.member).toInt32(), row.good.toInt32());
        // Two puts were tried and one was accepted, so a count of 2 would mean that the refused
        // value was counted before its check.
        EXPECT_EQ(bar.writeCount(row.member), 1);
    }
}

// Looked up once, a member goes by id as by name, with the same checks and counts.
TEST(SceneShape, MembersByTheIdTheirNameGives) {
    // The expected number separates a value of the wrong type, such as "left" for Left, from a
    // number out of range, such as -1.0 for width.
    struct Row {
        const char* member;
        Value good;
        Value bad;
        std::int32_t number;
    };
    const Row rows[] = {
        {"Visible", Value::boolean(false), Value("maybe"), err::kTypeMismatch},
        {"width", Value(2685.0), Value(-1.0), err::kInvalidPropertyValue},
        {"Left", Value(-15.0), Value("left"), err::kTypeMismatch},
        {"TOP", Value(std::int16_t{120}), Value("top"), err::kTypeMismatch},
        {"Height", Value(405.0), Value(-0.5), err::kInvalidPropertyValue},
        {"BorderColor", Value(std::int32_t{0xFFFF00}), Value(std::int32_t{0x1000000}),
         err::kInvalidPropertyValue},
        {"fillcolor", Value(std::int32_t{0xFFFF00}), Value(std::int32_t{-2}),
         err::kInvalidPropertyValue},
        {"BackColor", Value(std::int32_t{0}), Value(std::int32_t{-1}), err::kInvalidPropertyValue},
        {"FillStyle", Value(std::int16_t{0}), Value(std::int16_t{8}), err::kInvalidPropertyValue},
        {"BackStyle", Value(std::int16_t{1}), Value(std::int16_t{2}), err::kInvalidPropertyValue},
        {"Shape", Value(std::int16_t{5}), Value(std::int16_t{6}), err::kInvalidPropertyValue},
        {"BorderStyle", Value(std::int16_t{6}), Value(std::int16_t{-1}),
         err::kInvalidPropertyValue},
        {"BorderWidth", Value(std::int16_t{3}), Value(std::int16_t{0}), err::kInvalidPropertyValue},
    };
    // Ids can be negative, as -510 is for the fill colour, and those leave this at 0 or above. One
    // more than the final value is therefore an id that no row was given.
    DispId highest = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.member);
        SceneShape bar;
        const std::optional<DispId> id = bar.idOfName(row.member);
        // Stops the test here when the name has no id, since reading an empty optional below would
        // be undefined.
        ASSERT_TRUE(id);
        highest = std::max(highest, *id);
        bar.put(*id, row.good);
        EXPECT_EQ(bar.get(*id), bar.getByName(row.member));
        // Reading as a double lets one comparison serve booleans, sizes, colours and styles alike.
        EXPECT_EQ(bar.getByName(row.member).toDouble(), row.good.toDouble());
        EXPECT_THAT([&] { bar.put(*id, row.bad); }, ThrowsFailure(FailureNumber(row.number)));
        EXPECT_EQ(bar.getByName(row.member).toDouble(), row.good.toDouble());
        // The put went by id and the count is asked by name, so both ways must lead to the same
        // counter.
        EXPECT_EQ(bar.writeCount(row.member), 1);
    }
    SceneShape bar;
    EXPECT_EQ(bar.idOfName("Caption"), std::nullopt);
    EXPECT_THAT([&] { bar.get(highest + 1); }, ThrowsFailure(FailureNumber(err::kMemberMissing)));
}

// A colour put as a 16-bit 255 comes back as a 32-bit 255, while a style stays 16-bit. The style
// is read from an untouched shape, so this also pins its starting value.
TEST(SceneShape, ColoursAreLongsAndStylesIntegers) {
    SceneShape bar;
    bar.put(-510, Value(std::int16_t{255}));
    EXPECT_EQ(bar.getByName("fillcolor"), Value(std::int32_t{255}));
    EXPECT_EQ(bar.get(-511), Value(std::int16_t{SceneShape::kTransparentFill}));
    EXPECT_EQ(bar.typeName(), "Shape");
    EXPECT_THROW(bar.getByName("Caption"), Failure);
}

// The second put brings the same number in another type. It counts as a write, but the listener
// must stay quiet because 2685 equals the stored 2685.0 once converted.
TEST(SceneShape, WidthWrittenTwiceCountsTwiceButChangesOnce) {
    SceneShape bar;
    int notices = 0;
    bar.setChangeListener([&notices] { ++notices; });
    bar.putByName("Width", Value(2685.0));
    bar.putByName("Width", Value(std::int16_t{2685}));
    EXPECT_EQ(bar.writeCount("width"), 2);
    EXPECT_EQ(notices, 1);
}

TEST(SceneShape, DescribesPlacementAndColours) {
    SceneShape bar;
    bar.putByName("Left", Value(8230.0));
    bar.putByName("Top", Value(4905.0));
    bar.putByName("Width", Value(10740.0));
    bar.putByName("Height", Value(435.0));
    bar.putByName("Visible", Value::boolean(false));
    bar.putByName("FillColor", Value(std::int32_t{0xFFFF00}));
    bar.putByName("BorderColor", Value(std::int32_t{0x00FFFF}));
    // The whole object is compared, so a member added to describe() must be added here too. Whole
    // numbers match the doubles put above because nlohmann compares numbers by value.
    EXPECT_EQ(bar.describe(), nlohmann::json({{"left", 8230},
                                              {"top", 4905},
                                              {"width", 10740},
                                              {"height", 435},
                                              {"visible", false},
                                              {"fillColor", 0xFFFF00},
                                              {"borderColor", 0x00FFFF}}));
}

} // namespace
} // namespace rotavist::platform

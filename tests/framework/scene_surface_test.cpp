/*
 * Checks SceneSurface, which has a size, a back colour and a picture, through puts and gets by
 * name, its direct accessors and describe(). The picture gets the closest look: it accepts a
 * picture object, a null object or an empty Value, and describe() shows it by its path or as null.
 * Refused values must throw, and a refused picture must not be counted.
 */
#include "rotavist/platform/framework/scene_surface.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/platform/framework/picture_file.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace rotavist::platform {
namespace {

TEST(SceneSurface, SizeAndBackColourByName) {
    SceneSurface surface;
    surface.putByName("Width", Value(19200.0 * 0.8));
    surface.putByName("height", Value(std::int16_t{11520}));
    surface.putByName("BACKCOLOR", Value(std::int32_t{0x808000}));
    EXPECT_EQ(surface.getByName("Width"), Value(15360.0));
    EXPECT_EQ(surface.getByName("Height"), Value(11520.0));
    EXPECT_EQ(surface.getByName("BackColor"), Value(std::int32_t{0x808000}));
    EXPECT_EQ(surface.typeName(), "UserControl");
    EXPECT_THROW(surface.putByName("Width", Value(-1.0)), Failure);
    // The size survives the refused -1: 19200 * 0.8 gave 15360, and that is still there.
    EXPECT_EQ(surface.width(), 15360.0f);
}

TEST(SceneSurface, PictureIsSetClearedAndDescribedByItsPath) {
    SceneSurface surface;
    // With no picture the member still reads as an object value, one that holds a null pointer,
    // while describe() gives JSON null.
    EXPECT_TRUE(surface.getByName("Picture").isObject());
    EXPECT_EQ(surface.getByName("Picture").object(), nullptr);
    EXPECT_EQ(surface.describe()["picture"], nullptr);

    const auto picture = std::make_shared<PictureFile>("Rotavist/Rotavist_H_1024.bmp",
                                                       PictureFile::Format::Bmp, 1024, 768);
    surface.putByName("Picture", Value::object(picture));
    EXPECT_EQ(surface.getByName("Picture").object(), picture);
    EXPECT_EQ(surface.describe()["picture"], "Rotavist/Rotavist_H_1024.bmp");

    surface.putByName("Picture", Value::object(nullptr));
    EXPECT_EQ(surface.picture(), nullptr);
    surface.putByName("Picture", Value::object(picture));
    // An empty Value clears the picture just as a null object does. The picture is put back first,
    // or this step would prove nothing.
    surface.putByName("Picture", Value());
    EXPECT_EQ(surface.picture(), nullptr);
    // Set, clear, set, clear: a clearing put counts like one that sets.
    EXPECT_EQ(surface.writeCount("picture"), 4);
}

TEST(SceneSurface, PictureFromANonObjectIsATypeMismatch) {
    SceneSurface surface;
    try {
        // A path in text isn't loaded as a picture; the put must fail before it counts.
        surface.putByName("Picture", Value("Rotavist.bmp"));
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), 13);
        EXPECT_EQ(failure.description(), "Type mismatch");
    }
    EXPECT_EQ(surface.writeCount("Picture"), 0);
}

TEST(SceneSurface, DescribesItsFourMembers) {
    SceneSurface surface;
    surface.putByName("Width", Value(19200.0));
    surface.putByName("Height", Value(15360.0));
    surface.putByName("BackColor", Value(std::int32_t{0xAAAAAA}));
    // The picture was not set, yet its key must be there with null rather than be left out.
    EXPECT_EQ(
        surface.describe(),
        nlohmann::json(
            {{"width", 19200}, {"height", 15360}, {"backColor", 0xAAAAAA}, {"picture", nullptr}}));
}

} // namespace
} // namespace rotavist::platform

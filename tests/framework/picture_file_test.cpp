/*
 * Checks that loading a picture takes format and pixel size from the file's content, and that a
 * file without a usable picture and a missing file fail with different numbers. The members of the
 * loaded object are then checked through the automation interface. Most tests read small sample
 * files from the test data folder.
 */
#include "rotavist/platform/framework/picture_file.h"

#include "rotavist/core/base/failure.h"

#include <gtest/gtest.h>

#include <string>

namespace rotavist::platform {
namespace {

// The folder comes from a macro that the build must define. An empty name gives the folder itself
// with a trailing slash, which the test for missing files uses as its directory case.
std::string dataFile(const std::string& name) {
    return std::string(ROTAVIST_TEST_DATA_DIR) + "/framework/" + name;
}

TEST(PictureFile, ReadsTheSizeFromTheHeader) {
    struct Row {
        const char* file;
        const char* format;
        int width;
        int height;
    };
    const Row rows[] = {
        {"tiny.bmp", "BMP", 3, 2},
        {"top_down.bmp", "BMP", 4, 5}, // negative height in the
                                       // header: rows top down
        {"core_header.bmp", "BMP", 2, 2},
        {"tiny.gif", "GIF", 3, 2},
        {"old.gif", "GIF", 7, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const auto picture = loadPictureFile(dataFile(row.file));
        // ASSERT ends the test here on null, before the lines below would use the pointer.
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->path(), dataFile(row.file));
        EXPECT_EQ(picture->format(), row.format);
        EXPECT_EQ(picture->widthPixels(), row.width);
        EXPECT_EQ(picture->heightPixels(), row.height);
    }
}

TEST(PictureFile, FilesItCannotReadAreInvalidPictures) {
    const char* files[] = {
        "truncated_header.bmp", // ends inside the info header
        "pixels_cut.bmp",       // headers complete, no pixels
        "truncated.gif",        // ends inside the logical screen
        "png_renamed.gif",      // a PNG under a GIF name
        "empty.gif",
        "text.bmp", // starts with BM, no bitmap
        "zero_width.gif",
    };
    // Each of these files must exist in the data folder: an absent one would fail with 53 instead
    // of 481.
    for (const char* file : files) {
        SCOPED_TRACE(file);
        try {
            loadPictureFile(dataFile(file));
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), 481);
            EXPECT_EQ(failure.description(), "Invalid picture");
        }
    }
}

TEST(PictureFile, MissingFileOrDirectoryIsFileNotFoundNamingThePath) {
    // The three paths are an absent file, a directory and an empty string. The path is repeated as
    // given, so the last one expects "File not found ()".
    const std::string paths[] = {dataFile("absent.gif"), dataFile(""), ""};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        try {
            loadPictureFile(path);
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), 53);
            EXPECT_EQ(failure.description(), "File not found (" + path + ")");
        }
    }
}

TEST(PictureFile, MembersInHimetricAndReadOnly) {
    // The size is passed in here, not read from a header. At 96 dots per inch, 48 pixels are half
    // an inch, or 1270 hundredths of a millimetre.
    PictureFile object("x.gif", PictureFile::Format::Gif, 96, 48);
    EXPECT_EQ(object.getByName("Width"), Value(std::int32_t{2540})); // one inch at 96 dpi
    EXPECT_EQ(object.get(PictureFile::kHeight), Value(std::int32_t{1270}));
    EXPECT_EQ(object.getByName("type"), Value(std::int16_t{1}));
    EXPECT_EQ(object.typeName(), "Picture");
    EXPECT_EQ(object.describe(), "x.gif");
    try {
        // A known member refuses the write with 383 even though the value has the type that a read
        // gives.
        object.putByName("Width", Value(std::int32_t{1}));
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), 383);
        EXPECT_EQ(failure.description(), "Property is read-only");
    }
    EXPECT_THROW(object.getByName("Handle"), Failure);
}

TEST(PictureFile, TheHostRecognisesALoadedPicture) {
    // Held through the base type first, so that the cast has to find the picture behind it, as it
    // must for a caller that only has an automation object.
    const std::shared_ptr<AutomationObject> loaded = loadPictureFile(dataFile("tiny.gif"));
    const auto file = std::dynamic_pointer_cast<PictureFile>(loaded);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->formatKind(), PictureFile::Format::Gif);
}

} // namespace
} // namespace rotavist::platform

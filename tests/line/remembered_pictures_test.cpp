/*
 * Checks that RememberedPictures notices when the file behind a path has changed or gone, although
 * it has loaded that path before. The fixture puts a 3 by 2 bitmap at one path, and the tests
 * replace, spoil or remove it between calls of load on the same object.
 */
#include "rotavist/platform/line/remembered_pictures.h"

#include "rotavist/core/base/failure.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace rotavist::platform {
namespace {

namespace fs = std::filesystem;

fs::path dataFile(const std::string& name) {
    return fs::path(ROTAVIST_TEST_DATA_DIR) / "framework" / name;
}

class RememberedPicturesTest : public ::testing::Test {
protected:
    RememberedPicturesTest() {
        fs::copy_file(dataFile("tiny.bmp"), path);
        testing::backdate(path);
    }
    testing::TemporaryDirectory directory;
    // Built from directory, so it must stay declared after it; the constructor body then copies
    // the bitmap to this path.
    const std::string path = (directory.path() / "key.bmp").string();
    RememberedPictures pictures;
};

TEST_F(RememberedPicturesTest, ReplacedFileIsReadAgain) {
    const struct {
        const char* what;
        void (*replace)(const std::string& path);
    } rows[] = {
        {"renamed over",
         [](const std::string& p) {
             fs::copy_file(dataFile("top_down.bmp"), p + ".new");
             // The rename puts a different file under the old name, whereas the other row
             // overwrites the existing one.
             fs::rename(p + ".new", p);
         }},
        {"written in place",
         [](const std::string& p) {
             fs::copy_file(dataFile("top_down.bmp"), p, fs::copy_options::overwrite_existing);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // pictures lives through both rows, so the second starts after a load of the 4 by 5
        // picture and must see 3 by 2 again.
        fs::copy_file(dataFile("tiny.bmp"), path, fs::copy_options::overwrite_existing);
        testing::backdate(path);
        // The second pass loads an unchanged file and must give the same result as the first.
        for (int load = 0; load < 2; ++load) {
            const auto picture = pictures.load(path);
            EXPECT_EQ(picture->path(), path);
            EXPECT_EQ(picture->widthPixels(), 3);
            EXPECT_EQ(picture->heightPixels(), 2);
        }
        row.replace(path);
        const auto picture = pictures.load(path);
        EXPECT_EQ(picture->widthPixels(), 4);
        EXPECT_EQ(picture->heightPixels(), 5);
    }
}

TEST_F(RememberedPicturesTest, EachLoadIsAPictureOfItsOwn) {
    // Compares what load returns, not the pixels: two loads of an unchanged file must not share
    // one picture.
    EXPECT_NE(pictures.load(path), pictures.load(path));
}

TEST_F(RememberedPicturesTest, FileGoneOrSpoiltFailsAsAFirstLoadWould) {
    // Loaded once while intact, so the failures below show that an earlier success does not hide a
    // bad file.
    pictures.load(path);
    testing::writeFile(path, "not a picture");
    EXPECT_THROW(
        {
            try {
                pictures.load(path);
            } catch (const Failure& failure) {
                EXPECT_EQ(failure.number(), 481);
                // Thrown on so that EXPECT_THROW still sees the failure after its number was
                // checked.
                throw;
            }
        },
        Failure);
    fs::remove(path);
    try {
        pictures.load(path);
        ADD_FAILURE() << "a missing file loaded";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), 53);
    }
}

} // namespace
} // namespace rotavist::platform

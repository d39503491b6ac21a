/*
 * Checks how pictures are loaded from disk, kept decoded by path and handed out plain or with one
 * colour made transparent. load() returns a picture that knows its path, format and size, or
 * throws a Failure; image() and maskedImage() give the decoded pixels, or null where there is no
 * file. A held image stays as it was until load() is called again, even if the file has changed
 * meanwhile. Each test has its own directory and a new cache, so the expected entry counts are
 * absolute.
 */
#include "qt_test_support.h"
#include "rotavist/qt/picture_cache.h"

#include "rotavist/core/base/failure.h"

namespace rotavist::qt::testing {
namespace {

class PictureCacheTest : public ::testing::Test {
protected:
    // First, so the loop's watcher and the widgets find it.
    QApplication& app = application();

    std::string sample(const std::string& relative) const {
        return (std::filesystem::path(ROTAVIST_SAMPLE_DIR) / "components" / relative).string();
    }
    // Uses EXPECT_TRUE because ASSERT_TRUE does not compile in a function that returns a value.
    std::string saved(const QImage& image, const std::string& name, const char* format) const {
        const auto path = (directory.path() / name).string();
        EXPECT_TRUE(image.save(QString::fromStdString(path), format));
        return path;
    }

    TemporaryDirectory directory;
    PictureCache cache;
};

// A load that throws nothing is reported by ADD_FAILURE; an exception of another type is not
// caught here and fails the test in GoogleTest.
void expectFailure(PictureCache& cache, const std::string& path, int number,
                   const std::string& description) {
    try {
        cache.load(path);
        ADD_FAILURE() << "no failure for " << path;
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), number);
        EXPECT_EQ(failure.description(), description);
        EXPECT_EQ(failure.source(), "");
    }
}

TEST_F(PictureCacheTest, LoadsBitmapsAndGifsKeepingTheirPath) {
    struct Row {
        const char* name;
        std::string path;
        platform::PictureFile::Format format;
        QSize size;
    };
    const Row rows[] = {
        {"background",
         sample("Rotavist/Rotavist_F_1280.bmp"),
         platform::PictureFile::Format::Bmp,
         {1280, 1024}},
        {"archive key",
         sample("Rotavist/RotavistMore_1280.gif"),
         platform::PictureFile::Format::Gif,
         {43, 44}},
        {"footer key",
         sample("Standard/F_Exit_800.gif"),
         platform::PictureFile::Format::Gif,
         {72, 58}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto picture = cache.load(row.path);
        EXPECT_EQ(picture->path(), row.path);
        EXPECT_EQ(picture->formatKind(), row.format);
        EXPECT_EQ(QSize(picture->widthPixels(), picture->heightPixels()), row.size);
        const QImage* image = cache.image(picture.get());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->size(), row.size);
    }
    EXPECT_EQ(cache.size(), 3u);
}

TEST_F(PictureCacheTest, FileThatCannotBeLoadedFails) {
    const std::string missing = (directory.path() / "missing.bmp").string();
    writeFile(directory.path() / "empty.gif", "");
    writeFile(directory.path() / "text.bmp", "BM but not a bitmap at all\n");
    QImage png(3, 2, QImage::Format_RGB32);
    png.fill(Qt::red);
    const auto renamed = saved(png, "png.gif", "PNG");
    expectFailure(cache, missing, 53, "File not found (" + missing + ")");
    // A directory exists but is no file to load, so it counts as not found.
    expectFailure(cache, directory.path().string(), 53,
                  "File not found (" + directory.path().string() + ")");
    expectFailure(cache, "", 53, "File not found ()");
    expectFailure(cache, (directory.path() / "empty.gif").string(), 481, "Invalid picture");
    // The text starts with BM, the signature of a bitmap, so a look at the first two bytes would
    // not be enough to refuse it.
    expectFailure(cache, (directory.path() / "text.bmp").string(), 481, "Invalid picture");
    // Qt can decode this PNG, yet the cache refuses it: neither the .gif ending nor a decodable
    // image is enough.
    expectFailure(cache, renamed, 481, "Invalid picture");
    // A failed load leaves no entry behind.
    EXPECT_EQ(cache.size(), 0u);
}

TEST_F(PictureCacheTest, ContentDecidesTheFormat) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const auto path = saved(image, "bitmap.gif", "BMP");
    const auto picture = cache.load(path);
    EXPECT_EQ(picture->format(), "BMP");
    EXPECT_EQ(picture->widthPixels(), 4);
}

TEST_F(PictureCacheTest, LoadingAgainTakesTheFileAsItIsNow) {
    QImage small(2, 2, QImage::Format_RGB32);
    small.fill(Qt::green);
    const auto path = saved(small, "picture.bmp", "BMP");
    cache.load(path);
    // Makes the cache hold a masked image of the small picture, so that a stale one would show at
    // the end as 2 x 2 instead of 5 x 4.
    ASSERT_NE(cache.maskedImage(path, 0x00FF00), nullptr);
    QImage large(5, 4, QImage::Format_RGB32);
    large.fill(Qt::red);
    saved(large, "picture.bmp", "BMP");
    EXPECT_EQ(cache.image(path)->size(), QSize(2, 2)) << "kept until loaded again";
    cache.load(path);
    EXPECT_EQ(cache.image(path)->size(), QSize(5, 4));
    EXPECT_EQ(cache.maskedImage(path, 0x00FF00)->size(), QSize(5, 4));
}

TEST_F(PictureCacheTest, UnchangedFileKeepsItsDecodedImageUntilReplaced) {
    QImage small(2, 2, QImage::Format_RGB32);
    small.fill(Qt::green);
    const auto path = saved(small, "picture.bmp", "BMP");
    rotavist::testing::backdate(path);
    cache.load(path);
    // An equal cacheKey() means the same image contents in memory, so comparing it after the
    // second load shows whether the file was decoded again.
    const qint64 decoded = cache.image(path)->cacheKey();
    const auto again = cache.load(path);
    EXPECT_EQ(again->widthPixels(), 2);
    EXPECT_EQ(cache.image(path)->cacheKey(), decoded) << "decoded again";
    // Another file of the same size renamed over it: a new identity.
    QImage other(2, 2, QImage::Format_RGB32);
    other.fill(Qt::red);
    const auto replacement = saved(other, "replacement.bmp", "BMP");
    // The rename puts another inode under the path, so the cache has to compare more than name and
    // size.
    std::filesystem::rename(replacement, path);
    cache.load(path);
    EXPECT_NE(cache.image(path)->cacheKey(), decoded);
    EXPECT_EQ(cache.image(path)->pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(PictureCacheTest, MaskColourBecomesTransparent) {
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixelColor(0, 0, QColor(0, 255, 255)); // 0xFFFF00, the keys' mask colour
    image.setPixelColor(1, 0, QColor(255, 0, 0));
    const auto path = saved(image, "key.bmp", "BMP");
    // The mask holds red in its lowest byte: 0xFFFF00 is blue FF, green FF, red 00, the cyan of
    // the left pixel. No load() came before, so maskedImage() fetches the file itself.
    const QImage* masked = cache.maskedImage(path, 0xFFFF00);
    ASSERT_NE(masked, nullptr);
    EXPECT_EQ(qAlpha(masked->pixel(0, 0)), 0);
    // A QColor made from a QRgb drops the alpha, so this compares the colour alone.
    EXPECT_EQ(QColor(masked->pixel(1, 0)), QColor(255, 0, 0));
    EXPECT_EQ(cache.image(path)->pixelColor(0, 0), QColor(0, 255, 255)) << "the plain image stays";
}

TEST_F(PictureCacheTest, ImageOfNoPictureIsNull) {
    // The cast selects the overload for objects; the calls below take a path and return null where
    // load() would throw.
    EXPECT_EQ(cache.image(static_cast<const AutomationObject*>(nullptr)), nullptr);
    EXPECT_EQ(cache.image((directory.path() / "none.bmp").string()), nullptr);
    EXPECT_EQ(cache.maskedImage((directory.path() / "none.bmp").string(), 0), nullptr);
}

} // namespace
} // namespace rotavist::qt::testing

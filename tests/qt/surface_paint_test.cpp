// The control's surface under a part painted again: its colour wherever the background picture
// does not cover the part or lets it show through, the picture's own pixels where it is opaque.
#include "qt_test_support.h"
#include "rotavist/qt/picture_cache.h"
#include "rotavist/qt/scene_painter.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/platform/framework/scene.h"

#include <QPainter>

#include <string>

namespace rotavist::qt::testing {
namespace {

// A scene without components, as a control that creates none has.
struct NoComponents : platform::ComponentFactory {
    // Any attempt to create a component throws, so the scene under test consists of its surface
    // alone and nothing is painted over it.
    std::shared_ptr<platform::SceneObject> create(const std::string&,
                                                  platform::ComponentEvents) override {
        throw standardFailure(err::kCannotCreate);
    }
};

// One transparent pixel (GIF89a, transparency index 0).
const std::string kTransparentGif(
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff\x21\xf9\x04\x01\x00\x00\x00\x00"
    "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b",
    43);

// The control's colour value has red in its lowest byte, so 0x0000FF is red and not blue.
const QColor kBackColour(255, 0, 0); // BackColor 0x0000FF
const QColor kPicture(0, 0, 255);
// Fills the frame before painting. It differs from the surface's colour and the picture's, so a
// pixel still green was not painted.
const QColor kUntouched(0, 255, 0);

// Covering and Smaller are opaque pictures of different size; Transparent is a single pixel that
// lets the surface's colour through.
enum class Picture { None, Covering, Smaller, Transparent };

// The picture to show and the part to paint again, in pixels of the frame.
struct Case {
    const char* name;
    Picture picture;
    QRect dirty;
};

// Names the case in GoogleTest's messages, which would otherwise show the bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class SurfacePaintTest : public ::testing::TestWithParam<Case> {
protected:
    QApplication& app = application();

    // The surface is 40 x 20 pixels at 15 twips per pixel.
    void SetUp() override {
        // The sizes are in twips: 600 / 15 = 40 pixels wide and 300 / 15 = 20 high, the size of
        // the frame in the test.
        scene.surface().putByName("Width", Value(600.0));
        scene.surface().putByName("Height", Value(300.0));
        scene.surface().putByName("BackColor", Value(std::int32_t{0x0000FF}));
        painter.setTwipsPerPixel(TwipsPerPixel{15, 15});
    }

    std::string bmp(QSize size) {
        // RGB32 has no alpha channel, so the picture is opaque.
        QImage image(size, QImage::Format_RGB32);
        image.fill(kPicture);
        const auto path = (directory.path() / "picture.bmp").string();
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns a string.
        EXPECT_TRUE(image.save(QString::fromStdString(path), "BMP"));
        return path;
    }
    std::string gif() {
        const auto path = (directory.path() / "picture.gif").string();
        writeFile(path, kTransparentGif);
        return path;
    }
    // The picture's size, empty for none.
    QSize show(Picture picture) {
        std::string path;
        QSize size;
        switch (picture) {
        case Picture::None:
            // Returns before a picture is loaded, so the surface's Picture property is left as it
            // was.
            return {};
        case Picture::Covering:
            // The assignment inside the call sets the size returned below and hands the same value
            // to bmp.
            path = bmp(size = QSize(40, 20));
            break;
        case Picture::Smaller:
            path = bmp(size = QSize(10, 10));
            break;
        case Picture::Transparent:
            path = gif();
            size = QSize(1, 1);
            break;
        }
        // Loaded through the same cache the painter was given, so the painter can find the image
        // belonging to this picture.
        scene.surface().putByName("Picture", Value::object(pictures.load(path)));
        return size;
    }

    // The order of these members matters: the scene is built with the factory and the painter with
    // the cache, so each must be declared after what it uses.
    TemporaryDirectory directory;
    NoComponents factory;
    platform::Scene scene{factory};
    PictureCache pictures;
    ScenePainter painter{pictures};
};

TEST_P(SurfacePaintTest, ShowsTheColourWhereThePictureLeavesIt) {
    const QSize picture = show(GetParam().picture);
    if (GetParam().picture == Picture::Transparent) {
        // Checks what the transparent cases depend on. If the GIF were decoded without an alpha
        // channel, the colours compared below would say nothing about transparency.
        const QImage* image = pictures.image(scene.surface().picture().get());
        ASSERT_TRUE(image != nullptr && image->hasAlphaChannel()) << "the GIF is transparent";
    }
    QImage frame(40, 20, QImage::Format_ARGB32_Premultiplied);
    frame.fill(kUntouched);
    QPainter on(&frame);
    painter.paint(on, scene, GetParam().dirty);
    // Ends the painting before the frame's pixels are read.
    on.end();

    // The area where the picture hides the surface. It is empty for the transparent GIF, and also
    // without a picture, since a default QSize is -1 x -1 and such a rectangle contains no point.
    const QRect opaque =
        GetParam().picture == Picture::Transparent ? QRect() : QRect(QPoint(0, 0), picture);
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QPoint at(x, y);
            // The dirty part is asked first, because nothing outside it may change. With the 10 x
            // 10 picture and the part from 5 to 14, (9, 9) is blue, (10, 9) is red and (15, 9)
            // stays green.
            const QColor expected = !GetParam().dirty.contains(at) ? kUntouched
                                    : opaque.contains(at)          ? kPicture
                                                                   : kBackColour;
            // Stops at the first wrong pixel, since a fault in the painting could otherwise report
            // up to 800 of them.
            ASSERT_EQ(pixel(frame, x, y), expected) << "at " << x << "," << y;
        }
}

// The parts lie inside the picture, across its edge or over the whole surface, so both the
// picture's pixels and the colour beside them are checked. No name generator is given; the case
// names, with their blanks and commas, appear through PrintTo.
INSTANTIATE_TEST_SUITE_P(
    Parts, SurfacePaintTest,
    ::testing::Values(
        Case{"no picture", Picture::None, QRect(5, 5, 10, 5)},
        Case{"a covering picture, a part", Picture::Covering, QRect(5, 5, 10, 5)},
        Case{"a covering picture, all", Picture::Covering, QRect(0, 0, 40, 20)},
        Case{"a smaller picture, a part over its edge", Picture::Smaller, QRect(5, 5, 10, 10)},
        Case{"a smaller picture, a part inside it", Picture::Smaller, QRect(2, 2, 5, 5)},
        Case{"a transparent picture, a part over its edge", Picture::Transparent,
             QRect(0, 0, 3, 3)},
        Case{"a transparent picture, a part inside it", Picture::Transparent, QRect(0, 0, 1, 1)}));

} // namespace
} // namespace rotavist::qt::testing

// A figure's caption placed from glyphs kept per face, without shaping it: the same fit and
// the very pixels of the laid-out line, in the sample's faces at every screen width and in
// the DejaVu faces at several sizes; anything else is still laid out by shaping.
#include "qt_test_support.h"

#include "rotavist/platform/framework/scene_label.h"
#include "rotavist/platform/line/line_host.h"
#include "rotavist/qt/figure_glyphs.h"
#include "rotavist/qt/font_cache.h"
#include "rotavist/qt/pairwise_layout.h"
#include "rotavist/qt/qt_event_loop.h"
#include "rotavist/qt/text_fit.h"
#include "rotavist/qt/twips.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace rotavist::qt::testing {
namespace {

const QString kFigures[] = {QStringLiteral("0"),
                            QStringLiteral("12:34:56"),
                            QStringLiteral("1234.5"),
                            QStringLiteral("06:00:00-14:00:00"),
                            QStringLiteral("87,5 %"),
                            QStringLiteral("-12"),
                            QStringLiteral("+3.25"),
                            QStringLiteral("1/4"),
                            QStringLiteral("100%"),
                            QStringLiteral("2027-01-02 23:59"),
                            QStringLiteral("0.01 / 99.99"),
                            QStringLiteral("7.7,7:7"),
                            QStringLiteral("11111"),
                            QStringLiteral("98765432")};

const Qt::Alignment kAlignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
// Where a label starts between pixels: a painter moved by a fraction.
const double kOffsets[] = {0, 0.25, 0.5, 1.0 / 3};

struct Drawn {
    QImage image;
    FittedText fitted;
};

// The text fitted into width and drawn at the top of a field offset by dx, through figures
// or (null) by shaping.
Drawn draw(const QFont& design, const QString& text, int width, Qt::Alignment alignment, double dx,
           FigureGlyphs* figures) {
    Drawn drawn{QImage(width + 80, 70, QImage::Format_ARGB32_Premultiplied), {}};
    drawn.image.fill(Qt::white);
    drawn.fitted = fitText(design, text, width, &drawn.image, figures);
    QPainter painter(&drawn.image);
    painter.setPen(Qt::black);
    painter.translate(dx, 0);
    drawFittedText(painter, QRect(30, 6, width, 60), alignment, drawn.fitted, design, false);
    return drawn;
}

// Every figure drawn both ways in design, fitting its field and shrunk into a narrower one:
// the same fit, the same pixels, and the kept glyphs used.
void expectBothWaysAlike(const QFont& design, FigureGlyphs& figures, const double* offsets,
                         std::size_t offsetCount, int fieldWidth = 0) {
    for (const QString& text : kFigures) {
        const QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
        const double natural = QFontMetricsF(design, &device).horizontalAdvance(text);
        std::vector<int> widths{fieldWidth > 0 ? fieldWidth : static_cast<int>(natural) + 3,
                                static_cast<int>(natural * 0.7)};
        for (const int width : widths)
            for (const Qt::Alignment alignment : kAlignments)
                for (std::size_t o = 0; o < offsetCount; ++o) {
                    SCOPED_TRACE(text.toStdString() + " in " + std::to_string(width) + " px, " +
                                 std::to_string(alignment) + ", moved " +
                                 std::to_string(offsets[o]));
                    const Drawn shaped = draw(design, text, width, alignment, offsets[o], nullptr);
                    fitText(design, text, width, &shaped.image, &figures); // a size seen before
                    const Drawn kept = draw(design, text, width, alignment, offsets[o], &figures);
                    ASSERT_TRUE(kept.fitted.figure) << "the kept glyphs are used";
                    EXPECT_EQ(kept.fitted.font, shaped.fitted.font) << "the same fit";
                    EXPECT_EQ(kept.fitted.overflows, shaped.fitted.overflows);
                    ASSERT_EQ(kept.image, shaped.image);
                }
    }
}

class FigureGlyphsTest : public ::testing::Test {
protected:
    QApplication& app = application();
};

TEST_F(FigureGlyphsTest, DrawTheShapedPixelsInTheDejaVuFaces) {
    FigureGlyphs figures;
    const QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    for (const char* family : {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"})
        for (const bool bold : {false, true})
            for (const double pixels : {9.0, 11.0, 12.5, 13.0, 16.0, 21.0, 33.0}) {
                SCOPED_TRACE(std::string(family) + (bold ? " bold " : " ") +
                             std::to_string(pixels) + " px");
                QFont design{QString::fromLatin1(family)};
                design.setBold(bold);
                design.setPointSizeF(pixels * 72 / device.logicalDpiY());
                expectBothWaysAlike(design, figures, kOffsets, std::size(kOffsets));
            }
}

// The sample's labels at each screen width, in the faces the line maps their fonts to.
class SampleFiguresAt : public ::testing::TestWithParam<int> {
protected:
    QApplication& app = application();
    TempLine line;
    QtEventLoop loop;
};

TEST_P(SampleFiguresAt, DrawTheShapedPixels) {
    platform::LineHost host(
        {line.path(), {{"parameter<.aufloesung>", Value(std::int16_t(GetParam()))}}}, loop);
    host.createControl();
    loop.runUntilIdle();
    host.show();
    loop.runUntilIdle();
    const auto& settings = host.platform().settings();
    const TwipsPerPixel tpp{settings.twipsPerPixel, settings.twipsPerPixel};
    FontCache fonts;
    fonts.setSubstitutes(settings.fontSubstitutes);
    FigureGlyphs figures;
    std::set<std::pair<QString, int>> seen;
    for (const auto& entry : host.scene().objects()) {
        const auto* label = dynamic_cast<const platform::SceneLabel*>(entry.object.get());
        if (label == nullptr || !label->placement().visible)
            continue;
        const QFont& design = fonts.font(label->font().attributes(), tpp.y, 96);
        const int width = pixelRect(label->placement(), tpp).width();
        if (width <= 0 || !seen.insert({design.key(), width}).second)
            continue;
        SCOPED_TRACE(design.key().toStdString() + " in a label " + std::to_string(width) +
                     " px wide");
        const double offsets[] = {0, 0.5};
        expectBothWaysAlike(design, figures, offsets, std::size(offsets), width);
    }
    EXPECT_GE(seen.size(), 3u) << "the sample's labels were walked";
}

INSTANTIATE_TEST_SUITE_P(SampleLine, SampleFiguresAt, ::testing::Values(800, 1024, 1280));

// Texts the kept glyphs cannot place exactly, and painters they do not draw for, are shaped
// and drawn as before.
TEST_F(FigureGlyphsTest, AnythingElseIsShapedAsBefore) {
    const QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    QFont design(QStringLiteral("DejaVu Sans"));
    design.setPointSizeF(15 * 72 / device.logicalDpiY());
    QFont underlined = design;
    underlined.setUnderline(true);
    struct Row {
        const char* name;
        QString text;
        QFont font;
    };
    const Row rows[] = {
        {"a unit", QStringLiteral("12 kg"), design},
        {"a space at the start", QStringLiteral(" 12"), design},
        {"a space at the end", QStringLiteral("12 "), design},
        {"Arabic-Indic digits", QStringLiteral("\u0661\u0662\u0663"), design},
        {"a minus sign", QStringLiteral("\u22125"), design},
        {"a fraction", QStringLiteral("\u00BD"), design},
        {"a tab", QStringLiteral("12\t3"), design},
        {"a line through the text", QStringLiteral("12:34"), underlined},
    };
    FigureGlyphs figures;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Drawn shaped = draw(row.font, row.text, 150, Qt::AlignLeft, 0.5, nullptr);
        const Drawn kept = draw(row.font, row.text, 150, Qt::AlignLeft, 0.5, &figures);
        EXPECT_EQ(kept.image, shaped.image);
        if (!row.font.underline()) {
            EXPECT_FALSE(kept.fitted.figure);
        }
    }

    // A figure kept, drawn by a painter it was not laid out for: as the shaped line draws it.
    fitText(design, QStringLiteral("12:34"), 150, &device, &figures);
    const FittedText fitted = fitText(design, QStringLiteral("12:34"), 150, &device, &figures);
    ASSERT_TRUE(fitted.figure);
    enum class Painter { Scaled, RightToLeft, OtherResolution };
    for (const Painter kind : {Painter::Scaled, Painter::RightToLeft, Painter::OtherResolution}) {
        SCOPED_TRACE(static_cast<int>(kind));
        FittedText kept = fitted;
        FittedText shaped = fitted;
        shaped.figure = nullptr;
        kept.rightToLeft = shaped.rightToLeft = kind == Painter::RightToLeft;
        const auto paint = [&](const FittedText& text) {
            QImage image(300, 120, QImage::Format_ARGB32_Premultiplied);
            if (kind == Painter::OtherResolution) {
                image.setDotsPerMeterX(device.dotsPerMeterX() * 2);
                image.setDotsPerMeterY(device.dotsPerMeterY() * 2);
            }
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setPen(Qt::black);
            if (kind == Painter::Scaled)
                painter.scale(1.3, 1.3);
            drawFittedText(painter, QRect(10, 5, 120, 40), Qt::AlignLeft, text, design, false);
            return image;
        };
        EXPECT_EQ(paint(kept), paint(shaped));
    }
}

// Faces made from DejaVu Sans's figures with layout rules of their own, by
// tests/data/fonts/make_figure_fonts.py, loaded for the test alone.
class MadeFace : public FigureGlyphsTest {
protected:
    QFont load(const char* name, double pixels) {
        const QString path = QStringLiteral(ROTAVIST_TEST_DATA_DIR "/fonts/") +
                             QString::fromLatin1(name) + QStringLiteral(".ttf");
        m_id = QFontDatabase::addApplicationFont(path);
        EXPECT_GE(m_id, 0) << path.toStdString();
        const QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
        QFont font{QString::fromLatin1(name)};
        font.setPointSizeF(pixels * 72 / device.logicalDpiY());
        return font;
    }
    void TearDown() override {
        if (m_id >= 0)
            QFontDatabase::removeApplicationFont(m_id);
        m_id = -1;
    }

private:
    int m_id = -1;
};

TEST_F(MadeFace, PairKerningIsAddedAsTheShaperAddsIt) {
    for (const double pixels : {11.0, 13.0, 20.0}) {
        SCOPED_TRACE(pixels);
        const QFont design = load("FiguresKerned", pixels);
        const QRawFont face = QRawFont::fromFont(design);
        ASSERT_EQ(face.familyName(), QStringLiteral("FiguresKerned"));
        EXPECT_TRUE(
            laysOutPairwise(face, face.glyphIndexesForString(QStringLiteral("0123456789.:/"))));
        const QFontMetricsF metrics(design);
        ASSERT_NE(metrics.horizontalAdvance(QStringLiteral("11")),
                  2 * metrics.horizontalAdvance(QStringLiteral("1")))
            << "the face kerns";
        FigureGlyphs figures;
        const double offsets[] = {0, 1.0 / 3};
        expectBothWaysAlike(design, figures, offsets, std::size(offsets));
        TearDown();
    }
}

TEST_F(MadeFace, ARuleInContextIsLeftToTheShaper) {
    const QFont design = load("FiguresContextual", 16);
    const QRawFont face = QRawFont::fromFont(design);
    ASSERT_EQ(face.familyName(), QStringLiteral("FiguresContextual"));
    EXPECT_FALSE(laysOutPairwise(face, face.glyphIndexesForString(QStringLiteral("1:"))));
    FigureGlyphs figures;
    const QString text = QStringLiteral("11:10");
    for (int round = 0; round < 2; ++round) {
        const Drawn shaped = draw(design, text, 150, Qt::AlignLeft, 0, nullptr);
        const Drawn kept = draw(design, text, 150, Qt::AlignLeft, 0, &figures);
        EXPECT_FALSE(kept.fitted.figure);
        EXPECT_EQ(kept.image, shaped.image);
    }
}

// A face is kept from the second time its size is asked for; a size asked for once (a shrunk
// caption's probe) is shaped and leaves nothing behind.
TEST_F(FigureGlyphsTest, AFaceIsKeptWhenItsSizeComesBack) {
    const QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    QFont design(QStringLiteral("DejaVu Sans"));
    design.setPointSizeF(17 * 72 / device.logicalDpiY());
    FigureGlyphs figures;
    EXPECT_FALSE(figures.layOut(design, device, QStringLiteral("12.5")));
    const auto line = figures.layOut(design, device, QStringLiteral("12.5"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->advance, QFontMetricsF(design, &device).horizontalAdvance("12.5"));
    EXPECT_TRUE(figures.layOut(design, device, QStringLiteral("3:07")));
}

// The layout rules of the DejaVu faces leave figures alone but for pair kerning; a ligature
// all of whose parts are in the text, or a mark, is refused.
TEST_F(FigureGlyphsTest, FacesAreReadForRulesBeyondPairKerning) {
    struct Row {
        const char* family;
        QString characters;
        bool pairwise;
    };
    const Row rows[] = {
        {"DejaVu Sans", QStringLiteral("0123456789.,:-+%/ "), true},
        {"DejaVu Serif", QStringLiteral("0123456789.,:-+%/ "), true},
        {"DejaVu Sans Mono", QStringLiteral("0123456789.,:-+%/ "), true},
        {"DejaVu Sans", QStringLiteral("fi"), false},
        {"DejaVu Sans", QStringLiteral("f"), false}, // "ff" joins
        {"DejaVu Sans", QStringLiteral("e\u0301"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.family) + " " + row.characters.toStdString());
        QFont font{QString::fromLatin1(row.family)};
        font.setPixelSize(14);
        const QRawFont face = QRawFont::fromFont(font);
        EXPECT_EQ(laysOutPairwise(face, face.glyphIndexesForString(row.characters)), row.pairwise);
    }
}

} // namespace
} // namespace rotavist::qt::testing

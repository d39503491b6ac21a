// A text too wide for its field: drawn smaller as little as needed, never below the legible
// minimum, then shortened at its logical end with "…"; a figure is never shortened.
#include "qt_test_support.h"

#include "rotavist/qt/text_fit.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace rotavist::qt::testing {
namespace {

// Fitting and measuring both go through the one device held here, so a width asked of fitText can
// be compared with the advance measured afterwards. Tests that paint pass the painted image to
// fitText instead, because its resolution is the one the painter will use.
class TextFit : public ::testing::Test {
protected:
    // Declared first, so it is initialised before the image and before a test builds a font; Qt's
    // font classes need a running application.
    QApplication& app = application();
    // One pixel is enough: it is not painted on, it lends its dots per inch to the font metrics.
    const QImage device{1, 1, QImage::Format_RGB32};
    // The size is given in pixels but set in points, so the device's resolution turns it back into
    // the wanted pixels: at 96 dots per inch 24 pixels become 24 * 72 / 96 = 18 points.
    QFont font(double pixels) const {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(pixels * 72 / device.logicalDpiY());
        return f;
    }
    double advance(const FittedText& fitted) const {
        return QFontMetricsF(fitted.font, &device).horizontalAdvance(fitted.text);
    }
};

TEST_F(TextFit, ShrinksJustEnoughToFit) {
    const QString text = QStringLiteral("Geschwindigkeitsklasse (Stück/min)");
    const QFont design = font(24);
    const double natural = QFontMetricsF(design, &device).horizontalAdvance(text);

    // The cast cuts the fraction off, so one pixel is added to be sure the text fits: a natural
    // width of 400.6 is tried in 401, not in 400.
    const FittedText fits = fitText(design, text, static_cast<int>(natural) + 1, &device);
    EXPECT_EQ(fits.font, design);
    EXPECT_FALSE(fits.shrunk());
    // Four fifths of the natural width calls for roughly 24 * 0.8 = 19 pixels, a size expected to
    // be still legible, so the text must shrink without losing its end.
    const int width = static_cast<int>(natural * 0.8);
    const FittedText smaller = fitText(design, text, width, &device);
    EXPECT_TRUE(smaller.shrunk());
    EXPECT_FALSE(smaller.elided);
    EXPECT_EQ(smaller.text, text);
    EXPECT_LE(advance(smaller), width);
    // The upper bound alone would pass for a text dropped straight to the minimum size; this lower
    // bound demands that at least nine tenths of the width is used.
    EXPECT_GT(advance(smaller), width * 0.9) << "no smaller than needed";
}

TEST_F(TextFit, BelowTheLegibleMinimumAWordTextLosesItsEnd) {
    struct Row {
        const char* name;
        QString text;
        double designPixels;
    };
    // Two wide captions, one in each reading direction, and a text whose design size is already
    // tiny. At 60 pixels of width shrinking is not enough for these, so they must be elided.
    const Row rows[] = {
        {"German", QStringLiteral("Geschwindigkeitsklasse (Stück/min)"), 24},
        {"Arabic",
         QStringLiteral("\u0645\u062A\u0648\u0633\u0637 \u0627\u0644\u0633\u0631\u0639"
                        "\u0629 (\u0642\u0637\u0639\u0629/\u062F\u0642\u064A\u0642\u0629)"),
         24},
        {"designed below the minimum", QStringLiteral("Geschwindigkeitsklasse"), 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const FittedText fitted = fitText(font(row.designPixels), row.text, 60, &device);
        // The smaller of the two sizes is the floor: a text designed at 6 pixels may stay at 6 and
        // need not be raised to the legible minimum. The 0.01 allows for rounding between points
        // and pixels.
        EXPECT_GE(fitted.pixels, std::min(kLegiblePixels, row.designPixels) - 0.01);
        EXPECT_TRUE(fitted.elided);
        EXPECT_FALSE(fitted.overflows);
        EXPECT_LE(advance(fitted), 60);
        // Stops the test here on failure, since the next step cuts off the last character on the
        // assumption that it is the ellipsis. The end is meant in reading order, so for Arabic it
        // is also the last character of the string, though it is drawn at the left.
        ASSERT_TRUE(fitted.text.endsWith(QChar(0x2026))) << "the logical end is shortened";
        // Arabic letters keep their joined form before the ellipsis (a zero-width joiner).
        QString kept = fitted.text.chopped(1);
        // The joiner is not part of the row's text, so it has to go before the prefix comparison,
        // which would fail on it.
        if (kept.endsWith(QChar(0x200D)))
            kept.chop(1);
        EXPECT_TRUE(row.text.startsWith(kept)) << "its start is kept";
        // The direction must be that of the whole text, not one worked out again from what is left
        // after shortening.
        EXPECT_EQ(fitted.rightToLeft, row.text.isRightToLeft());
    }
}

// A time or number cut short would still read as a value, but a wrong one. In 20 pixels these
// figures cannot fit even at the smallest size, so the result keeps the text whole, stops at the
// legible minimum and reports the overflow.
TEST_F(TextFit, AFigureIsNeverShortened) {
    for (const QString& figure : {QStringLiteral("12:34:56"), QStringLiteral("1234.5"),
                                  QStringLiteral("06:00:00-14:00:00")}) {
        SCOPED_TRACE(figure.toStdString());
        EXPECT_TRUE(isFigure(figure));
        const FittedText fitted = fitText(font(24), figure, 20, &device);
        EXPECT_EQ(fitted.text, figure);
        EXPECT_FALSE(fitted.elided);
        EXPECT_TRUE(fitted.overflows);
        EXPECT_NEAR(fitted.pixels, kLegiblePixels, 0.5);
    }
    // Digits and a dash alone do not decide it: with a unit behind them the text counts as words
    // and may be shortened.
    EXPECT_FALSE(isFigure(QStringLiteral("0-50 /min")));
}

// Right aligned and right to left, the shortened caption keeps its start at the right edge
// and ends in "…" at the left, all of it inside the field.
TEST_F(TextFit, AShortenedRightToLeftCaptionStaysInsideItsField) {
    // The image is much wider than the field, which covers x 100 to 159, so ink that strays to
    // either side lands on the image and is found by the scan below.
    QImage image(300, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRect field(100, 0, 60, 40);
    const QString text = QStringLiteral("\u0645\u062A\u0648\u0633\u0637 \u0627\u0644\u0633\u0631"
                                        "\u0639\u0629 (\u0642\u0637\u0639\u0629/\u062F\u0642\u064A"
                                        "\u0642\u0629)");
    const QFont design = font(20);
    const FittedText fitted = fitText(design, text, field.width(), &image);
    ASSERT_TRUE(fitted.elided);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.setPen(Qt::black);
        drawFittedText(painter, field, Qt::AlignRight, fitted, design, false);
    }
    // Both start beyond the opposite edge, so the first inked pixel replaces them. If nothing was
    // drawn, right stays at -1 and the checks on the right edge fail.
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GE(left, field.left());
    EXPECT_LE(right, field.right());
    // The last pixel of the field is 159, so ink must reach at least 154; the slack leaves room
    // for the blank margin a glyph carries at its side.
    EXPECT_GT(right, field.right() - 6) << "right aligned";

    // The ellipsis alone, drawn where the caption's left end is.
    QImage dots(300, 40, QImage::Format_RGB32);
    dots.fill(Qt::white);
    {
        QPainter painter(&dots);
        painter.setPen(Qt::black);
        // Copying the fitted caption keeps its font and size, so the lone ellipsis has the same
        // dots as the one at the caption's end.
        FittedText ellipsis = fitted;
        ellipsis.text = QString(QChar(0x2026));
        drawFittedText(painter, QRect(left, 0, 200, 40), Qt::AlignLeft, ellipsis, design, false);
    }
    // Counts the ellipsis's dots and how many of them are inked in the caption's image too. Half
    // is enough, because the two may sit a fraction of a pixel apart and their soft edges then
    // differ.
    int same = 0, inked = 0;
    const int dotsWidth = QFontMetricsF(fitted.font, &image).horizontalAdvance(QChar(0x2026));
    for (int y = 0; y < 40; ++y)
        for (int x = left; x < left + dotsWidth; ++x)
            if (dots.pixelColor(x, y) != QColor(Qt::white)) {
                ++inked;
                same += image.pixelColor(x, y) != QColor(Qt::white);
            }
    ASSERT_GT(inked, 0);
    EXPECT_GT(same, inked / 2) << "the ellipsis stands at the left";
}

// A fitted text keeps its layout for the next paint; drawn from it, first and again, it has the
// very pixels of the painter's own drawText in the same box.
TEST_F(TextFit, AKeptLayoutDrawsTheSamePixelsAsDrawText) {
    const QString arabic = QStringLiteral("\u0645\u062A\u0648\u0633\u0637 \u0627\u0644\u0633"
                                          "\u0631\u0639\u0629");
    // Besides both directions and a figure, the list holds what a kept layout could treat
    // differently from drawText: a trailing space, a line break and a letter outside ASCII. With
    // two widths, three alignments and centring on or off this makes 72 cases.
    const QString texts[] = {QStringLiteral("Geschwindigkeitsklasse (Stück/min)"),
                             arabic,
                             QStringLiteral("06:00:00-14:00:00"),
                             QStringLiteral("Summe "),
                             QStringLiteral("two\nlines"),
                             QStringLiteral("Ø 87,5 %")};
    const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    const QRect field(40, 7, 150, 31);
    for (const QString& text : texts)
        for (const int width : {field.width(), 60})
            for (const Qt::Alignment alignment : alignments)
                for (const bool centred : {false, true}) {
                    SCOPED_TRACE(text.toStdString() + " in " + std::to_string(width) + ", " +
                                 std::to_string(alignment) + (centred ? ", centred" : ""));
                    // Larger than the field, so text running past its edges is compared as well.
                    QImage expected(240, 50, QImage::Format_ARGB32_Premultiplied);
                    expected.fill(Qt::white);
                    QImage drawn = expected;
                    const QRect area(field.topLeft(), QSize(width, field.height()));
                    const QFont design = font(20);
                    const FittedText fitted = fitText(design, text, width, &drawn);
                    {
                        QPainter painter(&expected);
                        QRect box = area;
                        // Without centring, the text is centred in one line of the design font at
                        // the top of the area rather than in the full height. A shrunk text thus
                        // stays at the middle of the line it would have filled at its design size.
                        if (!centred)
                            box.setHeight(static_cast<int>(
                                std::ceil(QFontMetricsF(design, &expected).height())));
                        // drawText takes the paragraph's direction from the painter, so it has to
                        // be set from the fitted text; AlignAbsolute below then keeps left as left
                        // where Qt would mirror it for right to left.
                        painter.setLayoutDirection(fitted.rightToLeft ? Qt::RightToLeft
                                                                      : Qt::LeftToRight);
                        painter.setFont(fitted.font);
                        painter.drawText(
                            box, static_cast<int>(alignment | Qt::AlignAbsolute | Qt::AlignVCenter),
                            fitted.text);
                    }
                    const auto draw = [&](const FittedText& text) {
                        drawn.fill(Qt::white);
                        QPainter painter(&drawn);
                        drawFittedText(painter, area, alignment, text, design, centred);
                    };
                    // Both rounds pass the same object by reference, so whatever the first paint
                    // keeps in it is there for the second.
                    for (int round = 0; round < 2; ++round) {
                        draw(fitted);
                        EXPECT_EQ(drawn, expected) << "round " << round;
                    }
                    // A copy given another text after a paint draws that text, not the kept one.
                    FittedText other = fitted;
                    other.text = QStringLiteral("Anderes");
                    draw(other);
                    EXPECT_NE(drawn, expected);
                }
}

} // namespace
} // namespace rotavist::qt::testing

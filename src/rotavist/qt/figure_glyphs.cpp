/*
 * Lays out short numeric captions by adding up stored advances and pair corrections instead of
 * shaping each text. A request passes the character test, then the lookup of its face, and only
 * then the summing; a null at any stage tells the caller to shape the text itself. Faces and their
 * measurements are gathered on demand and shared by later calls, with all widths held as whole
 * 1/64 pixels.
 */
#include "rotavist/qt/figure_glyphs.h"

#include "rotavist/qt/pairwise_layout.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QTextLayout>
#include <QTextLine>

#include <algorithm>
#include <cmath>

namespace rotavist::qt {

namespace {

// A character's place in this string is its index in the glyph, advance and kerning tables, so the
// string must keep exactly kCharacters entries.
constexpr char16_t kFigureCharacters[] = u"0123456789.,:-+%/ ";

std::ptrdiff_t characterIndex(QChar c) {
    for (std::ptrdiff_t i = 0; kFigureCharacters[i] != 0; ++i)
        if (kFigureCharacters[i] == c.unicode())
            return i;
    return -1;
}

// A shaped width in the layout's own units: QFixed's 1/64 px, which qreal holds exactly.
int sixtyFourths(qreal pixels) {
    return static_cast<int>(std::lround(pixels * 64));
}

int shapedAdvance(const QFont& font, const QString& text) {
    return sixtyFourths(QFontMetricsF(font).horizontalAdvance(text));
}

} // namespace

bool isPlainFigure(const QString& text) {
    // Spaces at either end the painter measures apart from the line.
    return !text.isEmpty() && !text.front().isSpace() && !text.back().isSpace() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return characterIndex(c) >= 0; });
}

// A face is built on its second request and then found by the first loop. The pointer returned
// holds only until a later call clears the full list, so it must not be kept between calls.
FigureGlyphs::Face* FigureGlyphs::faceOf(const QRawFont& raw, const QFont& font) {
    for (const auto& face : m_faces)
        if (face->raw == raw)
            return face.get();
    const auto seen = std::find(m_seenOnce.begin(), m_seenOnce.end(), raw);
    if (seen == m_seenOnce.end()) {
        if (m_seenOnce.size() >= kMaxFaces)
            m_seenOnce.clear();
        m_seenOnce.push_back(raw);
        return nullptr;
    }
    m_seenOnce.erase(seen);
    if (m_faces.size() >= kMaxFaces)
        m_faces.clear();
    auto face = std::make_unique<Face>();
    face->raw = raw;
    const QString characters = QString::fromUtf16(kFigureCharacters);
    const QList<quint32> glyphs = raw.glyphIndexesForString(characters);
    // Glyph 0 is the font's sign for a missing character; one such glyph, or a count other than
    // one per character, rules the face out.
    const bool complete =
        glyphs.size() == static_cast<qsizetype>(kCharacters) &&
        std::none_of(glyphs.begin(), glyphs.end(), [](quint32 g) { return g == 0; });
    // A face that fails is stored as well, so the costly test is not repeated each time it is
    // asked for.
    face->pairwise = complete && laysOutPairwise(raw, glyphs);
    if (face->pairwise) {
        std::copy(glyphs.begin(), glyphs.end(), face->glyph.begin());
        // Zero is a real value for a kerning, so unmeasured entries carry a marker of their own.
        face->advance.fill(kUnknown);
        for (auto& row : face->kerning)
            row.fill(kUnknown);
        // The line's ascent and descent as the layout takes them from the face.
        QTextLayout layout(QStringLiteral("0"), font);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        face->ascent = sixtyFourths(line.ascent());
        face->descent = sixtyFourths(line.descent());
    }
    m_faces.push_back(std::move(face));
    return m_faces.back().get();
}

int FigureGlyphs::advance(Face& face, const QFont& font, std::size_t character) {
    int& kept = face.advance[character];
    if (kept == kUnknown)
        kept = shapedAdvance(font, QString(QChar(kFigureCharacters[character])));
    return kept;
}

// The correction is the shaped pair less both single widths: a pair of 1120 made of two characters
// of 576 gives -32, which draws them half a pixel closer.
int FigureGlyphs::kerning(Face& face, const QFont& font, std::size_t left, std::size_t right) {
    int& kept = face.kerning[left][right];
    if (kept == kUnknown) {
        const QChar pair[] = {QChar(kFigureCharacters[left]), QChar(kFigureCharacters[right])};
        kept = shapedAdvance(font, QString(pair, 2)) - advance(face, font, left) -
               advance(face, font, right);
    }
    return kept;
}

std::shared_ptr<const FigureLine>
FigureGlyphs::layOut(const QFont& design, const QPaintDevice& device, const QString& text) {
    if (!isPlainFigure(text))
        return nullptr;
    // Resolved for the device first, since its resolution decides the pixel size and with it the
    // raw font looked up.
    const QFont font(design, &device);
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return nullptr;
    Face* kept = faceOf(raw, font);
    if (kept == nullptr || !kept->pairwise)
        return nullptr;
    Face& face = *kept;
    QList<quint32> glyphs(text.size());
    QList<QPointF> positions(text.size());
    // Summing in whole 1/64 pixels avoids rounding drift. With two characters of 576 and a kerning
    // of -32, the second starts at 544, or 8.5 pixels, and the line ends at 1120, or 17.5 pixels.
    int x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto c = static_cast<std::size_t>(characterIndex(text[i]));
        glyphs[i] = face.glyph[c];
        positions[i] = QPointF(x / 64.0, 0);
        x += advance(face, font, c);
        // The last character has no right neighbour, so it adds its advance alone.
        if (i + 1 < text.size())
            x += kerning(face, font, c, static_cast<std::size_t>(characterIndex(text[i + 1])));
    }
    auto line = std::make_shared<FigureLine>();
    line->text = text;
    line->font = font;
    line->dpi = device.logicalDpiY();
    line->glyphs.setRawFont(raw);
    line->glyphs.setGlyphIndexes(glyphs);
    line->glyphs.setPositions(positions);
    line->advance = x / 64.0;
    line->ascent = face.ascent / 64.0;
    line->descent = face.descent / 64.0;
    return line;
}

} // namespace rotavist::qt

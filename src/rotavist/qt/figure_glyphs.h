// A figure's caption (digits and their signs) placed without shaping: what shaping gives each
// of its characters and each pair of them is kept per face, so a new figure's glyphs and
// positions are sums, the very ones a laid-out line draws. Where a face might substitute or
// move these characters in context, or lacks one, nothing is kept and the text is shaped.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QString>

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

class QPaintDevice;

namespace rotavist::qt {

// A figure's line in one face: glyphs from the start of its baseline, in 1/64 pixels as the
// layout counts.
struct FigureLine {
    QString text;
    QFont font; // as resolved for a device of dpi: what picks the face
    int dpi = 0;
    QGlyphRun glyphs;
    qreal advance = 0; // the line's width, as QTextLine and QFontMetricsF give it
    qreal ascent = 0;
    qreal descent = 0;
};

// Whether the text is of the characters a figure line may hold, none a space at either end.
bool isPlainFigure(const QString& text);

class FigureGlyphs {
public:
    // The text laid out in font on the device, or null where only shaping lays it out exactly.
    std::shared_ptr<const FigureLine> layOut(const QFont& font, const QPaintDevice& device,
                                             const QString& text);

private:
    static constexpr std::size_t kCharacters = 18;
    static constexpr int kUnknown = 0x7fffffff;
    struct Face {
        QRawFont raw;
        bool pairwise = false;
        int ascent = 0, descent = 0; // 1/64 px
        std::array<quint32, kCharacters> glyph{};
        std::array<int, kCharacters> advance{};
        std::array<std::array<int, kCharacters>, kCharacters> kerning{};
    };
    // The face kept for raw, or null the first time it is asked for: keeping a face costs some
    // shapings, which only a size drawn again pays back (a shrunk caption's probes are not).
    Face* faceOf(const QRawFont& raw, const QFont& font);
    int advance(Face& face, const QFont& font, std::size_t character);
    int kerning(Face& face, const QFont& font, std::size_t left, std::size_t right);

    // Shrunk captions bring new sizes: the faces start afresh beyond this many.
    static constexpr std::size_t kMaxFaces = 16;
    std::vector<std::unique_ptr<Face>> m_faces;
    std::vector<QRawFont> m_seenOnce;
};

} // namespace rotavist::qt

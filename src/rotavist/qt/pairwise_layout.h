// Whether a face's layout tables leave some glyphs alone but for kerning of adjacent pairs:
// then a text of only those glyphs lays out as the sum of each glyph's own advance and each
// adjacent pair's kerning, which lets a changing figure be placed without shaping it.
#pragma once

#include <QList>
#include <QRawFont>

namespace rotavist::qt {

// True where no layout rule the shaper applies by default substitutes, moves or attaches any
// of glyphs, or lets its context reach beyond an adjacent pair; the only rules left on them
// change the first glyph's advance of an adjacent pair. False for any table not understood.
bool laysOutPairwise(const QRawFont& face, const QList<quint32>& glyphs);

} // namespace rotavist::qt

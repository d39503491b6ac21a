// The colours of the speed classes in a report's charts: one per display row, told apart in
// print and in grey.
#pragma once

#include "rotavist/core/control/shift_record.h"

#include <QColor>

#include <array>

namespace rotavist::qt {

inline const std::array<QColor, record::kRows> kClassColours = {
    QColor(0x1b, 0x4f, 0x9c), QColor(0x2e, 0x8b, 0x57), QColor(0xe0, 0x8a, 0x00),
    QColor(0xb2, 0x22, 0x22), QColor(0x6a, 0x3d, 0x9a), QColor(0x00, 0x8b, 0x8b),
    QColor(0x8b, 0x5a, 0x2b), QColor(0xd0, 0x4a, 0x9c)};

// Row 1..kRows.
inline const QColor& classColour(int row) {
    return kClassColours[static_cast<std::size_t>(row - 1) % kClassColours.size()];
}

inline const QColor kTrendColour(0x1b, 0x4f, 0x9c);

} // namespace rotavist::qt

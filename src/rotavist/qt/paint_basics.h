// What the component painters share: the components' own colours, raised edges, alignment
// cells, fitted pictures and the lookups of a component's members.
#pragma once

#include "rotavist/platform/framework/scene_object.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <string>

class QPainter;

namespace rotavist::qt {

// The components' own colours, not the control's.
inline const QColor kFooterFace(0xC8, 0xCC, 0xD2);
inline const QColor kLight(0xF4, 0xF4, 0xF4);
inline const QColor kDark(0x20, 0x20, 0x20);
inline const QColor kDisabledText(0x80, 0x80, 0x80);

inline const QColor kPanelFace(0xEC, 0xEE, 0xF1);
inline const QColor kPanelTitle(0x2F, 0x4F, 0x7F);

inline constexpr double kBevelTwips = 30; // two pixels at 15 twips per pixel

int dpiOf(const QPainter& painter);

// Raised or sunk edges of a key, light above and left when raised.
void paintBevel(QPainter& painter, const QRect& rect, int width, const QColor& topLeft,
                const QColor& bottomRight);

// Alignments 0..8: left, centre, right in the top, middle and bottom row.
Qt::Alignment cellAlignment(std::int16_t alignment);

QPoint alignedCorner(const QRect& area, const QSize& size, Qt::Alignment alignment);

// A picture centred in an area, made smaller (never larger) to fit it.
void drawFitted(QPainter& painter, const QImage& image, const QRect& area, double opacity = 1);

// A member's value, or the fallback when the component has no such member.
bool boolMember(platform::SceneObject& object, const char* name, bool fallback);
std::int32_t longMember(platform::SceneObject& object, const char* name, std::int32_t fallback);
std::string textMember(platform::SceneObject& object, const char* name);

QString qtText(const std::string& text);

// A raised key of the host's own panels (the shift selection, messages): its text centred,
// greyed when it cannot be pressed.
void paintPanelKey(QPainter& painter, const QRect& key, const QString& text, bool enabled,
                   int bevel, const QFont& font);

} // namespace rotavist::qt

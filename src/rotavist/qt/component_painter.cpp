#include "rotavist/qt/component_painter.h"

#include "rotavist/platform/components/footer_component.h"
#include "rotavist/platform/components/header_component.h"
#include "rotavist/platform/components/key_component.h"
#include "rotavist/platform/components/shift_select_component.h"
#include "rotavist/platform/components/vws_index_component.h"
#include "rotavist/platform/framework/component_host.h"
#include "rotavist/qt/component_geometry.h"
#include "rotavist/qt/contrast.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>

namespace rotavist::qt {

namespace {

// The components' own colours, not the control's.
const QColor kFooterBand(0x2B, 0x2F, 0x36);
const QColor kFooterFace(0xC8, 0xCC, 0xD2);
const QColor kFooterIdle(0x5A, 0x5F, 0x68);
const QColor kHeaderTop(0x33, 0x3A, 0x46);
const QColor kHeaderBottom(0x1C, 0x21, 0x29);
const QColor kButtonFace(0x4A, 0x53, 0x61);
const QColor kButtonCurrent(0xE8, 0xB0, 0x30);
const QColor kLight(0xF4, 0xF4, 0xF4);
const QColor kDark(0x20, 0x20, 0x20);
const QColor kPanelFace(0xEC, 0xEE, 0xF1);
const QColor kPanelTitle(0x2F, 0x4F, 0x7F);
const QColor kRowChosen(0xCF, 0xDE, 0xF3);
const QColor kRowCursor(0x2F, 0x6F, 0xC8);
const QColor kDisabledText(0x80, 0x80, 0x80);

constexpr double kBevelTwips = 30; // two pixels at 15 twips per pixel
// Below this contrast with its face a caption gets an outline; the outline itself is made to
// stand out from the face by the larger ratio that body text asks for.
constexpr double kLegibleContrast = 3.0;
constexpr double kOutlineContrast = 4.5;
constexpr double kOutlineTwips = 30;

int dpiOf(const QPainter& painter) {
    return painter.device() ? painter.device()->logicalDpiY() : 96;
}

// Alignments 0..8: left, centre, right in the top, middle and bottom row.
Qt::Alignment cellAlignment(std::int16_t alignment) {
    const int column = alignment % 3;
    const int row = alignment / 3;
    const Qt::Alignment horizontal = column == 0   ? Qt::AlignLeft
                                     : column == 1 ? Qt::AlignHCenter
                                                   : Qt::AlignRight;
    const Qt::Alignment vertical = row == 0   ? Qt::AlignTop
                                   : row == 1 ? Qt::AlignVCenter
                                              : Qt::AlignBottom;
    return horizontal | vertical;
}

QPoint alignedCorner(const QRect& area, const QSize& size, Qt::Alignment alignment) {
    int x = area.left();
    if (alignment & Qt::AlignHCenter)
        x = area.left() + (area.width() - size.width()) / 2;
    else if (alignment & Qt::AlignRight)
        x = area.right() + 1 - size.width();
    int y = area.top();
    if (alignment & Qt::AlignVCenter)
        y = area.top() + (area.height() - size.height()) / 2;
    else if (alignment & Qt::AlignBottom)
        y = area.bottom() + 1 - size.height();
    return QPoint(x, y);
}

// A picture centred in an area, made smaller (never larger) to fit it.
void drawFitted(QPainter& painter, const QImage& image, const QRect& area, double opacity = 1) {
    QSize size = image.size();
    if (size.width() > area.width() || size.height() > area.height())
        size.scale(area.size(), Qt::KeepAspectRatio);
    const QRect target(alignedCorner(area, size, Qt::AlignCenter), size);
    painter.save();
    painter.setOpacity(opacity);
    if (size != image.size())
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, image);
    painter.restore();
}

bool boolMember(platform::SceneObject& object, const char* name, bool fallback) {
    try {
        return object.getByName(name).toBool();
    } catch (const Failure&) {
        return fallback;
    }
}

std::int32_t longMember(platform::SceneObject& object, const char* name, std::int32_t fallback) {
    try {
        return object.getByName(name).toInt32();
    } catch (const Failure&) {
        return fallback;
    }
}

std::string textMember(platform::SceneObject& object, const char* name) {
    try {
        return object.getByName(name).toText();
    } catch (const Failure&) {
        return {};
    }
}

QString qtText(const std::string& text) {
    return QString::fromStdString(text);
}

// One line of text with an outline around every letter, placed as drawText places it.
void drawOutlinedText(QPainter& painter, FontCache& fonts, const QRect& area,
                      Qt::Alignment alignment, const QString& text, const QColor& fill,
                      const QColor& outline, int width) {
    const QRect box = painter.boundingRect(area, static_cast<int>(alignment), text);
    const QFontMetrics metrics(painter.font());
    const QPainterPath& path =
        fonts.textOutline(painter.font(), text, QPointF(box.left(), box.top() + metrics.ascent()));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.strokePath(path,
                       QPen(outline, 2.0 * width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(path, fill);
    painter.restore();
}

} // namespace

void paintBevel(QPainter& painter, const QRect& rect, int width, const QColor& topLeft,
                const QColor& bottomRight) {
    if (width <= 0 || rect.isEmpty())
        return;
    const int w = std::min({width, rect.width() / 2, rect.height() / 2});
    const int x0 = rect.left(), y0 = rect.top();
    const int x1 = rect.right() + 1, y1 = rect.bottom() + 1;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(topLeft);
    painter.drawPolygon(QPolygon({QPoint(x0, y0), QPoint(x1, y0), QPoint(x1 - w, y0 + w),
                                  QPoint(x0 + w, y0 + w), QPoint(x0 + w, y1 - w), QPoint(x0, y1)}));
    painter.setBrush(bottomRight);
    painter.drawPolygon(
        QPolygon({QPoint(x1, y0), QPoint(x1, y1), QPoint(x0, y1), QPoint(x0 + w, y1 - w),
                  QPoint(x1 - w, y1 - w), QPoint(x1 - w, y0 + w)}));
    painter.restore();
}

ComponentPainter::ComponentPainter(PictureCache& pictures, FontCache& fonts)
    : m_pictures(pictures), m_fonts(fonts) {}

bool ComponentPainter::paintsOnTop(const platform::ComponentHost& host) {
    return dynamic_cast<const platform::ShiftSelectComponent*>(host.component().get()) != nullptr;
}

void ComponentPainter::paint(QPainter& painter, const platform::ComponentHost& host,
                             const QRect& rect, TwipsPerPixel tpp, const PickerView& picker) {
    auto* component = host.component().get();
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    if (auto* key = dynamic_cast<platform::KeyComponent*>(component))
        paintKey(painter, *key, rect, tpp);
    else if (auto* footer = dynamic_cast<platform::FooterComponent*>(component))
        paintFooter(painter, *footer, rect, tpp);
    else if (auto* header = dynamic_cast<platform::HeaderComponent*>(component))
        paintHeader(painter, *header, rect, tpp);
    else if (auto* title = dynamic_cast<platform::VWSIndexComponent*>(component))
        paintTitle(painter, *title, rect, tpp);
    else if (auto* selection = dynamic_cast<platform::ShiftSelectComponent*>(component))
        paintPicker(painter, *selection, rect, tpp, picker);
    else
        paintOther(painter, host, rect, tpp);
    painter.restore();
}

void ComponentPainter::paintKey(QPainter& painter, platform::KeyComponent& key, const QRect& rect,
                                TwipsPerPixel tpp) {
    const bool down = key.pressed();
    const QColor face = qtColour(key.colour(down ? "backcolortasteunten" : "backcolor"));
    painter.fillRect(rect, face);
    const QColor light = qtColour(key.colour("shadowcolortopleft"));
    const QColor dark = qtColour(key.colour("shadowcolorbottomright"));
    const int bevel = pixelLength(kBevelTwips, tpp.x);
    if (down)
        paintBevel(painter, rect, bevel, dark, light);
    else
        paintBevel(painter, rect, bevel, light, dark);
    QRect inner = rect.adjusted(bevel, bevel, -bevel, -bevel);
    if (down)
        inner.translate(1, 1); // a pressed key's face sinks in
    painter.setClipRect(rect.adjusted(bevel, bevel, -bevel, -bevel), Qt::IntersectClip);

    const Value& picture = key.picture();
    if (picture.isObject() && picture.object()) {
        const auto* file = dynamic_cast<const platform::PictureFile*>(picture.object().get());
        if (file != nullptr) {
            if (const QImage* image =
                    m_pictures.maskedImage(file->path(), key.colour("maskcolor"))) {
                const auto alignment =
                    cellAlignment(static_cast<std::int16_t>(longMember(key, "picalignment", 4)));
                painter.drawImage(alignedCorner(inner, image->size(), alignment), *image);
            }
        }
    }
    const std::string caption = key.caption();
    if (caption.empty())
        return;
    const bool enabled = boolMember(key, "enabled", true);
    painter.setFont(m_fonts.font(key.font(), tpp.y, dpiOf(painter)));
    const QColor text = enabled ? qtColour(key.colour("forecolor")) : kDisabledText;
    const auto alignment =
        cellAlignment(static_cast<std::int16_t>(longMember(key, "textalignment", 4)));
    if (contrastRatio(text, face) >= kLegibleContrast) {
        painter.setPen(text);
        painter.drawText(inner, static_cast<int>(alignment), qtText(caption));
        return;
    }
    // White on a light pressed face (the grey scheme) would all but vanish: the key's darker
    // shadow colour, darkened as far as needed, outlines the caption.
    const QColor shadow = relativeLuminance(light) < relativeLuminance(dark) ? light : dark;
    drawOutlinedText(painter, m_fonts, inner, alignment, qtText(caption), text,
                     standingOut(shadow, face, kOutlineContrast),
                     std::max(1, pixelLength(kOutlineTwips, tpp.y)));
}

void ComponentPainter::paintFooter(QPainter& painter, const platform::FooterComponent& footer,
                                   const QRect& rect, TwipsPerPixel tpp) {
    painter.fillRect(rect, kFooterBand);
    const int bevel = pixelLength(kBevelTwips, tpp.x);
    const int gap = pixelLength(kBevelTwips * 2, tpp.x);
    for (int k = 1; k <= kFooterKeys; ++k) {
        const platform::FooterKey& key = footer.key(k);
        const QRect slot = footerKeyRect(rect, k).adjusted(gap / 2, gap, -gap / 2, -gap);
        const QImage* image = key.loaded ? m_pictures.image(key.loaded.get()) : nullptr;
        if (!key.enabled) {
            // A key not in use lies flat and dim: nothing to press.
            painter.fillRect(slot, kFooterIdle);
            if (image != nullptr)
                drawFitted(painter, *image, slot.adjusted(bevel, bevel, -bevel, -bevel), 0.35);
            continue;
        }
        painter.fillRect(slot, kFooterFace);
        paintBevel(painter, slot, bevel, kLight, kDark);
        const QRect face = slot.adjusted(bevel, bevel, -bevel, -bevel);
        if (image != nullptr) {
            drawFitted(painter, *image, face);
            continue;
        }
        // In use without a picture: the key still says which it is.
        painter.setPen(kDark);
        painter.setFont(m_fonts.uiFont(face.height() * 0.3, true, dpiOf(painter)));
        painter.drawText(face, Qt::AlignCenter, QStringLiteral("F%1").arg(k));
    }
}

void ComponentPainter::paintHeader(QPainter& painter, const platform::HeaderComponent& header,
                                   const QRect& rect, TwipsPerPixel tpp) {
    QLinearGradient band(rect.topLeft(), rect.bottomLeft());
    band.setColorAt(0, kHeaderTop);
    band.setColorAt(1, kHeaderBottom);
    painter.fillRect(rect, band);
    const auto described = header.describe();
    const auto& languages = described["languages"];
    const std::string current =
        described["current"].is_string() ? described["current"].get<std::string>() : "";
    const int count = static_cast<int>(languages.size());
    const int bevel = pixelLength(kBevelTwips / 2, tpp.x);
    for (int i = 0; i < count; ++i) {
        const QRect button = headerButtonRect(rect, i, count, tpp);
        const std::string code = languages[static_cast<std::size_t>(i)].value("code", "");
        const bool chosen = code == current;
        painter.fillRect(button, chosen ? kButtonCurrent : kButtonFace);
        paintBevel(painter, button, bevel, chosen ? kDark : kButtonFace.lighter(150),
                   chosen ? kButtonCurrent.lighter(130) : kDark);
        painter.setPen(chosen ? kDark : kLight);
        painter.setFont(m_fonts.uiFont(button.height() * 0.42, true, dpiOf(painter)));
        painter.drawText(button, Qt::AlignCenter,
                         qtText(languages[static_cast<std::size_t>(i)].value("name", code)));
    }
}

void ComponentPainter::paintTitle(QPainter& painter, platform::VWSIndexComponent& title,
                                  const QRect& rect, TwipsPerPixel tpp) {
    const QColor background = qtColour(longMember(title, "BackColor", 0xFFFFFF));
    painter.fillRect(rect, background);
    // 0..2 left, centre, right; 3..5 the same mirrored, for right-to-left languages.
    const auto alignment = longMember(title, "Alignment", 0);
    const Qt::Alignment horizontal = alignment == 1 || alignment == 4   ? Qt::AlignHCenter
                                     : alignment == 2 || alignment == 3 ? Qt::AlignRight
                                                                        : Qt::AlignLeft;
    painter.setFont(m_fonts.font(title.font(), tpp.y, dpiOf(painter)));
    // The label has no text colour of its own: it stands out from whatever background it got.
    painter.setPen(background.lightness() > 150 ? kDark : kLight);
    const int margin = pixelLength(kBevelTwips * 6, tpp.x);
    painter.drawText(rect.adjusted(margin, 0, -margin, 0),
                     static_cast<int>(horizontal | Qt::AlignVCenter), qtText(title.caption()));
}

void ComponentPainter::paintPickerKey(QPainter& painter, const QRect& key, const QString& text,
                                      bool enabled, int bevel, double textPixels) {
    painter.fillRect(key, enabled ? kFooterFace : kFooterFace.lighter(108));
    paintBevel(painter, key, bevel, kLight, kDark);
    painter.setPen(enabled ? kDark : kDisabledText);
    painter.setFont(m_fonts.uiFont(textPixels, true, dpiOf(painter)));
    painter.drawText(key, Qt::AlignCenter, text);
}

void ComponentPainter::paintPicker(QPainter& painter, platform::ShiftSelectComponent& picker,
                                   const QRect& rect, TwipsPerPixel tpp, const PickerView& view) {
    const int bevel = pixelLength(kBevelTwips, tpp.x);
    painter.fillRect(rect, kPanelFace);
    paintBevel(painter, rect, bevel, kLight, kDark);
    const PickerLayout layout = pickerLayout(rect, view.rowHeight);
    const int dpi = dpiOf(painter);
    const int margin = bevel * 3;

    painter.fillRect(layout.title, kPanelTitle);
    painter.setPen(kLight);
    painter.setFont(m_fonts.uiFont(view.textPixels, true, dpi));
    const std::string machine = textMember(picker, "MachineName");
    QString title = qtText(picker.word("Title"));
    if (!machine.empty())
        title += QStringLiteral(" \u00B7 ") + qtText(machine);
    painter.drawText(layout.title.adjusted(margin, 0, -margin, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     title);

    const auto& entries = picker.entries();
    const std::string chosen = textMember(picker, "SelectionText");
    const QFont& rowFont = m_fonts.uiFont(view.textPixels, false, dpi);
    const QFont& reasonFont = m_fonts.uiFont(view.textPixels * 0.6, false, dpi);
    for (int shown = 0; shown < layout.visibleRows; ++shown) {
        const int index = view.firstShown + shown;
        if (index < 0 || index >= static_cast<int>(entries.size()))
            break;
        const auto& entry = entries[static_cast<std::size_t>(index)];
        const QRect row = layout.row(shown);
        QColor text = entry.readable ? kDark : kDisabledText;
        if (index == view.cursor) {
            painter.fillRect(row, kRowCursor);
            text = entry.readable ? kLight : kRowChosen;
        } else if (!chosen.empty() && entry.selection == chosen) {
            painter.fillRect(row, kRowChosen);
        }
        // A hairline between rows: each is a target of its own.
        painter.fillRect(QRect(row.left(), row.bottom(), row.width(), 1), kPanelFace.darker(110));
        const QRect textArea = row.adjusted(margin, 0, -margin * 2, 0);
        painter.setPen(text);
        painter.setFont(rowFont);
        painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, qtText(entry.text));
        if (!entry.readable) {
            // Greyed, with the reason beside it.
            const int used =
                QFontMetrics(rowFont, painter.device()).horizontalAdvance(qtText(entry.text)) +
                margin * 2;
            painter.setFont(reasonFont);
            painter.drawText(textArea.adjusted(used, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetrics(reasonFont, painter.device())
                                 .elidedText(qtText(entry.reason), Qt::ElideRight,
                                             std::max(0, textArea.width() - used)));
        }
    }
    // Where the list stands when it holds more than it shows.
    const int total = static_cast<int>(entries.size());
    if (total > layout.visibleRows) {
        const QRect track(layout.list.right() - margin, layout.list.top(), margin,
                          layout.list.height());
        painter.fillRect(track, kPanelFace.darker(115));
        const int length = std::max(margin * 2, track.height() * layout.visibleRows / total);
        const int top = track.top() + (track.height() - length) * view.firstShown /
                                          std::max(1, total - layout.visibleRows);
        painter.fillRect(QRect(track.left(), top, track.width(), length), kPanelTitle);
    }

    painter.setPen(kDark);
    painter.setFont(m_fonts.uiFont(view.textPixels * 0.7, false, dpi));
    painter.drawText(layout.status, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                     qtText(picker.status()));
    const bool choosable = view.cursor >= 0 && view.cursor < total &&
                           entries[static_cast<std::size_t>(view.cursor)].readable;
    paintPickerKey(painter, layout.cancel, qtText(picker.word("Cancel")), true, bevel,
                   view.textPixels);
    paintPickerKey(painter, layout.ok, qtText(picker.word("OK")), choosable, bevel,
                   view.textPixels);
}

void ComponentPainter::paintOther(QPainter& painter, const platform::ComponentHost& host,
                                  const QRect& rect, TwipsPerPixel tpp) {
    painter.setPen(kDisabledText);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.setFont(
        m_fonts.uiFont(std::min(rect.height() * 0.5, 300 / tpp.y * 1.0), false, dpiOf(painter)));
    painter.drawText(rect, Qt::AlignCenter, qtText(host.typeName()));
}

} // namespace rotavist::qt

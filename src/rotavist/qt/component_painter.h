// Draws the outside components the control hosts (shift keys, footer, header, the title
// label and the shift selection): their own look, in the colours, captions and pictures the
// control gave them.
#pragma once

#include "rotavist/qt/font_cache.h"
#include "rotavist/qt/picture_cache.h"
#include "rotavist/qt/twips.h"

#include <QRect>

class QPainter;

namespace rotavist::platform {
class ComponentHost;
class FooterComponent;
class HeaderComponent;
class KeyComponent;
class ShiftSelectComponent;
class VWSIndexComponent;
} // namespace rotavist::platform

namespace rotavist::qt {

// What the host adds to the shift selection: where its panel lies (control pixels), how high
// its rows are and how large their text (the shift keys' captions), which entry its list
// shows first and which one the cursor is on (-1: none).
struct PickerView {
    QRect panel;
    int rowHeight = 48;
    double textPixels = 27;
    int firstShown = 0;
    int cursor = -1;
};

class ComponentPainter {
public:
    ComponentPainter(PictureCache& pictures, FontCache& fonts);

    // Paints the component of a host at its pixel rectangle; an unknown component type gets a
    // plain frame with its type name.
    void paint(QPainter& painter, const platform::ComponentHost& host, const QRect& rect,
               TwipsPerPixel tpp, const PickerView& picker);

    // True for the components drawn above everything else.
    static bool paintsOnTop(const platform::ComponentHost& host);

private:
    void paintKey(QPainter& painter, platform::KeyComponent& key, const QRect& rect,
                  TwipsPerPixel tpp);
    void paintFooter(QPainter& painter, const platform::FooterComponent& footer, const QRect& rect,
                     TwipsPerPixel tpp);
    void paintHeader(QPainter& painter, const platform::HeaderComponent& header, const QRect& rect,
                     TwipsPerPixel tpp);
    void paintTitle(QPainter& painter, platform::VWSIndexComponent& title, const QRect& rect,
                    TwipsPerPixel tpp);
    void paintPicker(QPainter& painter, platform::ShiftSelectComponent& picker, const QRect& rect,
                     TwipsPerPixel tpp, const PickerView& view);
    void paintPickerKey(QPainter& painter, const QRect& key, const QString& text, bool enabled,
                        int bevel, double textPixels);
    void paintOther(QPainter& painter, const platform::ComponentHost& host, const QRect& rect,
                    TwipsPerPixel tpp);

    PictureCache& m_pictures;
    FontCache& m_fonts;
};

// Raised or sunk edges of a key, light above and left when raised.
void paintBevel(QPainter& painter, const QRect& rect, int width, const QColor& topLeft,
                const QColor& bottomRight);

} // namespace rotavist::qt

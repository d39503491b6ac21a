/*
 * Walks the scene's objects, picks out visible labels with a caption and compares the caption's
 * natural width with the label's width in pixels, reporting the font family actually used.
 */
#include "rotavist/qt/caption_fit.h"

#include "rotavist/platform/framework/scene_label.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>

namespace rotavist::qt {

std::vector<CaptionOverflow> overflowingCaptions(const platform::Scene& scene, TwipsPerPixel tpp,
                                                 const FontCache::Substitutes& substitutes) {
    FontCache fonts;
    fonts.setSubstitutes(substitutes);
    // Never painted on: it gives the font size and the metrics one common resolution, so the
    // result does not hang on a screen.
    const QImage device(1, 1, QImage::Format_RGB32);
    std::vector<CaptionOverflow> overflows;
    for (const auto& entry : scene.objects()) {
        const auto* label = dynamic_cast<const platform::SceneLabel*>(entry.object.get());
        if (label == nullptr || !label->placement().visible || label->caption().empty())
            continue;
        const QFont& font = fonts.font(label->font().attributes(), tpp.y, device.logicalDpiY());
        const QString caption = QString::fromStdString(label->caption());
        const double width = QFontMetricsF(font, &device).horizontalAdvance(caption);
        const int labelWidth = pixelRect(label->placement(), tpp).width();
        // The text width is fractional and the label's whole: 100.4 pixels in a label of 100 is
        // reported, exactly 100 is not.
        if (width > labelWidth)
            overflows.push_back({platform::Scene::displayName(entry.name, entry.index),
                                 label->caption(), QFontInfo(font).family().toStdString(), width,
                                 labelWidth});
    }
    return overflows;
}

} // namespace rotavist::qt

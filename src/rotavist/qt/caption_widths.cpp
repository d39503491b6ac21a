/*
 * Measures each placed text in its label's font, asks fitText what the painter would do with it,
 * and turns those that do not fit into warnings. Texts that share file, label kind, resolution,
 * label width and outcome are merged into one group first, and the messages are built from the
 * groups in a second pass. The Qt application must exist before fonts are queried, so it is
 * started first and kept until the function returns.
 */
#include "rotavist/qt/caption_widths.h"

#include "rotavist/qt/text_fit.h"
#include "rotavist/qt/twips.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace rotavist::qt {

namespace {

constexpr int kDotsPerInch = 96;
// 96 / 0.0254 is 3779.5, rounded up to a whole number of dots.
constexpr int kDotsPerMetre = 3780; // 96 dots per inch

// The handler that was active before quiet was installed; null until startQt has run, which is why
// quiet tests it.
QtMessageHandler qtHandler = nullptr;

// Qt's own notes (a runtime folder it would like, say) are no faults of the line; its
// critical and fatal messages still reach standard error.
void quiet(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if ((type == QtCriticalMsg || type == QtFatalMsg) && qtHandler != nullptr)
        qtHandler(type, context, message);
}

// The application the measuring needs, made only when none runs.
std::unique_ptr<QGuiApplication> startQt() {
    if (QCoreApplication::instance() != nullptr)
        return nullptr;
    // Installed before the application is constructed, so that notes from its startup pass through
    // the filter too.
    qtHandler = qInstallMessageHandler(quiet);
    // Measuring needs fonts, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps referring to argc and argv for as long as it lives, so they must
    // outlast this function.
    static int argc = 1;
    static char name[] = "rotavist";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

std::string pixels(double value) {
    return std::to_string(std::lround(value)) + " px";
}

// What the host does with a text too wide for its label, as the painter's own rule decides.
enum class Outcome { Fits, Shrunk, Elided, TooNarrow };

// The harshest result wins when several hold: overflow before shortening, shortening before a
// smaller size.
Outcome outcomeOf(const FittedText& fitted) {
    if (fitted.overflows)
        return Outcome::TooNarrow;
    if (fitted.elided)
        return Outcome::Elided;
    return fitted.shrunk() ? Outcome::Shrunk : Outcome::Fits;
}

std::string consequence(Outcome outcome, double smallest, double design) {
    switch (outcome) {
    case Outcome::Shrunk:
        return "the host draws it at " + pixels(smallest) + " instead of " + pixels(design);
    case Outcome::Elided:
        return "the host shortens it with \"\u2026\" at " + pixels(smallest) +
               ", the legible minimum";
    case Outcome::TooNarrow:
        return "the field is too narrow: a figure is never shortened and overflows at " +
               pixels(smallest) + ", the legible minimum";
    // Gives an empty text; captionOverflows skips texts that fit, so no warning is built from it.
    case Outcome::Fits:
        break;
    }
    return {};
}

} // namespace

std::vector<platform::LineFault> captionOverflows(const std::vector<platform::PlacedText>& texts,
                                                  const FontCache::Substitutes& substitutes,
                                                  std::vector<std::string>& notes) {
    std::vector<platform::LineFault> faults;
    // Returns before startQt, so an empty check creates no application.
    if (texts.empty())
        return faults;
    // Null when the host already runs one. Declared ahead of the device, the font cache and the
    // groups, so it is destroyed after them.
    const auto application = startQt();
    if (QFontDatabase::families().isEmpty()) {
        notes.push_back("caption widths were not checked: no font can be loaded");
        return faults;
    }
    QImage device(1, 1, QImage::Format_ARGB32);
    // Must agree with the kDotsPerInch given to the font cache below, or fonts would be sized for
    // one resolution and measured at another.
    device.setDotsPerMeterX(kDotsPerMetre);
    device.setDotsPerMeterY(kDotsPerMetre);
    FontCache fonts;
    fonts.setSubstitutes(substitutes);

    // One fault per file, label kind, resolution and outcome: a sheet's figures overflow
    // together, and a caption once whatever the languages whose fonts it overflows in.
    struct Overflow {
        // Each list holds distinct entries in the order they were met.
        std::vector<std::string> where, labels, fonts;
        std::string example;
        double widest = 0;
        double smallest = 0;
        double design = 0;
        int labelWidth = 0;
        Outcome outcome = Outcome::Fits;
        // The group's first text; it points into the caller's vector, which stays unchanged
        // throughout.
        const platform::PlacedText* placed = nullptr;
    };
    const auto addOnce = [](std::vector<std::string>& list, const std::string& item) {
        if (std::find(list.begin(), list.end(), item) == list.end())
            list.push_back(item);
    };
    std::map<std::tuple<std::string, std::string, int, int, Outcome>, Overflow> groups;
    // The map sorts by key, so this keeps the order in which groups first appeared. The pointers
    // stay valid because a std::map does not move its elements when others are added.
    std::vector<Overflow*> order;
    for (const auto& placed : texts) {
        const QFont& font = fonts.font(placed.font, placed.twipsPerPixel, kDotsPerInch);
        const QFontMetricsF metrics(font, &device);
        const QString text = QString::fromStdString(placed.text);
        const int labelWidth =
            pixelRect(placed.placement, {placed.twipsPerPixel, placed.twipsPerPixel}).width();
        const FittedText fitted = fitText(font, text, labelWidth, &device);
        const Outcome outcome = outcomeOf(fitted);
        if (outcome == Outcome::Fits)
            continue;
        // "Über(1)" and "Über(2)" both become "Über"; a label without a parenthesis is taken
        // whole, since find then returns npos.
        const std::string kind = placed.label.substr(0, placed.label.find('('));
        auto [it, added] =
            groups.try_emplace({placed.file, kind, placed.resolutionClass, labelWidth, outcome});
        Overflow& group = it->second;
        if (added) {
            order.push_back(&group);
            group.placed = &placed;
            group.example = placed.text;
            group.labelWidth = labelWidth;
            group.outcome = outcome;
            group.smallest = fitted.pixels;
            group.design = fitted.designPixels;
        }
        group.smallest = std::min(group.smallest, fitted.pixels);
        addOnce(group.where, placed.where);
        addOnce(group.labels, placed.label);
        // QFontInfo names the installed family that was really used, which can differ from the one
        // requested.
        addOnce(group.fonts, QFontInfo(font).family().toStdString() +
                                 (placed.language.empty() ? "" : " (" + placed.language + ")"));
        // Measured in the unshrunk font, so the message states the room the text needs at its
        // design size.
        group.widest = std::max(group.widest, metrics.horizontalAdvance(text));
    }
    const auto join = [](const std::vector<std::string>& parts) {
        std::string joined;
        for (const auto& part : parts)
            joined += (joined.empty() ? "" : ", ") + part;
        return joined;
    };
    for (const Overflow* group : order) {
        const platform::PlacedText& placed = *group->placed;
        // At least one place is in the list, because each new group gets its first one at once, so
        // this cannot wrap. Three places give 2, and the message reads "'Start' and 2 more need up
        // to 140 px".
        const std::size_t more = group->where.size() - 1;
        faults.push_back({platform::Severity::Warning, placed.file, join(group->where),
                          "'" + group->example + "'" +
                              (more > 0 ? " and " + std::to_string(more) + " more need up to "
                                        : std::string(" needs ")) +
                              pixels(group->widest) + " in " + join(group->fonts) + "; " +
                              join(group->labels) + (group->labels.size() > 1 ? " are " : " is ") +
                              pixels(group->labelWidth) + " wide at " +
                              std::to_string(placed.resolutionClass) + ": " +
                              consequence(group->outcome, group->smallest, group->design)});
    }
    return faults;
}

} // namespace rotavist::qt

#include "rotavist/qt/caption_widths.h"

#include "rotavist/qt/font_cache.h"

#include "rotavist/platform/framework/scene_label.h"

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
constexpr int kDotsPerMetre = 3780; // 96 dots per inch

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
    qtHandler = qInstallMessageHandler(quiet);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "rotavist";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

std::string pixels(double value) {
    return std::to_string(std::lround(value)) + " px";
}

// Whether the text's ink fits the label. The painter aligns the text within the label and
// cuts it at the label's edges; the ink (without the side bearings) is what would be cut.
// Less than a pixel of overlap shows nothing.
bool fits(const QFontMetricsF& metrics, const QString& text, double labelWidth) {
    return metrics.tightBoundingRect(text).width() < labelWidth + 1;
}

} // namespace

std::vector<platform::LineFault> captionOverflows(const std::vector<platform::PlacedText>& texts,
                                                  std::vector<std::string>& notes) {
    std::vector<platform::LineFault> faults;
    if (texts.empty())
        return faults;
    const auto application = startQt();
    if (QFontDatabase::families().isEmpty()) {
        notes.push_back("caption widths were not checked: no font can be loaded");
        return faults;
    }
    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(kDotsPerMetre);
    device.setDotsPerMeterY(kDotsPerMetre);
    FontCache fonts;

    // One fault per file, label kind and font: a sheet's figures overflow together.
    struct Overflow {
        std::vector<std::string> where;
        std::vector<std::string> labels;
        std::string example;
        double widest = 0;
        const platform::PlacedText* placed = nullptr;
        QString family;
    };
    std::map<std::tuple<std::string, std::string, std::string, long>, Overflow> groups;
    std::vector<Overflow*> order;
    for (const auto& placed : texts) {
        const QFont& font = fonts.font(placed.font, placed.twipsPerPixelY, kDotsPerInch);
        const QFontMetricsF metrics(font, &device);
        const QString text = QString::fromStdString(placed.text);
        if (fits(metrics, text, placed.widthPixels))
            continue;
        const std::string kind = placed.label.substr(0, placed.label.find('('));
        auto [it, added] = groups.try_emplace(
            {placed.file, kind, placed.language, std::lround(placed.widthPixels)});
        Overflow& group = it->second;
        if (added) {
            order.push_back(&group);
            group.placed = &placed;
            group.example = placed.text;
            group.family = QFontInfo(font).family();
        }
        group.where.push_back(placed.where);
        if (std::find(group.labels.begin(), group.labels.end(), placed.label) == group.labels.end())
            group.labels.push_back(placed.label);
        group.widest = std::max(group.widest, metrics.horizontalAdvance(text));
    }
    for (const Overflow* group : order) {
        const platform::PlacedText& placed = *group->placed;
        const auto join = [](const std::vector<std::string>& parts) {
            std::string joined;
            for (const auto& part : parts)
                joined += (joined.empty() ? "" : ", ") + part;
            return joined;
        };
        const std::size_t more = group->where.size() - 1;
        faults.push_back(
            {platform::Severity::Warning, placed.file, join(group->where),
             "'" + group->example + "'" +
                 (more > 0 ? " and " + std::to_string(more) + " more" : std::string()) +
                 (more > 0 ? " need up to " : " needs ") + pixels(group->widest) + " in " +
                 group->family.toStdString() +
                 (placed.language.empty() ? "" : " (" + placed.language + ")") + "; " +
                 join(group->labels) + " " + (group->labels.size() > 1 ? "are" : "is") + " " +
                 pixels(placed.widthPixels) + " wide at " + std::to_string(placed.resolutionClass) +
                 ": the text is cut at its edges"});
    }
    return faults;
}

} // namespace rotavist::qt

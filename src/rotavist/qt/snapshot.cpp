/*
 * Renders a line's control to an image without putting a window on screen, and writes the image in
 * a format that Qt supports. imageFormatOf settles the format name, snapshotFrame runs the control
 * through its showing and the operator's actions and returns the frame, and writeFrame saves it.
 * The format passed to writeFrame should come from imageFormatOf, since writeFrame does not check
 * it and compares it with lower-case "png".
 */
#include "rotavist/qt/snapshot.h"

#include "rotavist/platform/figures/output_file.h"
#include "rotavist/qt/rotavist_widget.h"

#include <QImageWriter>
#include <QString>

#include <iostream>
#include <stdexcept>

namespace rotavist::qt {

namespace {

// Qt maps a PNG quality of 85 to zlib level 1: half the time of the default level for a file
// a little larger, and a snapshot is written once and viewed, not archived.
constexpr int kPngQuality = 85;

} // namespace

QByteArray imageFormatOf(const std::filesystem::path& file, const std::string& format) {
    // A given format wins over the extension. For "panel.PNG" without one, the extension ".PNG"
    // loses its dot and becomes "png"; a file without an extension leaves the name empty.
    const QByteArray name =
        (format.empty() ? QString::fromStdString(file.extension().string()).mid(1)
                        : QString::fromStdString(format))
            .toLower()
            .toUtf8();
    const auto formats = QImageWriter::supportedImageFormats();
    if (!name.isEmpty() && formats.contains(name))
        return name;
    std::string known;
    for (const auto& each : formats)
        known += (known.empty() ? "" : ", ") + each.toStdString();
    if (!format.empty())
        throw std::invalid_argument("--format '" + format +
                                    "' is no image format a writer knows; " + "the formats are " +
                                    known);
    // Reached only without a format option, since an unknown one has thrown above.
    if (file == platform::kStandardOutput)
        throw std::invalid_argument("standard output has no extension to name its image format: "
                                    "give --format; the formats are " +
                                    known);
    const std::string problem = name.isEmpty() ? "has no extension to name its image format"
                                               : "has an extension no image writer knows";
    throw std::invalid_argument("'" + file.string() + "' " + problem + "; the formats are " +
                                known);
}

void writeFrame(const QImage& frame, const std::filesystem::path& out, const QByteArray& format) {
    platform::writeOutput(out, [&](const std::filesystem::path& file) {
        // The quality applies to PNG alone; -1 leaves the other writers at their default. The
        // error names out, because the path handed to this function may be a different one.
        if (!frame.save(QString::fromStdString(file.string()), format.constData(),
                        format == "png" ? kPngQuality : -1))
            throw std::runtime_error("cannot write '" + out.string() + "': the " +
                                     format.toStdString() + " writer failed");
    });
}

QImage snapshotFrame(platform::LineHost& host, QtEventLoop& loop,
                     const std::vector<platform::OperatorAction>& actions) {
    RotavistWidget::Options options;
    options.twipsPerPixel = host.platform().settings().twipsPerPixel;
    options.modalMessages = false;
    RotavistWidget widget(host, options);
    // Connected before the loop first runs, so messages from the start-up are caught as well. They
    // go to standard error, as standard output may be carrying the image.
    QObject::connect(&widget, &RotavistWidget::messageShown, [](const QString& text) {
        std::cerr << "rotavist: message: " << text.toStdString() << "\n";
    });
    // Never on screen, but shown as a window shows it, so the control's showing runs.
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    loop.runUntilIdle();
    widget.show();
    loop.runUntilIdle();
    for (const auto& action : actions) {
        host.perform(action);
        // The loop settles after each action, so the next one meets the display its predecessor
        // led to.
        loop.runUntilIdle();
    }
    // A control without an area gives a null image, which the caller has to test for before
    // writing.
    if (widget.controlPixelSize().isEmpty())
        return QImage();
    return widget.renderFrame();
}

} // namespace rotavist::qt

#include "rotavist/qt/snapshot.h"

#include "rotavist/qt/rotavist_widget.h"

#include <QImageWriter>
#include <QString>

#include <iostream>
#include <stdexcept>

namespace rotavist::qt {

QByteArray imageFormatOf(const std::filesystem::path& file) {
    const QByteArray extension =
        QString::fromStdString(file.extension().string()).mid(1).toLower().toUtf8();
    const auto formats = QImageWriter::supportedImageFormats();
    if (!extension.isEmpty() && formats.contains(extension))
        return extension;
    std::string known;
    for (const auto& format : formats)
        known += (known.empty() ? "" : ", ") + format.toStdString();
    const std::string problem = extension.isEmpty() ? "has no extension to name its image format"
                                                    : "has an extension no image writer knows";
    throw std::invalid_argument("'" + file.string() + "' " + problem + "; the formats are " +
                                known);
}

QImage snapshotFrame(platform::LineHost& host, QtEventLoop& loop,
                     const std::vector<platform::OperatorAction>& actions) {
    RotavistWidget::Options options;
    options.twipsPerPixel = host.platform().settings().twipsPerPixel;
    options.modalMessages = false;
    RotavistWidget widget(host, options);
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
        loop.runUntilIdle();
    }
    if (widget.controlPixelSize().isEmpty())
        return QImage();
    return widget.renderFrame();
}

} // namespace rotavist::qt

// One frame of the control without a window system: the control created on the host, shown,
// driven by scripted operator actions with the loop run until idle after each, then painted.
#pragma once

#include "rotavist/platform/line/line_host.h"
#include "rotavist/platform/line/operator_action.h"
#include "rotavist/qt/qt_event_loop.h"

#include <QByteArray>
#include <QImage>

#include <filesystem>
#include <string>
#include <vector>

namespace rotavist::qt {

// Twips per pixel are the line's (15 unless its line.json says otherwise), so the frame has
// the size of the resolution class; a null image when the control has no pixels at that size.
// Message boxes are answered at once. Throws std::invalid_argument from an action whose object
// is missing.
QImage snapshotFrame(platform::LineHost& host, QtEventLoop& loop,
                     const std::vector<platform::OperatorAction>& actions);

// The image format Qt's writers use for a file: format where given, else by the file's extension
// ("jpg", "png", ...). Throws std::invalid_argument naming the formats there are when no writer
// knows it. Needs the application (the writers are plug-ins).
QByteArray imageFormatOf(const std::filesystem::path& file, const std::string& format = {});

// The frame in that format to an --out (see output_file.h). Throws std::runtime_error naming
// the file and why it cannot be written.
void writeFrame(const QImage& frame, const std::filesystem::path& out, const QByteArray& format);

} // namespace rotavist::qt

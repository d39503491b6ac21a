// The widget's events as journal lines for the service manager that runs a window command. The
// error log's own copy of each report carries the error priority (LinePlatform::setReportPrefix).
#pragma once

#include "rotavist/platform/line/journal_line.h"

#include <QObject>

#include <iosfwd>

namespace rotavist::qt {

class RotavistWidget;

// Writes the widget's message boxes (warnings) and shift changes (info) as they happen, while
// both live.
class JournalLog : public QObject {
    Q_OBJECT

public:
    JournalLog(RotavistWidget& widget, std::ostream& out);
};

} // namespace rotavist::qt

// What a window command tells the service manager that runs it: one line per event on standard
// error, starting with the systemd journal's priority ("<3>" error, "<4>" warning, "<6>" info),
// so `journalctl -u` shows each at its level. The error log's own copy of each report carries
// the error priority (LinePlatform::setReportPrefix).
#pragma once

#include <QObject>

#include <iosfwd>
#include <string>
#include <string_view>

namespace rotavist::qt {

class RotavistWidget;

enum class Priority { Error = 3, Warning = 4, Info = 6 };

// "<N>" for the priority.
std::string journalPrefix(Priority priority);
// The prefix, then the text as one line: line breaks and other control characters become
// blanks, and a text over 4000 bytes is cut there.
std::string journalLine(Priority priority, std::string_view text);
void writeJournal(std::ostream& out, Priority priority, std::string_view text);

// Writes the widget's message boxes (warnings) and shift changes (info) as they happen, while
// both live.
class JournalLog : public QObject {
    Q_OBJECT

public:
    JournalLog(RotavistWidget& widget, std::ostream& out);
};

} // namespace rotavist::qt

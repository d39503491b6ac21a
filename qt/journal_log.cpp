/*
 * Writes a widget's messages and shift changes to a stream as single lines that start with a
 * priority. The signal handlers build a text, and writeJournal() sends it through journalLine()
 * and flushes, so each event appears at once.
 */
#include "rotavist/qt/journal_log.h"

#include "rotavist/qt/rotavist_widget.h"

#include <ostream>

namespace rotavist::qt {

namespace {
constexpr std::size_t kMaxText = 4000; // well under the journal's line limit
}

std::string journalPrefix(Priority priority) {
    return "<" + std::to_string(static_cast<int>(priority)) + ">";
}

std::string journalLine(Priority priority, std::string_view text) {
    std::string line = journalPrefix(priority);
    for (const char c : text.substr(0, kMaxText)) {
        // Unsigned, because bytes of 0x80 and above can be negative as char and would pass for
        // control characters; this way UTF-8 text is kept.
        const auto byte = static_cast<unsigned char>(c);
        line += byte < 0x20 || byte == 0x7F ? ' ' : c;
    }
    return line;
}

void writeJournal(std::ostream& out, Priority priority, std::string_view text) {
    out << journalLine(priority, text) << '\n' << std::flush;
}

JournalLog::JournalLog(RotavistWidget& widget, std::ostream& out) {
    // The stream is captured by reference and must outlive this object, whose destruction ends
    // both connections.
    connect(&widget, &RotavistWidget::messageShown, this, [&out](const QString& text) {
        writeJournal(out, Priority::Warning, "message: " + text.toStdString());
    });
    connect(&widget, &RotavistWidget::shiftChanged, this,
            [&out](int shift, const QString& archive) {
                std::string text = "shift " + std::to_string(shift);
                if (archive.size() > 1)
                    text += ", archive " + archive.toStdString();
                writeJournal(out, Priority::Info, text);
            });
}

} // namespace rotavist::qt

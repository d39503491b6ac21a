#include "rotavist/qt/journal_log.h"

#include "rotavist/qt/rotavist_widget.h"

#include <ostream>

namespace rotavist::qt {

JournalLog::JournalLog(RotavistWidget& widget, std::ostream& out) {
    connect(&widget, &RotavistWidget::messageShown, this,
            [&out](const QString& text, bool informative) {
                platform::writeJournal(
                    out, informative ? platform::Priority::Info : platform::Priority::Warning,
                    "message: " + text.toStdString());
            });
    connect(&widget, &RotavistWidget::shiftChanged, this,
            [&out](int shift, const QString& archive) {
                std::string text = "shift " + std::to_string(shift);
                if (archive.size() > 1)
                    text += ", archive " + archive.toStdString();
                platform::writeJournal(out, platform::Priority::Info, text);
            });
}

} // namespace rotavist::qt

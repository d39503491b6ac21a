/*
 * Connects two signals of the widget to lambdas that each write one journal line to the stream.
 * The message's flag picks its priority, and the shift's name is read from the widget's host when
 * the signal arrives.
 */
#include "rotavist/qt/journal_log.h"

#include "rotavist/platform/line/shown_shift_name.h"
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
            [&out, &widget](int shift, const QString& archive) {
                // The shift's one name where its sheet tells it, then what selects it.
                const std::string name = platform::shownShiftName(widget.host());
                std::string text = "shift " + (name.empty() ? std::to_string(shift) : name);
                // An archive of one character or none is left out: shift 3 named Early gives
                // "shift Early, key 3", and without a name just "shift 3".
                if (archive.size() > 1)
                    text += ", archive " + archive.toStdString();
                else if (!name.empty())
                    text += ", key " + std::to_string(shift);
                platform::writeJournal(out, platform::Priority::Info, text);
            });
}

} // namespace rotavist::qt

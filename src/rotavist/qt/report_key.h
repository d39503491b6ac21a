// A footer key that prints: pressing it writes the report of the shift shown into the line's
// reports folder and tells the operator, in a message, the file's name or why it was not
// written.
#pragma once

#include <QDateTime>
#include <QObject>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace rotavist::qt {

class RotavistWidget;

class ReportKey : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    // key is the footer key 1..10 of any machine. The widget must outlive this object.
    ReportKey(RotavistWidget& widget, int key, Clock clock = &QDateTime::currentDateTime);

    // Writes the report of what the widget shows now; returns the file written. Throws
    // std::runtime_error saying why not.
    std::filesystem::path writeReport();

    // Why the key cannot be pressed on the shown machine (no footer, or the layout file does
    // not use the key), or empty when it can.
    std::string unavailable() const;

private:
    void pressed(std::int16_t number);
    // The layout file is read again on each showing: a key it no longer uses is said in the
    // line's log, once each time it goes away.
    void showing();

    RotavistWidget& m_widget;
    int m_key;
    Clock m_clock;
    std::optional<bool> m_available; // as at the last showing; unset before the first
};

// The report's file name: designation, shift and time, e.g. "M1_shift-3_20261222-061500.pdf";
// characters that do not belong in a file name become "_".
std::string reportFileName(const std::string& designation, const std::string& shift,
                           const QDateTime& made);

} // namespace rotavist::qt

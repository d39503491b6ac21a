/*
 * Writes the shown shift as a PDF when one footer key is pressed and tells the operator how it
 * went. pressed() picks out its key and calls writeReport(), which checks the control's state,
 * collects the page and saves it, throwing when it cannot; pressed() turns the exception into a
 * message in the line's language. Apart from that, showing() runs on each shift change and logs
 * when the key stops being available.
 */
#include "rotavist/qt/report_key.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/core/control/footer_keys.h"
#include "rotavist/platform/components/footer_component.h"
#include "rotavist/platform/framework/component_host.h"
#include "rotavist/qt/rotavist_widget.h"
#include "rotavist/qt/shift_report.h"

#include <stdexcept>
#include <system_error>

namespace rotavist::qt {

namespace {

// Works byte by byte, so "M 1" becomes "M_1" and a letter of two UTF-8 bytes becomes two
// underscores. An empty text gives "_", so no part of a file name is blank.
std::string fileSafe(const std::string& text) {
    std::string safe;
    for (const char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_';
        safe += plain ? c : '_';
    }
    return safe.empty() ? "_" : safe;
}

// The text in the line's language, English where its table lacks it.
QString translated(platform::LineHost& host, const char* key, const char* english) {
    try {
        return QString::fromStdString(host.languages().text(key));
    } catch (const Failure&) {
        return QString::fromUtf8(english);
    }
}

// The message in the line's language with its detail where the language puts it.
std::string message(platform::LineHost& host, const char* key, const char* english,
                    const std::string& detail) {
    const QString text = translated(host, key, english);
    // arg() is called only where there is a place for the detail, since Qt warns about a missing
    // one.
    return (text.contains(QStringLiteral("%1")) ? text.arg(QString::fromStdString(detail)) : text)
        .toStdString();
}

// A refusal the operator can act on, said in the line's language by its own key.
class Refusal : public std::runtime_error {
public:
    // The key is kept as a bare pointer, so pass a string literal. The English text is what() and
    // serves as the fallback for translated().
    Refusal(const char* key, const char* english) : std::runtime_error(english), m_key(key) {}
    const char* key() const { return m_key; }

private:
    const char* m_key;
};

} // namespace

// Shift "2" of "M 1" gives "M_1_shift-2_", then the time and ".pdf"; a longer shift name gets no
// prefix. The result cannot contain "~", which writeReport() relies on when it numbers duplicates.
std::string reportFileName(const std::string& designation, const std::string& shift,
                           const QDateTime& made) {
    const std::string which = shift.size() == 1 ? "shift-" + shift : shift;
    return fileSafe(designation) + "_" + fileSafe(which) + "_" +
           made.toString(QStringLiteral("yyyyMMdd-HHmmss")).toStdString() + ".pdf";
}

ReportKey::ReportKey(RotavistWidget& widget, int key, Clock clock)
    : QObject(&widget), m_widget(widget), m_key(key), m_clock(std::move(clock)) {
    connect(&widget, &RotavistWidget::footerKeyPressed, this, &ReportKey::pressed);
    connect(&widget, &RotavistWidget::shiftChanged, this, &ReportKey::showing);
}

// Returns the reason the key cannot be used, or an empty string if it can. The first footer found
// in the scene decides.
std::string ReportKey::unavailable() const {
    const std::string key = "footer key " + std::to_string(m_key);
    for (const auto& entry : m_widget.host().scene().objects()) {
        const auto* site = dynamic_cast<const platform::ComponentHost*>(entry.object.get());
        const auto* footer =
            site ? dynamic_cast<const platform::FooterComponent*>(site->component().get())
                 : nullptr;
        if (footer == nullptr)
            continue;
        if (!site->placement().visible)
            return key + " cannot be pressed: the footer is not shown";
        if (!footer->key(m_key).enabled)
            return key + " is not in use on this machine: the layout file does not enable it";
        return {};
    }
    return key + " cannot be pressed: the control has no footer";
}

void ReportKey::showing() {
    const std::string why = unavailable();
    // Logs only the step from available to gone: while the key stays unavailable, or before any
    // answer is stored, value_or(false) keeps it quiet.
    if (!why.empty() && m_available.value_or(false))
        m_widget.host().platform().logNote(0, "the report key is gone: " + why, "ReportKey");
    m_available = why.empty();
}

std::filesystem::path ReportKey::writeReport() {
    platform::LineHost& host = m_widget.host();
    if (host.control() == nullptr)
        throw std::runtime_error("the control is not running");
    // While the operator chooses, the display's figures are not those of the chosen shift.
    const auto* picker =
        dynamic_cast<const platform::ComponentHost*>(host.scene().find("VRXShiftSelect"));
    if (picker != nullptr && picker->placement().visible)
        throw Refusal("Rotavist.Report.SelectionOpen",
                      "the shift selection is open; choose a shift first");
    // The clock is read once, so the file name and the report carry the same time.
    const QDateTime made = m_clock();
    const ReportPage page = shownPage(host);
    const std::filesystem::path folder = host.lineDir() / host.platform().settings().reportsDir;
    const std::string& shift = page.shift.shift;
    std::error_code error;
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(folder, error);
    if (error)
        throw std::runtime_error("cannot make the folder '" + folder.string() +
                                 "': " + error.message());
    // A taken name gets "~2", then "~3": each pass cuts the stem at its last "~" before adding the
    // new number. On the first pass rfind finds none and substr keeps the whole stem. If exists()
    // itself fails it returns false, which ends the loop.
    std::filesystem::path file = folder / reportFileName(page.designation, shift, made);
    // Two presses in one second keep both reports.
    for (int n = 2; std::filesystem::exists(file, error); ++n)
        file = folder / (file.stem().string().substr(0, file.stem().string().rfind('~')) + "~" +
                         std::to_string(n) + ".pdf");
    ShiftReport report(file, made, lookOf(host), 1);
    report.addPage(page);
    report.finish();
    return file;
}

void ReportKey::pressed(std::int16_t number) {
    if (footer::keyOfNumber(number) != m_key)
        return;
    platform::LineHost& host = m_widget.host();
    std::string text;
    bool written = false;
    // Refusal also derives from std::exception, so its handler has to come first; the general one
    // would log it as a failure and lose its key.
    try {
        const auto file = writeReport();
        written = true;
        text = message(host, "Rotavist.Report.Written", "Shift report written: %1",
                       std::filesystem::relative(file, host.lineDir()).string());
    } catch (const Refusal& refusal) {
        text = message(host, "Rotavist.Report.NotWritten", "Shift report not written: %1",
                       translated(host, refusal.key(), refusal.what()).toStdString());
    } catch (const std::exception& e) {
        // The system's own words go to the log; the operator's language may say less.
        host.platform().logNote(0, std::string("shift report not written: ") + e.what(),
                                "ReportKey");
        // Without an entry in the table, the inner text falls back to "%1", which is the bare
        // reason.
        text = message(host, "Rotavist.Report.NotWritten", "Shift report not written: %1",
                       message(host, "Rotavist.Report.Failed", "%1", e.what()));
    }
    if (written)
        host.platform().informationBox(text);
    else
        host.platform().messageBox(text);
}

} // namespace rotavist::qt

/*
 * Works out what the operator is told about the data, by a fixed precedence: a broker without
 * connection ends the reading, then comes the first failing sheet, and only when none fails the
 * age of the running shift's sheet. read() builds the whole Reading; text() takes its line from
 * there, and only where the settings show a band. The one state kept between calls is
 * m_failingSince, which changes only when read() gets as far as the sheets.
 */
#include "rotavist/platform/line/status_band.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/core/control/rotavist_control.h"
#include "rotavist/platform/components/text_template.h"
#include "rotavist/platform/line/sheet_sources.h"
#include "rotavist/platform/line/shift_sheet_times.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace rotavist::platform {

namespace {

std::string clockTime(StatusBand::Clock::time_point when) {
    const std::time_t seconds = StatusBand::Clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Five characters such as 07:45 and the terminator fit in the eight.
    char text[8];
    std::strftime(text, sizeof text, "%H:%M", &local);
    return text;
}

} // namespace

StatusBand::StatusBand(LineHost& host) : m_host(host) {}

bool StatusBand::shown() const {
    return m_host.platform().settings().statusBand;
}

std::string StatusBand::sentence(const char* key, const char* english,
                                 std::initializer_list<std::string> values) const {
    // The pattern is replaced only once the lookup has returned, so a Failure leaves the English
    // in place.
    std::string pattern = english;
    try {
        pattern = m_host.languages().text(std::string("Rotavist.Status.") + key);
    } catch (const Failure&) {
        // not in this table: the English sentence
    }
    return filledTemplate(pattern, values);
}

std::string StatusBand::text(Clock::time_point now) {
    if (!shown())
        return {};
    return read(now).text;
}

StatusBand::Reading StatusBand::read(Clock::time_point now) {
    Reading reading;
    // A connected broker falls through to the sheet check, but ageOfRunningShift then stops at
    // once.
    if (auto* broker = m_host.broker(); broker != nullptr && !broker->connection().connected()) {
        reading.state = DataState::Waiting;
        reading.text = sentence("Broker", "Waiting for the broker", {});
        return reading;
    }
    if (!faultOfShownSheet(now, reading))
        ageOfRunningShift(now, reading);
    return reading;
}

bool StatusBand::faultOfShownSheet(Clock::time_point now, Reading& reading) {
    const auto failures = m_host.platform().sheetDiagnostics().current();
    // Sheets that no longer fail are forgotten first, so one that fails again later gets a new
    // start time instead of its old one.
    for (auto it = m_failingSince.begin(); it != m_failingSince.end();)
        it = std::any_of(failures.begin(), failures.end(),
                         [&](const SheetDiagnostic& d) { return d.source == it->first; })
                 ? std::next(it)
                 : m_failingSince.erase(it);
    if (failures.empty())
        return false;
    const SheetDiagnostic& first = failures.front();
    // try_emplace keeps a time already there: a sheet first seen failing at 07:45 is still
    // reported since 07:45 at 08:10.
    const auto since = m_failingSince.try_emplace(first.source, now).first->second;
    const bool missing = first.number == err::kFileNotFound;
    reading.state = missing ? DataState::Missing : DataState::Unreadable;
    reading.text =
        missing ? sentence("Missing", "Sheet %1 missing since %2", {first.source, clockTime(since)})
                : sentence("Unreadable", "Sheet %1 cannot be read since %2",
                           {first.source, clockTime(since)});
    // Only the first failure is named; three of them end the line in " (+2)".
    if (failures.size() > 1)
        reading.text += " (+" + std::to_string(failures.size() - 1) + ")";
    return true;
}

void StatusBand::ageOfRunningShift(Clock::time_point now, Reading& reading) const {
    const auto* control = m_host.control();
    if (control == nullptr || control->state().AngewaehlteSchicht != 1 || m_host.broker())
        return;
    SheetSources& sources = m_host.platform().sheetSources();
    std::string sourcePart, sheet;
    // shiftTimes is called only for the Failure it may throw; its result is dropped. sourcePart
    // lives outside the try because the sentence names it.
    try {
        sourcePart =
            currentShiftSourcePart(m_host.platform(), control->state().AktuelleMaschine, 1);
        sheet = sources.where(sourcePart);
        sources.shiftTimes(sheet);
    } catch (const Failure&) {
        // A sheet that reads but holds no date or times is as good as garbage to the operator.
        reading.state = DataState::Unreadable;
        reading.text = sentence("NoDate", "Sheet %1 holds no date or times", {sourcePart});
        return;
    }
    std::error_code error;
    const auto written = std::filesystem::last_write_time(sheet, error);
    if (error)
        return;
    // On the file system's own clock (a sheet that is no file has no age to tell), the one the
    // sheet's time was written on.
    const auto writtenAt =
        std::chrono::time_point_cast<Clock::duration>(std::chrono::file_clock::to_sys(written));
    const std::chrono::seconds staleAfter(m_host.platform().settings().staleAfterSeconds);
    // Set before the age is judged, so a reading that stays Current carries both times too.
    reading.written = writtenAt;
    reading.staleAt = writtenAt + staleAfter;
    // With a limit of 600 seconds, a sheet written 725 seconds ago is stale and shown as 12 min,
    // the rest being cut off. A write time ahead of now gives a negative age.
    const auto age = std::chrono::duration_cast<std::chrono::seconds>(now - writtenAt);
    if (age < staleAfter)
        return;
    reading.state = DataState::Stale;
    reading.text = sentence("Stale", "Data %1 min old", {std::to_string(age.count() / 60)});
}

} // namespace rotavist::platform

// What the operator is told about the data in the panel's free band: why a shown sheet cannot
// be read (and since when), that the panel waits for the plant's broker, and, for the running
// shift only, how old its data are once older than line.json's "staleAfterSeconds". Empty
// when the data are current. Drawn by the host; the control's own writes stay as they are.
// Its sentences come from the language tables ("Rotavist.Status.*").
#pragma once

#include "rotavist/platform/line/line_host.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace rotavist::platform {

class StatusBand {
public:
    using Clock = std::chrono::system_clock;

    // What the band knows of the data, whether it is shown or not (the web's tiles show it).
    enum class DataState { Current, Stale, Missing, Unreadable, Waiting };
    struct Reading {
        DataState state = DataState::Current;
        // The band's line: empty when current.
        std::string text;
        // When the running shift's sheet was written and when it turns old, where it is a file.
        std::optional<Clock::time_point> written;
        std::optional<Clock::time_point> staleAt;
    };

    // The line's line.json decides whether there is a band and when data are old.
    explicit StatusBand(LineHost& host);

    bool shown() const;
    // The band's line now, in the current language; empty when there is nothing to say.
    std::string text(Clock::time_point now);
    Reading read(Clock::time_point now);

private:
    bool faultOfShownSheet(Clock::time_point now, Reading& reading);
    void ageOfRunningShift(Clock::time_point now, Reading& reading) const;
    std::string sentence(const char* key, const char* english,
                         std::initializer_list<std::string> values) const;

    LineHost& m_host;
    // When each sheet was first seen failing, so the band can say since when.
    std::map<std::string, Clock::time_point> m_failingSince;
};

} // namespace rotavist::platform

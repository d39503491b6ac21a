// The dates and times of the sheets the plant's broker holds of the panel's machines, current and
// archived, kept as each retained times message (a sheet's first lines) arrives on the loop. The
// shift selection reads them at once: waiting for the broker inside a procedure of the control
// would hand the broker's messages to the control's other objects midway, and would stall the panel
// while the broker is gone. Bounded: at most mostSheets topics, each with its times or why there
// are none, never the sheet itself.
#pragma once

#include "rotavist/core/base/failure.h"
#include "rotavist/platform/broker/broker_connection.h"
#include "rotavist/platform/components/shift_select_component.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rotavist::platform {

class HeldShiftTimes {
public:
    static constexpr std::size_t kMostSheets = 20000;
    // Longer topics name no sheet a file could have held; they are not kept.
    static constexpr std::size_t kLongestTopic = 1024;

    // Subscribes to the times topics of the machines (their Topic); the connection must outlive
    // the object. Made before the connection settles, its retained times come within that.
    // unfollowed says why a machine is not followed (its Topic could not be read), or is empty.
    HeldShiftTimes(BrokerConnection& broker, const std::vector<std::string>& machines,
                   std::string unfollowed = {}, std::size_t mostSheets = kMostSheets);
    ~HeldShiftTimes();
    HeldShiftTimes(const HeldShiftTimes&) = delete;
    HeldShiftTimes& operator=(const HeldShiftTimes&) = delete;

    // The date and times of the sheet on the topic (the sheet's own, not its times topic). Throws
    // Failure 53 when the broker holds none (or it was not kept), 5 when it cannot be parsed or is
    // larger than a sheet may be, 13 when B7 holds no date or B8/C8 no time.
    ShiftTimes times(const std::string& topic) const;

    struct Archived {
        std::string name; // decoded, as the archive's file was named without ".csv"
        std::string topic;
    };
    // The archived sheets the broker holds of the machines followed, by name.
    std::vector<Archived> archived() const;
    // Told after the times of a sheet came or changed (a shown shift's name may change).
    void setChangeListener(std::function<void()> listener) {
        m_changeListener = std::move(listener);
    }
    // What may make the names or times out of date or short (the broker gone, more sheets than
    // are kept), or empty.
    std::string problem() const;

private:
    struct Held {
        std::optional<std::string> archived; // the name, for an archived sheet
        std::size_t hash = 0; // of the payload, so a sheet sent again is not parsed again
        std::optional<ShiftTimes> times;
        std::optional<Failure> failure;
    };

    void onMessage(const BrokerConnection::Message& message);

    BrokerConnection& m_broker;
    std::size_t m_mostSheets;
    std::string m_unfollowed;
    std::vector<BrokerConnection::Id> m_subscriptions;
    std::map<std::string, Held> m_held; // by the sheet's topic
    bool m_full = false;                // a sheet was not kept
    std::function<void()> m_changeListener;
};

} // namespace rotavist::platform

// The process variables of a plant on its MQTT broker: each variable is a retained message on
// "<prefix>/var/<full name>" (the name percent-encoded as one topic level) whose payload is the
// JSON value, as variables.json gives it. A station's own variables (every name beginning
// "Ch-1." and the shift-selection text the control writes) live under
// "<prefix>/station/<ID>/var/" instead, so each panel keeps its own selection.
//
// Reads come from a cache the broker's messages keep current, over the line's own variables
// (variables.json, a station's defaults); a station's own variable it has no value for is
// read from the shared ones. Names match without regard to case. Writes are
// published retained, in the case the control writes them, and kept in the cache.
//
// Bounded whatever is published under the prefix: at most mostNames names are kept (one note
// names the first refused), the refusal of a bad payload is said for at most mostRefusalsSaid
// names, and further refusals are counted and said at most once a minute.
//
// A broker restarted without its state is given it again: each time the connection comes back,
// once the retained values have had the start-up bound to arrive, the server publishes again
// each of its station's variables it wrote, and each shared one it wrote last for which
// nothing arrived. Two panels that do so both send their own last value; the last one wins,
// as for any write to a shared variable.
#pragma once

#include "rotavist/core/base/value.h"
#include "rotavist/core/outside/variable_server.h"
#include "rotavist/platform/broker/broker_connection.h"
#include "rotavist/platform/events/event_loop.h"
#include "rotavist/platform/variables/memory_variable_server.h"

#include <chrono>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace rotavist::platform {

struct BrokerVariableBounds {
    std::size_t mostNames = 10000;
    std::size_t mostRefusalsSaid = 100;
    std::chrono::milliseconds refusalSummaryInterval{60000};
};

class BrokerVariableServer : public VariableServer {
public:
    using Bounds = BrokerVariableBounds;

    static constexpr std::chrono::milliseconds kDefaultStartBound{2000};
    static constexpr std::size_t kLongestPayload = 64 * 1024;
    // The connection and the line's variables must outlive the server. An empty station
    // keeps every variable under "<prefix>/var/".
    BrokerVariableServer(BrokerConnection& broker, MemoryVariableServer& line,
                         std::string station = {}, Bounds bounds = {});
    ~BrokerVariableServer() override;
    BrokerVariableServer(const BrokerVariableServer&) = delete;
    BrokerVariableServer& operator=(const BrokerVariableServer&) = delete;

    // Subscribes and waits up to bound for the retained values. Returns whether they came; a
    // panel that starts without its broker reads the line's variables until they do.
    bool start(std::chrono::milliseconds bound = kDefaultStartBound);

    // Publishes the value and keeps it; the write is logged with the line's variables. Never
    // fails: while the broker is gone the value is sent when it is back.
    void WriteVariable(const std::string& name, const Value& value) override;
    // Throws Failure kUnknownVariable when neither the broker nor the line holds the name.
    Value ReadVariable(const std::string& name) override;

    // Sets a value over the broker's without publishing it (the command line's overrides).
    void setLocally(const std::string& name, Value value);

    // The topic of a variable; whether it is a station's own.
    std::string topicOf(const std::string& name) const;
    bool isStationVariable(std::string_view name) const;

private:
    void onMessage(const BrokerConnection::Message& message, const std::string& base, bool station);
    void refuse(const std::string& key, const std::string& note);
    void resendOwnWrites();
    void sayFurtherRefusals();
    static std::string cacheKey(std::string_view name, bool station);

    BrokerConnection& m_broker;
    MemoryVariableServer& m_line;
    std::string m_station;
    Bounds m_bounds;
    std::string m_sharedBase;  // "<prefix>/var/"
    std::string m_stationBase; // "<prefix>/station/<ID>/var/"
    BrokerConnection::Id m_shared = 0;
    BrokerConnection::Id m_own = 0;
    std::map<std::string, Value> m_cache;     // by cacheKey
    std::map<std::string, Value> m_overrides; // by cacheKey
    struct OwnWrite {
        std::string name; // as written
        Value value;
        bool last = true;     // the broker's last value sent was this one (or none came)
        bool arrived = false; // the broker sent a value since the connection came back
    };
    std::map<std::string, OwnWrite> m_ownWrites; // by cacheKey: this panel's last writes
    std::chrono::milliseconds m_startBound = kDefaultStartBound;
    BrokerConnection::Id m_reconnected = 0;
    EventLoop::Id m_resendTimer = 0;
    std::set<std::string> m_refused;  // names whose bad payload was said
    std::size_t m_furtherRefused = 0; // refusals past those, not said yet
    EventLoop::Id m_summaryTimer = 0;
    bool m_fullSaid = false; // that names past mostNames are not kept
};

} // namespace rotavist::platform

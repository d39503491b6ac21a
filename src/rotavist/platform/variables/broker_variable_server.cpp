/*
 * Keeps a plant's variables in step with an MQTT broker through a local cache. Messages for the
 * shared and the station's topics arrive by callback and fill the cache; a write goes to the
 * cache, the line's variables and the broker in one call, and a read does not ask the broker. The
 * subscriptions are made by start, so no broker value arrives before it is called. After a
 * reconnection a timer leaves the broker time to send what it holds before this panel's own writes
 * go out again.
 */
#include "rotavist/platform/variables/broker_variable_server.h"

#include "rotavist/core/base/ascii.h"
#include "rotavist/core/base/failure.h"
#include "rotavist/core/control/variable_names.h"
#include "rotavist/platform/broker/topic_names.h"
#include "rotavist/platform/variables/value_json.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace rotavist::platform {
namespace {

// "1,873": a count in a note read by people.
std::string withThousandsSeparators(std::size_t count) {
    std::string digits = std::to_string(count);
    // Works from the right, so earlier commas do not shift later positions: 1234567 becomes
    // 1234,567 and then 1,234,567.
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

} // namespace

BrokerVariableServer::BrokerVariableServer(BrokerConnection& broker, MemoryVariableServer& line,
                                           std::string station, Bounds bounds)
    : m_broker(broker), m_line(line), m_station(std::move(station)), m_bounds(bounds),
      m_sharedBase(broker.settings().topic("var/")),
      m_stationBase(broker.settings().topic("station/" + encodeTopicLevel(m_station) + "/var/")) {}

// The timers, the handler and the subscriptions all call back into this object, so they must be
// gone before it is.
BrokerVariableServer::~BrokerVariableServer() {
    if (m_summaryTimer != 0)
        m_broker.loop().stopTimer(m_summaryTimer);
    if (m_resendTimer != 0)
        m_broker.loop().stopTimer(m_resendTimer);
    m_broker.removeReconnectedHandler(m_reconnected);
    m_broker.unsubscribe(m_shared);
    m_broker.unsubscribe(m_own);
}

bool BrokerVariableServer::start(std::chrono::milliseconds bound) {
    m_startBound = bound;
    // A second call sets nothing up again; it takes the new bound and waits once more.
    if (m_shared == 0) {
        m_reconnected = m_broker.onReconnected([this] {
            for (auto& [key, write] : m_ownWrites)
                write.arrived = false;
            // A further reconnection restarts the wait, so the broker gets the whole bound each
            // time.
            if (m_resendTimer != 0)
                m_broker.loop().stopTimer(m_resendTimer);
            m_resendTimer = m_broker.loop().startTimer(m_startBound, [this] { resendOwnWrites(); });
        });
        m_shared = m_broker.subscribe(m_sharedBase + "+", [this](const auto& message) {
            onMessage(message, m_sharedBase, false);
        });
        if (!m_station.empty())
            m_own = m_broker.subscribe(m_stationBase + "+", [this](const auto& message) {
                onMessage(message, m_stationBase, true);
            });
    }
    const bool settled = m_broker.settle(bound);
    if (!settled)
        m_broker.note("The process variables of the broker " + m_broker.settings().address() +
                      " did not arrive within " + std::to_string(bound.count()) +
                      " ms; the line's own are read until they do");
    return settled;
}

bool BrokerVariableServer::isStationVariable(std::string_view name) const {
    if (m_station.empty())
        return false;
    return ascii::startsWithIgnoringCase(name, "ch-1.") ||
           ascii::equalIgnoringCase(name, names::kDateForArchive);
}

std::string BrokerVariableServer::topicOf(const std::string& name) const {
    return (isStationVariable(name) ? m_stationBase : m_sharedBase) + encodeTopicLevel(name);
}

std::string BrokerVariableServer::cacheKey(std::string_view name, bool station) {
    // The prefix keeps a station's value and the plant's value of one name apart; lowering the
    // name makes lookups ignore case.
    return (station ? "station:" : "shared:") + ascii::lowered(name);
}

void BrokerVariableServer::WriteVariable(const std::string& name, const Value& value) {
    const bool station = isStationVariable(name);
    // Cached at once, so a read sees it before the broker echoes it.
    m_cache[cacheKey(name, station)] = value;
    // Overrides are read first, so one left in place would hide the value just written.
    m_overrides.erase(cacheKey(name, station));
    m_ownWrites[cacheKey(name, station)] = OwnWrite{name, value, true, false};
    m_line.WriteVariable(name, value);
    m_broker.publish(topicOf(name), valueToJson(value).dump());
}

Value BrokerVariableServer::ReadVariable(const std::string& name) {
    const bool station = isStationVariable(name);
    const std::string key = cacheKey(name, station);
    // The first hit decides: override, cached value, the plant's value for a station variable,
    // then the line's own.
    if (const auto found = m_overrides.find(key); found != m_overrides.end())
        return found->second;
    if (const auto found = m_cache.find(key); found != m_cache.end())
        return found->second;
    // A station without a value of its own takes the plant's (a setting for every panel).
    if (station)
        if (const auto found = m_cache.find(cacheKey(name, false)); found != m_cache.end())
            return found->second;
    return m_line.ReadVariable(name);
}

void BrokerVariableServer::setLocally(const std::string& name, Value value) {
    m_overrides[cacheKey(name, isStationVariable(name))] = std::move(value);
}

void BrokerVariableServer::onMessage(const BrokerConnection::Message& message,
                                     const std::string& base, bool station) {
    if (!message.topic.starts_with(base))
        return;
    const std::string name = decodeTopicLevel(std::string_view(message.topic).substr(base.size()));
    const std::string key = cacheKey(name, station);
    if (message.payload.empty()) {
        m_cache.erase(key); // the retained value was cleared
        return;
    }
    const auto refuse = [&](const std::string& why) {
        this->refuse(key, "Ignored the broker's value of variable '" + name + "' on " +
                              message.topic + ": " + why);
    };
    // Only a new name is held back; one already in the cache is still updated when it is full.
    if (!m_cache.contains(key) && m_cache.size() >= m_bounds.mostNames) {
        if (!m_fullSaid)
            m_broker.note("The broker holds more than " + std::to_string(m_bounds.mostNames) +
                          " process variables; '" + name + "' and any further ones are ignored");
        m_fullSaid = true;
        return;
    }
    if (message.refusedLength > 0 || message.payload.size() > kLongestPayload) {
        refuse("it is larger than 64 KiB");
        return;
    }
    const auto json = nlohmann::json::parse(message.payload, nullptr, false);
    if (json.is_discarded()) {
        refuse("it is no JSON");
        return;
    }
    // A Failure here comes before the cache is touched, so a refused payload leaves the earlier
    // value readable.
    try {
        Value value = valueFromJson(json);
        if (const auto own = m_ownWrites.find(key); own != m_ownWrites.end()) {
            // After a write of 5, an incoming 5 leaves last true; a later 7 clears it, and for a
            // shared variable this panel does not send 5 again.
            own->second.arrived = true;
            // The broker sends in order: unless this is our write coming back, another's was
            // later.
            own->second.last = own->second.value == value;
        }
        m_cache[key] = std::move(value);
        // A good value frees the name, so its next bad payload is noted again.
        m_refused.erase(key);
    } catch (const Failure&) {
        refuse("an array or object is no process variable's value");
    }
}

void BrokerVariableServer::resendOwnWrites() {
    // Makes this run once for each wait; the zero tells the destructor and the next reconnection
    // that nothing is running.
    m_broker.loop().stopTimer(m_resendTimer);
    m_resendTimer = 0;
    // The prefix put on by cacheKey tells a station's write, sent even when a value arrived, from
    // a shared one.
    for (const auto& [key, write] : m_ownWrites)
        if (key.starts_with("station:") || (write.last && !write.arrived))
            m_broker.publish(topicOf(write.name), valueToJson(write.value).dump());
}

void BrokerVariableServer::refuse(const std::string& key, const std::string& note) {
    // A name already noted is dropped here without being counted.
    if (m_refused.contains(key))
        return;
    if (m_refused.size() < m_bounds.mostRefusalsSaid) {
        m_refused.insert(key);
        m_broker.note(note);
        return;
    }
    // These names are not stored, so one name refused three times adds three.
    ++m_furtherRefused;
    if (m_summaryTimer == 0)
        m_summaryTimer = m_broker.loop().startTimer(m_bounds.refusalSummaryInterval,
                                                    [this] { sayFurtherRefusals(); });
}

void BrokerVariableServer::sayFurtherRefusals() {
    if (m_furtherRefused == 0) {
        // A quiet minute: the next refusal starts the count again.
        m_broker.loop().stopTimer(m_summaryTimer);
        m_summaryTimer = 0;
        return;
    }
    m_broker.note(withThousandsSeparators(m_furtherRefused) +
                  (m_furtherRefused == 1 ? " further name refused" : " further names refused"));
    m_furtherRefused = 0;
}

} // namespace rotavist::platform

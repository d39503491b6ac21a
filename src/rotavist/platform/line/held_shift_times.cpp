#include "rotavist/platform/line/held_shift_times.h"

#include "rotavist/core/control/shift_record.h"
#include "rotavist/platform/acquisition/broker_sheet_source.h"
#include "rotavist/platform/acquisition/link_text.h"
#include "rotavist/platform/acquisition/sheet.h"
#include "rotavist/platform/broker/topic_names.h"
#include "rotavist/platform/line/shift_sheet_times.h"

#include <functional>
#include <string_view>
#include <utility>

namespace rotavist::platform {

HeldShiftTimes::HeldShiftTimes(BrokerConnection& broker, std::size_t mostSheets)
    : m_broker(broker), m_mostSheets(mostSheets),
      m_archiveBase(broker.settings().topic("archive/")) {
    const auto take = [this](const BrokerConnection::Message& message) { onMessage(message); };
    m_sheets = m_broker.subscribe(m_broker.settings().topic("sheet/+"), take);
    m_archive = m_broker.subscribe(m_archiveBase + "+", take);
}

HeldShiftTimes::~HeldShiftTimes() {
    m_broker.unsubscribe(m_sheets);
    m_broker.unsubscribe(m_archive);
}

void HeldShiftTimes::onMessage(const BrokerConnection::Message& message) {
    if (message.payload.empty() && message.refusedLength == 0) {
        m_held.erase(message.topic); // the retained sheet was cleared
        return;
    }
    if (message.topic.size() > kLongestTopic)
        return;
    const auto found = m_held.find(message.topic);
    if (found == m_held.end() && m_held.size() >= m_mostSheets) {
        if (!m_full)
            m_broker.note("The broker holds more than " + std::to_string(m_mostSheets) +
                          " sheets; the shift selection offers the first " +
                          std::to_string(m_mostSheets) + " that came");
        m_full = true;
        return;
    }
    const std::size_t hash = message.refusedLength > 0
                                 ? message.refusedLength
                                 : std::hash<std::string_view>{}(message.payload);
    if (found != m_held.end() && found->second.hash == hash)
        return; // the same sheet again: a second subscriber made the broker resend it
    Held held;
    held.hash = hash;
    try {
        if (message.refusedLength > 0)
            throw Sheet::tooLarge(message.topic);
        held.times =
            shiftTimesOf(Sheet::parseUpTo(message.payload, message.topic, record::kTimesSheetRow));
    } catch (const Failure& failure) {
        held.failure = failure;
    }
    m_held.insert_or_assign(message.topic, std::move(held));
}

ShiftTimes HeldShiftTimes::times(const std::string& topic) const {
    const auto found = m_held.find(topic);
    if (found == m_held.end()) {
        if (m_full)
            throw Failure(err::kFileNotFound, "Sheet " + quotedText(topic) +
                                                  " is not kept: the broker holds more than " +
                                                  std::to_string(m_mostSheets) + " sheets");
        throw sheetNotOnBroker(topic, m_broker.settings());
    }
    if (found->second.failure)
        throw *found->second.failure;
    return *found->second.times;
}

std::vector<HeldShiftTimes::Archived> HeldShiftTimes::archived() const {
    std::vector<Archived> names;
    for (auto it = m_held.lower_bound(m_archiveBase);
         it != m_held.end() && it->first.starts_with(m_archiveBase); ++it)
        names.push_back({decodeTopicLevel(std::string_view(it->first).substr(m_archiveBase.size())),
                         it->first});
    return names;
}

std::string HeldShiftTimes::problem() const {
    std::string problem;
    if (!m_broker.connected())
        problem = "the broker " + m_broker.settings().address() +
                  " is not connected: the shifts it held last are listed";
    if (m_full)
        problem += (problem.empty() ? "" : "; ") + std::string("the broker holds more than ") +
                   std::to_string(m_mostSheets) + " sheets, the first " +
                   std::to_string(m_mostSheets) + " are listed";
    return problem;
}

} // namespace rotavist::platform

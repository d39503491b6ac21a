/*
 * Shift times are parsed as sheets arrive from the broker and kept by topic, so later queries
 * answer from memory. Messages for the given machines' times topics pass through one handler,
 * which adds, replaces or erases an entry and then tells the listener about a new or changed
 * sheet. A sheet that cannot be read is kept as its failure, which is thrown when its times are
 * asked for.
 */
#include "rotavist/platform/line/held_shift_times.h"

#include "rotavist/core/control/shift_record.h"
#include "rotavist/platform/acquisition/broker_sheet_source.h"
#include "rotavist/platform/acquisition/link_text.h"
#include "rotavist/platform/acquisition/sheet.h"
#include "rotavist/platform/broker/sheet_topics.h"
#include "rotavist/platform/line/shift_sheet_times.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

namespace rotavist::platform {

HeldShiftTimes::HeldShiftTimes(BrokerConnection& broker, const std::vector<std::string>& machines,
                               std::string unfollowed, std::size_t mostSheets)
    : m_broker(broker), m_mostSheets(mostSheets), m_unfollowed(std::move(unfollowed)) {
    // The callback captures this object, so the destructor must drop the subscriptions.
    const auto take = [this](const BrokerConnection::Message& message) { onMessage(message); };
    for (const auto& machine : machines)
        m_subscriptions.push_back(
            m_broker.subscribe(machineTimesFilter(m_broker.settings(), machine), take));
}

HeldShiftTimes::~HeldShiftTimes() {
    for (const auto subscription : m_subscriptions)
        m_broker.unsubscribe(subscription);
}

void HeldShiftTimes::onMessage(const BrokerConnection::Message& message) {
    if (message.topic.size() > kLongestTopic)
        return;
    auto topic = parseTimesTopic(m_broker.settings(), message.topic);
    if (!topic)
        return;
    if (message.payload.empty() && message.refusedLength == 0) {
        m_held.erase(topic->sheet); // the retained sheet was cleared
        return;
    }
    const auto found = m_held.find(topic->sheet);
    // The limit holds back new topics but not updates. With a limit of 2 and sheets A and B held,
    // C is dropped while a changed B is still taken. The flag keeps the note from being repeated
    // for each further sheet.
    if (found == m_held.end() && m_held.size() >= m_mostSheets) {
        if (!m_full)
            m_broker.note("The broker holds more than " + std::to_string(m_mostSheets) +
                          " sheets; the shift selection offers the first " +
                          std::to_string(m_mostSheets) + " that came");
        m_full = true;
        return;
    }
    // A refused payload has no content to hash, so its length stands in to recognise the same
    // message when it comes again.
    const std::size_t hash = message.refusedLength > 0
                                 ? message.refusedLength
                                 : std::hash<std::string_view>{}(message.payload);
    if (found != m_held.end() && found->second.hash == hash)
        return; // the same sheet again: a second subscriber made the broker resend it
    Held held;
    if (topic->kind == SheetKind::archived)
        held.archived = std::move(topic->name);
    held.hash = hash;
    // A failure is stored instead of leaving the message handler, so one bad sheet does not stop
    // the others from being taken.
    try {
        if (message.refusedLength > 0)
            throw Sheet::tooLarge(topic->sheet);
        // Parsing goes no further than the row the times need.
        held.times =
            shiftTimesOf(Sheet::parseUpTo(message.payload, topic->sheet, record::kTimesSheetRow));
    } catch (const Failure& failure) {
        held.failure = failure;
    }
    // The topic is moved away here, after its last use in parsing and error texts. The listener
    // runs afterwards, so it can already read the new entry.
    m_held.insert_or_assign(std::move(topic->sheet), std::move(held));
    if (m_changeListener)
        m_changeListener();
}

ShiftTimes HeldShiftTimes::times(const std::string& topic) const {
    const auto found = m_held.find(topic);
    if (found == m_held.end()) {
        // Once sheets have been turned away, a missing topic may be one of those, so the message
        // names the limit instead of saying the broker lacks it.
        if (m_full)
            throw Failure(err::kFileNotFound, "Sheet " + quotedText(topic) +
                                                  " is not kept: the broker holds more than " +
                                                  std::to_string(m_mostSheets) + " sheets");
        throw sheetNotOnBroker(topic, m_broker.settings());
    }
    if (found->second.failure)
        throw *found->second.failure;
    // An entry without a failure has its times set, since the handler stores one or the other.
    return *found->second.times;
}

std::vector<HeldShiftTimes::Archived> HeldShiftTimes::archived() const {
    std::vector<Archived> names;
    for (const auto& [topic, held] : m_held)
        if (held.archived)
            names.push_back({*held.archived, topic});
    // Entries are gathered by topic but offered in order of name.
    std::sort(names.begin(), names.end(),
              [](const Archived& a, const Archived& b) { return a.name < b.name; });
    return names;
}

std::string HeldShiftTimes::problem() const {
    // Reasons that apply are joined with "; ", and an empty result means there is nothing to
    // report.
    std::string problem = m_unfollowed;
    if (!m_broker.connected())
        problem += (problem.empty() ? "" : "; ") + std::string("the broker ") +
                   m_broker.settings().address() +
                   " is not connected: the shifts it held last are listed";
    if (m_full)
        problem += (problem.empty() ? "" : "; ") + std::string("the broker holds more than ") +
                   std::to_string(m_mostSheets) + " sheets, the first " +
                   std::to_string(m_mostSheets) + " are listed";
    return problem;
}

} // namespace rotavist::platform

/*
 * Sheets reach the line through broker topics, along two separate paths. Shift times and the
 * selection's listing come from the held times without asking the broker, while an archive request
 * subscribes, waits and collects what arrives. Sources made here share the one connection passed
 * to the constructor.
 */
#include "rotavist/platform/line/broker_sheet_sources.h"

#include "rotavist/platform/acquisition/broker_sheet_source.h"
#include "rotavist/platform/broker/sheet_topics.h"

#include <map>
#include <utility>
#include <vector>

namespace rotavist::platform {

BrokerSheetSources::BrokerSheetSources(EventLoop& loop, BrokerConnection& broker,
                                       const HeldShiftTimes& held,
                                       std::chrono::milliseconds archiveBound)
    : m_loop(loop), m_broker(broker), m_held(held), m_archiveBound(archiveBound) {}

std::unique_ptr<SheetSource> BrokerSheetSources::create() {
    return std::make_unique<BrokerSheetSource>(m_loop, m_broker, false);
}

std::string BrokerSheetSources::where(const std::string& sourcePart) const {
    return brokerSheetTopic(m_broker.settings(), sourcePart);
}

ShiftTimes BrokerSheetSources::shiftTimes(const std::string& sheet) const {
    return m_held.times(sheet);
}

// The callback fills a map local to this call, so the subscription has to end before the function
// returns.
ArchiveContents BrokerSheetSources::archive() {
    // The times topics name every archived sheet without carrying it.
    std::map<std::string, std::string> held; // the sheet's topic by name, empty when cleared
    const auto subscription = m_broker.subscribe(
        archivedTimesFilter(m_broker.settings()), [&](const BrokerConnection::Message& message) {
            // A later message for the same name replaces the earlier entry, so a sheet cleared
            // during the wait ends as an empty topic and is left out below. A refused payload
            // still counts as a present sheet.
            if (auto times = parseTimesTopic(m_broker.settings(), message.topic))
                held[times->name] = message.payload.empty() && message.refusedLength == 0
                                        ? std::string()
                                        : std::move(times->sheet);
        });
    m_broker.settle(m_archiveBound);
    m_broker.unsubscribe(subscription);
    ArchiveContents contents;
    for (auto& [name, topic] : held)
        if (!topic.empty())
            contents.sheets.push_back({name + ".csv", name, std::move(topic), true});
    return contents;
}

std::optional<ArchiveListing> BrokerSheetSources::listArchive(std::string_view machineName,
                                                              int dateFormat) {
    std::vector<ArchivedSheet> sheets;
    // archived() returns a fresh vector, so moving the topics out leaves the held entries
    // untouched.
    for (auto& archived : m_held.archived())
        sheets.push_back({archived.name + ".csv", archived.name, std::move(archived.topic)});
    ArchiveListing listing = listArchivedShifts(sheets, machineName, dateFormat);
    // The problem goes into both texts, so sheets that may be out of date are still listed, with
    // the reason beside them.
    if (const std::string problem = m_held.problem(); !problem.empty()) {
        listing.problem += (listing.problem.empty() ? "" : "; ") + problem;
        listing.status += "; " + problem;
    }
    return listing;
}

} // namespace rotavist::platform

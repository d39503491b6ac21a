#include "rotavist/platform/line/broker_sheet_sources.h"

#include "rotavist/platform/acquisition/broker_sheet_source.h"
#include "rotavist/platform/broker/topic_names.h"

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

ArchiveContents BrokerSheetSources::archive() {
    const std::string base = m_broker.settings().topic("archive/");
    std::map<std::string, bool> held;
    const auto subscription =
        m_broker.subscribe(base + "+", [&](const BrokerConnection::Message& message) {
            held[decodeTopicLevel(std::string_view(message.topic).substr(base.size()))] =
                !message.payload.empty() || message.refusedLength > 0;
        });
    m_broker.settle(m_archiveBound);
    m_broker.unsubscribe(subscription);
    ArchiveContents contents;
    for (const auto& [name, present] : held)
        if (present)
            contents.sheets.push_back({name + ".csv", name, base + encodeTopicLevel(name), true});
    return contents;
}

std::optional<ArchiveListing> BrokerSheetSources::listArchive(std::string_view machineName,
                                                              int dateFormat) {
    std::vector<ArchivedSheet> sheets;
    for (auto& archived : m_held.archived())
        sheets.push_back({archived.name + ".csv", archived.name, std::move(archived.topic)});
    ArchiveListing listing = listArchivedShifts(sheets, machineName, dateFormat);
    if (const std::string problem = m_held.problem(); !problem.empty()) {
        listing.problem += (listing.problem.empty() ? "" : "; ") + problem;
        listing.status += "; " + problem;
    }
    return listing;
}

} // namespace rotavist::platform

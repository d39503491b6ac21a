#include "rotavist/platform/acquisition/broker_sheet_source.h"

#include "rotavist/platform/acquisition/acquisition_source.h"
#include "rotavist/platform/acquisition/link_text.h"
#include "rotavist/platform/acquisition/sheet_locations.h"
#include "rotavist/platform/broker/sheet_topics.h"

#include <functional>
#include <string_view>
#include <utility>

namespace rotavist::platform {

// One size limit for a sheet, whether it is a file or a broker's payload.
static_assert(Sheet::kLargestFile == BrokerConnection::kLargestPayload);

std::string brokerSheetTopic(const BrokerSettings& settings, const std::string& sourcePart) {
    const std::string archived = archivedShiftName(sourcePart);
    const std::string machine = sourcePartMachine(sourcePart);
    return archived.empty() ? sheetTopics(settings, machine, SheetKind::current, sourcePart).sheet
                            : sheetTopics(settings, machine, SheetKind::archived, archived).sheet;
}

Failure sheetNotOnBroker(const std::string& topic, const BrokerSettings& settings) {
    return Failure(err::kFileNotFound,
                   "Sheet " + quotedText(topic) + " not found on the broker " + settings.address(),
                   kAcquisitionSource);
}

Failure sheetWaitingForBroker(const std::string& topic, const BrokerSettings& settings) {
    return Failure(err::kFileNotFound,
                   "Sheet " + quotedText(topic) + " is waiting for the broker " +
                       settings.address(),
                   kAcquisitionSource);
}

BrokerSheetSource::BrokerSheetSource(EventLoop& loop, BrokerConnection& broker, bool noteRefusals,
                                     std::chrono::milliseconds retainedBound)
    : m_loop(loop), m_broker(broker), m_noteRefusals(noteRefusals), m_retainedBound(retainedBound) {
}

BrokerSheetSource::~BrokerSheetSource() {
    unwatch();
}

void BrokerSheetSource::acceptName(const std::string& sourcePart) const {
    checkPlainFileName(sourcePart, "Source part " + quotedText(sourcePart));
}

void BrokerSheetSource::watch(const std::string& sourcePart, int lastRow,
                              std::chrono::milliseconds /*pollInterval*/,
                              std::function<void()> changed) {
    std::string topic = brokerSheetTopic(m_broker.settings(), sourcePart);
    unwatch();
    m_topic = std::move(topic);
    m_lastRow = lastRow;
    m_changed = std::move(changed);
    m_payloadSeen.reset();
    m_sheet.reset();
    m_failure = sheetWaitingForBroker(m_topic, m_broker.settings());
    m_saidFailure.clear();
    m_known = false;
    m_acknowledged = false;
    m_answered = false;
    m_watchToken = std::make_shared<int>(0);
    m_expecting = true;
    m_loop.expectWork();
    const std::weak_ptr<int> token(m_watchToken);
    m_subscription = m_broker.subscribe(
        m_topic,
        [this, token](const BrokerConnection::Message& message) {
            if (!token.expired())
                onMessage(message);
        },
        [this, token] {
            if (!token.expired())
                onAcknowledged();
        });
    // Started again when the broker takes the subscription; should it not within the bound
    // (it is gone), the sheet is told to be waiting for it.
    startBound();
}

void BrokerSheetSource::unwatch() {
    if (!m_watchToken)
        return;
    m_broker.unsubscribe(m_subscription);
    m_subscription = 0;
    stopBound();
    stopExpecting();
    m_watchToken.reset();
    m_changed = nullptr;
    m_payloadSeen.reset();
    m_sheet.reset();
    m_failure.reset();
}

const Sheet& BrokerSheetSource::read() {
    if (m_failure)
        throw *m_failure;
    return *m_sheet;
}

void BrokerSheetSource::onMessage(const BrokerConnection::Message& message) {
    stopBound();
    m_answered = true;
    // The same sheet again (a second subscriber made the broker resend it) changes nothing. Only
    // the rows read are compared: lines past them (a logger's history) cannot change what is
    // shown, and hashing them would cost a large sheet more than parsing it.
    const std::string_view text(message.payload);
    const std::pair<std::size_t, std::size_t> seen{
        message.refusedLength > 0 ? message.refusedLength : message.payload.size(),
        std::hash<std::string_view>{}(text.substr(0, Sheet::lengthUpTo(text, m_lastRow)))};
    if (m_payloadSeen == seen)
        return;
    m_payloadSeen = seen;
    m_sheet.reset();
    m_failure.reset();
    ++m_reads;
    if (message.refusedLength > 0) {
        refused(Sheet::tooLarge(m_topic));
    } else if (message.payload.empty()) {
        // A cleared retained message: the sheet is gone, and what was shown from it.
        m_failure = notFound();
    } else {
        try {
            m_sheet = Sheet::parseUpTo(message.payload, m_topic, m_lastRow);
            m_saidFailure.clear();
        } catch (const Failure& failure) {
            refused(failure);
        }
    }
    tell();
}

void BrokerSheetSource::onAcknowledged() {
    m_acknowledged = true;
    if (!m_answered)
        startBound();
}

void BrokerSheetSource::onBound() {
    stopBound();
    if (m_answered)
        return;
    if (m_acknowledged) {
        m_answered = true; // nothing retained: known to be missing
        m_failure = notFound();
    } else if (m_known) {
        return; // still waiting for the broker, as told
    }
    ++m_reads;
    tell();
}

void BrokerSheetSource::startBound() {
    stopBound();
    m_boundTimer =
        m_loop.startTimer(m_retainedBound, [this, token = std::weak_ptr<int>(m_watchToken)] {
            if (!token.expired())
                onBound();
        });
}

void BrokerSheetSource::stopBound() {
    if (m_boundTimer != 0) {
        m_loop.stopTimer(m_boundTimer);
        m_boundTimer = 0;
    }
}

void BrokerSheetSource::tell() {
    m_known = true;
    if (m_changed)
        m_changed();
    // What the reader does with it is on the loop already.
    stopExpecting();
}

void BrokerSheetSource::stopExpecting() {
    if (m_expecting) {
        m_expecting = false;
        m_loop.expectedWorkDone();
    }
}

Failure BrokerSheetSource::notFound() const {
    return sheetNotOnBroker(m_topic, m_broker.settings());
}

void BrokerSheetSource::refused(const Failure& failure) {
    m_failure = failure;
    if (m_noteRefusals && failure.description() != m_saidFailure) {
        m_saidFailure = failure.description();
        m_broker.note("Refused a sheet from the broker: " + failure.description());
    }
}

} // namespace rotavist::platform

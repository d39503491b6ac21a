/*
 * Turns the messages of one broker topic into a parsed sheet, or into the failure that explains
 * why there is none, and tells the sink through the event loop. Open subscribes and starts in the
 * not-found state; onMessage replaces that state with each new payload, and a timer announces it
 * unchanged if nothing arrives. ReadRange then cuts cells from the current sheet or throws the
 * stored failure. While the object is open exactly one of m_sheet and m_failure is meant to be set
 * between callbacks. Callbacks check a token that lives for one opening, so those left over from
 * an earlier one do nothing.
 */
#include "rotavist/platform/acquisition/broker_sheet_acquisition.h"

#include "rotavist/platform/acquisition/acquisition_source.h"
#include "rotavist/platform/acquisition/sheet_locations.h"
#include "rotavist/platform/broker/topic_names.h"

#include <algorithm>
#include <utility>

namespace rotavist::platform {

BrokerSheetAcquisition::BrokerSheetAcquisition(EventLoop& loop, BrokerConnection& broker,
                                               std::shared_ptr<DataAcquisitionSink> sink,
                                               SheetDiagnostics* diagnostics,
                                               std::chrono::milliseconds retainedBound)
    : m_loop(loop), m_broker(broker), m_sink(std::move(sink)), m_diagnostics(diagnostics),
      m_retainedBound(retainedBound) {}

// Does the outward part of Close without its throw, since an object that is not open may be
// destroyed too.
BrokerSheetAcquisition::~BrokerSheetAcquisition() {
    if (m_link) {
        m_broker.unsubscribe(m_subscription);
        stopBound();
        stopExpecting();
        if (m_diagnostics != nullptr) {
            m_diagnostics->closed(m_link->source);
        }
    }
}

void BrokerSheetAcquisition::Open(const std::string& link, std::int32_t /*mode*/,
                                  std::int32_t /*interval*/) {
    if (m_link) {
        throw Failure(err::kInvalidProcedureCall,
                      "The data-acquisition object is open already (on " + quotedText(m_linkText) +
                          "); close it before opening " + quotedText(link),
                      kAcquisitionSource);
    }
    // A malformed link throws here, before m_link is set, so the object stays closed and Open can
    // be called again.
    LinkText parsed = parseLinkText(link);
    const std::string archived = archivedShiftName(parsed.source);
    m_topic =
        m_broker.settings().topic(archived.empty() ? "sheet/" + encodeTopicLevel(parsed.source)
                                                   : "archive/" + encodeTopicLevel(archived));
    // One empty slot for each range; ReadRange fills a slot when its range is first asked for.
    m_ranges.assign(parsed.ranges.size(), Value());
    if (m_diagnostics != nullptr) {
        m_diagnostics->opened(parsed.source);
    }
    m_link = std::move(parsed);
    m_linkText = link;
    m_payload.reset();
    m_sheet.reset();
    m_saidFailure.clear();
    // Must be set before the bound can run out, because the timer reports *m_failure. It is also
    // what ReadRange throws until a payload arrives.
    m_failure = Failure(err::kFileNotFound,
                        "Sheet " + quotedText(m_topic) + " not found on the broker " +
                            m_broker.settings().address(),
                        kAcquisitionSource);
    m_announced = false;
    m_announcePending = false;
    // A fresh token for each opening lets a callback of an earlier one see that its own has
    // expired, even though the object is open again.
    m_openToken = std::make_shared<int>(0);
    m_expecting = true;
    m_loop.expectWork();
    const std::weak_ptr<int> token(m_openToken);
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
    // With the broker gone no acknowledgement comes soon: the bound runs from now.
    if (!m_broker.connected())
        startBound();
}

void BrokerSheetAcquisition::Close() {
    if (!m_link) {
        throw Failure(err::kObjectNotSet, "The data-acquisition object is not open",
                      kAcquisitionSource);
    }
    m_broker.unsubscribe(m_subscription);
    m_subscription = 0;
    stopBound();
    stopExpecting();
    if (m_diagnostics != nullptr) {
        // Needs the source name, so it comes before m_link is reset.
        m_diagnostics->closed(m_link->source);
    }
    // Makes an OnNewData that is already posted do nothing. That event can then no longer clear
    // m_announcePending, so the flag is cleared here.
    m_openToken.reset();
    m_announcePending = false;
    m_link.reset();
    m_payload.reset();
    m_sheet.reset();
    m_failure.reset();
    m_ranges.clear();
}

void BrokerSheetAcquisition::ReadRange(std::int32_t index, Value& data, std::int32_t /*a*/,
                                       std::int32_t /*b*/, std::int32_t /*c*/) {
    if (!m_link) {
        throw Failure(err::kObjectNotSet, "The data-acquisition object is not open",
                      kAcquisitionSource);
    }
    const auto& ranges = m_link->ranges;
    // The sign is tested before the cast, which would turn -1 into a huge index. With two ranges,
    // 0 and 1 pass while -1 and 2 are refused.
    if (index < 0 || static_cast<std::size_t>(index) >= ranges.size()) {
        throw Failure(err::kSubscriptOutOfRange,
                      "Range " + std::to_string(index) + " is not in link text " +
                          quotedText(m_linkText) + ", which has " + std::to_string(ranges.size()) +
                          " range(s) from 0",
                      kAcquisitionSource);
    }
    if (m_failure) {
        throw *m_failure;
    }
    Value& cells = m_ranges[static_cast<std::size_t>(index)];
    // Cells are cut once and kept until the next payload. The caller's data is assigned last,
    // after everything that can throw.
    if (cells.isEmpty()) {
        cells = m_sheet->range(ranges[static_cast<std::size_t>(index)]);
    }
    data = cells;
}

void BrokerSheetAcquisition::onMessage(const BrokerConnection::Message& message) {
    stopBound();
    // The same sheet again (a second subscriber made the broker resend it) changes nothing.
    if (m_payload && *m_payload == message.payload) {
        return;
    }
    // Stored before parsing, so a refused payload that is sent again is dropped by the comparison
    // above as well.
    m_payload = message.payload;
    m_sheet.reset();
    m_failure.reset();
    // The kept cells belong to the sheet before this one.
    std::fill(m_ranges.begin(), m_ranges.end(), Value());
    if (message.payload.empty()) {
        // A cleared retained message: the sheet is gone, and what was shown from it.
        failed(Failure(err::kFileNotFound,
                       "Sheet " + quotedText(m_topic) + " not found on the broker " +
                           m_broker.settings().address(),
                       kAcquisitionSource));
    } else {
        try {
            m_sheet = Sheet::parse(message.payload, m_topic);
            // Forgets the last refusal once a sheet is readable, so the same fault is said again
            // if it returns later.
            m_saidFailure.clear();
            if (m_diagnostics != nullptr) {
                m_diagnostics->readable(m_link->source);
            }
        } catch (const Failure& failure) {
            failed(failure);
        }
    }
    // Refused and cleared payloads are announced too; the reader meets the failure when it calls
    // ReadRange.
    announce();
}

void BrokerSheetAcquisition::onAcknowledged() {
    // Starts the wait only if no payload has come. A bound already running since Open is left
    // alone, so the acknowledgement does not lengthen it.
    if (!m_announced && !m_announcePending && m_boundTimer == 0) {
        startBound();
    }
}

void BrokerSheetAcquisition::startBound() {
    stopBound();
    m_boundTimer =
        m_loop.startTimer(m_retainedBound, [this, token = std::weak_ptr<int>(m_openToken)] {
            if (token.expired()) {
                return;
            }
            // Stopping the timer on its first tick makes the bound run out once and sets the id
            // back to 0.
            stopBound();
            if (!m_announced && !m_announcePending) {
                failed(*m_failure);
                announce(); // nothing retained: the reader learns that there are no figures
            }
        });
}

void BrokerSheetAcquisition::stopBound() {
    if (m_boundTimer != 0) {
        m_loop.stopTimer(m_boundTimer);
        m_boundTimer = 0;
    }
}

void BrokerSheetAcquisition::announce() {
    if (m_announcePending) {
        return; // one event serves every payload before it is delivered
    }
    m_announcePending = true;
    // Posted rather than called, so the sink is never entered from within Open or a broker
    // callback.
    m_loop.post([this, token = std::weak_ptr<int>(m_openToken)] {
        if (token.expired()) {
            return;
        }
        m_announcePending = false;
        m_announced = true;
        stopExpecting();
        // Comes last, so nothing here touches the object after a handler has closed or reopened
        // it.
        m_sink->OnNewData();
    });
}

void BrokerSheetAcquisition::failed(const Failure& failure) {
    m_failure = failure;
    if (m_diagnostics != nullptr) {
        // Diagnostics hear of each failure. Without them only refusals are noted, once for the
        // same text in a row; a missing sheet is not.
        m_diagnostics->failed(m_link->source, failure.number(), failure.description());
    } else if (failure.description() != m_saidFailure && failure.number() != err::kFileNotFound) {
        m_saidFailure = failure.description();
        m_broker.note("Refused a sheet from the broker: " + failure.description());
    }
}

void BrokerSheetAcquisition::stopExpecting() {
    // The flag matches each expectWork with one expectedWorkDone, whether the first announcement,
    // Close or the destructor gets here first.
    if (m_expecting) {
        m_expecting = false;
        m_loop.expectedWorkDone();
    }
}

} // namespace rotavist::platform

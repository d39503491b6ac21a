// A data-acquisition object that serves the ranges of a link text from a sheet the plant's
// broker holds: the retained message on "<prefix>/sheet/<source part>", or for an archived
// shift ("<topic>_F(<name>)") on "<prefix>/archive/<name>", whose payload is the sheet's CSV
// text. Links, ranges and cells follow the rules of the sheet files.
//
// OnNewData is raised on the event loop for each new payload and, when the broker has sent
// none within a short bound after taking the subscription (or after Open while the broker is
// gone), once without one, so that a missing sheet hides the figures as a missing file does.
// It is never raised inside Open nor after Close.
#pragma once

#include "rotavist/core/base/failure.h"
#include "rotavist/core/outside/data_acquisition.h"
#include "rotavist/platform/acquisition/link_text.h"
#include "rotavist/platform/acquisition/sheet.h"
#include "rotavist/platform/acquisition/sheet_diagnostics.h"
#include "rotavist/platform/broker/broker_connection.h"
#include "rotavist/platform/events/event_loop.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rotavist::platform {

class BrokerSheetAcquisition : public DataAcquisitionObject {
public:
    static constexpr std::chrono::milliseconds kDefaultRetainedBound{500};

    // The loop, the connection and the diagnostics must outlive the object, the sink the
    // object or its Close. Diagnostics are told why a sheet cannot be read; without them a
    // refused payload is said through the connection's notes.
    BrokerSheetAcquisition(EventLoop& loop, BrokerConnection& broker,
                           std::shared_ptr<DataAcquisitionSink> sink,
                           SheetDiagnostics* diagnostics = nullptr,
                           std::chrono::milliseconds retainedBound = kDefaultRetainedBound);
    ~BrokerSheetAcquisition() override;
    BrokerSheetAcquisition(const BrokerSheetAcquisition&) = delete;
    BrokerSheetAcquisition& operator=(const BrokerSheetAcquisition&) = delete;

    // Parses the link and subscribes to its sheet's topic; mode and interval are not used.
    // Throws Failure 5 for a malformed link or a source part that is no plain file name, 5
    // when the object is open already.
    void Open(const std::string& link, std::int32_t mode, std::int32_t interval) override;
    // Unsubscribes. Throws Failure 91 when the object is not open.
    void Close() override;
    // data = the cells of range `index` of the link, from the last payload. Throws Failure 91
    // when the object is not open, 9 for an index the link lacks, 53 while the broker holds no
    // sheet on the topic, 5 when the last payload was refused (larger than 8 MiB, or not a
    // sheet). data is left as it was on a failure.
    void ReadRange(std::int32_t index, Value& data, std::int32_t a, std::int32_t b,
                   std::int32_t c) override;

    // The topic the source part names (valid while open).
    const std::string& topic() const { return m_topic; }

private:
    void onMessage(const BrokerConnection::Message& message);
    void onAcknowledged();
    void startBound();
    void stopBound();
    void announce();
    void stopExpecting();
    void failed(const Failure& failure);

    EventLoop& m_loop;
    BrokerConnection& m_broker;
    std::shared_ptr<DataAcquisitionSink> m_sink;
    SheetDiagnostics* m_diagnostics;
    std::chrono::milliseconds m_retainedBound;
    std::optional<LinkText> m_link;
    std::string m_linkText;
    std::string m_topic;
    BrokerConnection::Id m_subscription = 0;
    EventLoop::Id m_boundTimer = 0;
    // Held while open; callbacks of this opening hold it weakly and do nothing once it is gone.
    std::shared_ptr<int> m_openToken;
    bool m_announcePending = false;
    bool m_announced = false; // since Open
    bool m_expecting = false; // the loop is told to wait for the first announcement
    std::optional<std::string> m_payload;
    std::optional<Sheet> m_sheet;
    std::optional<Failure> m_failure;
    std::string m_saidFailure; // the refusal last said, so a repeated bad payload is said once
    std::vector<Value> m_ranges;
};

} // namespace rotavist::platform

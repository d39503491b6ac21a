// The sheets the plant's broker holds: the retained message on
// "<prefix>/machine/<Topic>/sheet/<source part>", or for an archived shift ("<Topic>_F(<name>)")
// on "<prefix>/machine/<Topic>/archive/<name>", whose payload is the sheet's CSV text. Each payload
// is read as it arrives, up to the last row asked for, as a file is; its first state is known once
// the broker has sent one or, having taken the subscription, has sent none within a short bound, so
// that a missing sheet hides the figures as a missing file does. A broker that has not taken the
// subscription within the bound (it is gone) leaves the sheet waiting for it, which hides the
// figures too but says so.
#pragma once

#include "rotavist/core/base/failure.h"
#include "rotavist/platform/acquisition/sheet.h"
#include "rotavist/platform/acquisition/sheet_source.h"
#include "rotavist/platform/broker/broker_connection.h"
#include "rotavist/platform/events/event_loop.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace rotavist::platform {

// The topic the broker holds a source part's sheet on. Throws Failure 5 for a source part that
// is no plain file name.
std::string brokerSheetTopic(const BrokerSettings& settings, const std::string& sourcePart);
// That the broker holds no sheet on the topic (53).
Failure sheetNotOnBroker(const std::string& topic, const BrokerSettings& settings);
// That the broker has not answered for the sheet yet: it is gone (53).
Failure sheetWaitingForBroker(const std::string& topic, const BrokerSettings& settings);

class BrokerSheetSource : public SheetSource {
public:
    static constexpr std::chrono::milliseconds kDefaultRetainedBound{500};

    // The loop and the connection must outlive the source. With noteRefusals a refused payload
    // is said once through the connection's notes, for objects that have no diagnostics.
    BrokerSheetSource(EventLoop& loop, BrokerConnection& broker, bool noteRefusals,
                      std::chrono::milliseconds retainedBound = kDefaultRetainedBound);
    ~BrokerSheetSource() override;
    BrokerSheetSource(const BrokerSheetSource&) = delete;
    BrokerSheetSource& operator=(const BrokerSheetSource&) = delete;

    // Subscribes to the source part's topic; pollInterval is not used. Throws Failure 5 for a
    // source part that is no plain file name.
    void watch(const std::string& sourcePart, int lastRow, std::chrono::milliseconds pollInterval,
               std::function<void()> changed) override;
    // Unsubscribes.
    void unwatch() override;
    bool pushed() const override { return true; }
    // Throws 53 while the broker holds no sheet on the topic or has not answered, 5 when the
    // last payload was refused (larger than the sheet size limit, or not a sheet).
    const Sheet& read() override;
    std::uint64_t readNumber() const override { return m_reads; }
    // The topic.
    std::string where() const override { return m_topic; }
    // A plain file name, as the sheet's file had.
    void acceptName(const std::string& sourcePart) const override;

private:
    void onMessage(const BrokerConnection::Message& message);
    void onAcknowledged();
    void onBound();
    void startBound();
    void stopBound();
    void tell();
    void stopExpecting();
    Failure notFound() const;
    void refused(const Failure& failure);

    EventLoop& m_loop;
    BrokerConnection& m_broker;
    bool m_noteRefusals;
    std::chrono::milliseconds m_retainedBound;
    std::string m_topic;
    int m_lastRow = 0;
    std::function<void()> m_changed;
    BrokerConnection::Id m_subscription = 0;
    EventLoop::Id m_boundTimer = 0;
    // Held while watched; callbacks of this watch hold it weakly and do nothing once it is gone.
    std::shared_ptr<int> m_watchToken;
    bool m_known = false;        // the first state was told
    bool m_acknowledged = false; // the broker took the subscription
    bool m_answered = false;     // a payload came, or none within the bound after that
    bool m_expecting = false;    // the loop is told to wait for the first state
    // What the last payload was, so that the same sheet sent again is not read again.
    std::optional<std::pair<std::size_t, std::size_t>> m_payloadSeen; // length, hash
    std::optional<Sheet> m_sheet;
    std::optional<Failure> m_failure;
    std::uint64_t m_reads = 0;
    std::string m_saidFailure; // the refusal last noted, so a repeated bad payload is said once
};

} // namespace rotavist::platform

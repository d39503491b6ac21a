// Feeds the plant's broker from a file-based data logger: every sheet of the line's data
// folder and archive folder is published retained on its machine's topics (see sheet_topics.h)
// and on the older layout beside them, at the start and again whenever its file changes; a
// removed sheet clears its topics. A current sheet's machine is its name's (the Topic before its
// last "_"); an archived sheet's is the machine whose designation its name carries
// ("d<designation>_..."), and one of no known machine goes on the older layout alone.
// Known files are watched through the event loop; the folders are listed again every
// rescan interval to find new ones. Each time the connection comes back every sheet is sent
// again, since the broker may have lost them (restarted without persistence): the current
// sheets at once, the archived ones a few at a time, so that a reconnect never floods it.
#pragma once

#include "rotavist/platform/acquisition/sheet_locations.h"
#include "rotavist/platform/broker/broker_connection.h"
#include "rotavist/platform/broker/sheet_topics.h"
#include "rotavist/platform/events/event_loop.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <string>

namespace rotavist::platform {

class SheetPublisher {
public:
    static constexpr std::chrono::milliseconds kDefaultRescan{5000};
    // Archived sheets sent again after a reconnect: this many every interval (100 a second).
    static constexpr std::size_t kArchivedResendBatch = 10;
    static constexpr std::chrono::milliseconds kArchivedResendInterval{100};

    // The loop and the connection must outlive the publisher; problems (a sheet that cannot
    // be read, an archive folder that cannot be used, an archived sheet of no known machine) are
    // said once each on errors. machines: each machine's Topic by its designation in lower case.
    SheetPublisher(EventLoop& loop, BrokerConnection& broker, SheetLocations locations,
                   std::map<std::string, std::string> machines, std::ostream& errors,
                   std::chrono::milliseconds rescan = kDefaultRescan);
    ~SheetPublisher();
    SheetPublisher(const SheetPublisher&) = delete;
    SheetPublisher& operator=(const SheetPublisher&) = delete;

    // Lists the folders: new sheets are published and watched. Runs at start and on the timer.
    void rescan();
    // How many payloads were handed to the broker so far.
    std::size_t published() const { return m_published; }

private:
    struct Watched {
        SheetTopics topics; // sheet and times empty: the older layout alone
        EventLoop::Id watch = 0;
        std::size_t hash = 0;      // of the last payload, so an unchanged sheet is not sent again
        std::size_t timesHash = 0; // of the last first lines, sent only when they change
        bool sent = false;
        bool archived = false;
    };

    void scanFolder(const std::filesystem::path& folder, SheetKind kind);
    SheetTopics topicsOf(const std::string& stem, SheetKind kind);
    void publishFile(const std::string& path, bool again = false);
    void resendAll();
    void resendArchived();
    void sayOnce(const std::string& problem);

    EventLoop& m_loop;
    BrokerConnection& m_broker;
    SheetLocations m_locations;
    std::map<std::string, std::string> m_machines;
    std::ostream& m_errors;
    EventLoop::Id m_timer = 0;
    BrokerConnection::Id m_reconnected = 0;
    std::deque<std::string> m_archivedToResend; // paths
    EventLoop::Id m_resendTimer = 0;
    std::map<std::string, Watched> m_files; // by path
    std::map<std::string, bool> m_said;
    std::size_t m_published = 0;
};

} // namespace rotavist::platform

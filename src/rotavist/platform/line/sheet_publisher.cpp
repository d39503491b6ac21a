/*
 * Mirrors sheet files to broker topics. A scan of the folders turns each new file into a Watched
 * entry with its topics and a file watch, and publishes it. From then on the watch, the reconnect
 * handler and the resend timer all lead to publishFile, which compares content hashes, sends the
 * payloads and drops the entry of a removed file. The entries in m_files are the shared state: a
 * path listed there is skipped by later scans until publishFile erases it.
 */
#include "rotavist/platform/line/sheet_publisher.h"

#include "rotavist/core/base/ascii.h"
#include "rotavist/core/base/failure.h"
#include "rotavist/core/control/shift_record.h"
#include "rotavist/platform/acquisition/sheet.h"

#include <fstream>
#include <functional>
#include <ostream>
#include <system_error>
#include <vector>

namespace rotavist::platform {
namespace {

bool isSheetFile(const std::filesystem::path& path) {
    return ascii::equalIgnoringCase(path.extension().string(), ".csv");
}

} // namespace

SheetPublisher::SheetPublisher(EventLoop& loop, BrokerConnection& broker, SheetLocations locations,
                               std::map<std::string, std::string> machines, std::ostream& errors,
                               std::chrono::milliseconds rescanInterval)
    : m_loop(loop), m_broker(broker), m_locations(std::move(locations)),
      m_machines(std::move(machines)), m_errors(errors) {
    // The first scan runs before the timer and the reconnect handler exist, so the known sheets
    // are already listed when either of them first fires.
    rescan();
    m_timer = m_loop.startTimer(rescanInterval, [this] { rescan(); });
    m_reconnected = m_broker.onReconnected([this] { resendAll(); });
}

SheetPublisher::~SheetPublisher() {
    // The handler, the timers and the watches all hold this object's address, so each is taken
    // back before the members go.
    m_broker.removeReconnectedHandler(m_reconnected);
    m_loop.stopTimer(m_timer);
    if (m_resendTimer != 0)
        m_loop.stopTimer(m_resendTimer);
    for (const auto& [path, watched] : m_files)
        m_loop.unwatch(watched.watch);
}

void SheetPublisher::rescan() {
    // The data folder comes first, so a Failure from archiveDir() cannot keep the current sheets
    // from being scanned.
    scanFolder(m_locations.dataDir, SheetKind::current);
    try {
        scanFolder(m_locations.archiveDir(), SheetKind::archived);
    } catch (const Failure& failure) {
        sayOnce("the archive folder cannot be used: " + failure.description());
    }
}

SheetTopics SheetPublisher::topicsOf(const std::string& stem, SheetKind kind) {
    // "M1_2d" gives the topic "M1"; only the last underscore splits, so a topic may hold
    // underscores itself.
    if (kind == SheetKind::current)
        return sheetTopics(m_broker.settings(), stem.substr(0, stem.rfind('_')), kind, stem);
    // The longest designation the name starts with, so that "M1" never takes "M10"'s sheets.
    const std::string name = ascii::lowered(stem);
    const std::string* machine = nullptr;
    std::size_t longest = 0;
    // The keys are in lower case, hence the lowered name. With designations "a" and "a_b", the
    // name "da_b_1" matches both, and the longer one wins.
    for (const auto& [designation, topic] : m_machines)
        if (designation.size() >= longest && name.starts_with("d" + designation + "_")) {
            machine = &topic;
            longest = designation.size();
        }
    if (machine != nullptr)
        return sheetTopics(m_broker.settings(), *machine, kind, stem);
    sayOnce("archived sheet '" + stem +
            "' names no machine of the line: it is published on the older topic alone");
    SheetTopics topics;
    // Only the older topic is taken over; publishFile sees the empty sheet topic and skips the
    // machine's topics.
    topics.older = sheetTopics(m_broker.settings(), "", kind, stem).older;
    return topics;
}

void SheetPublisher::scanFolder(const std::filesystem::path& folder, SheetKind kind) {
    // With an error code given, a folder that cannot be listed is reported rather than thrown, and
    // the next rescan tries it again.
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        sayOnce("folder '" + folder.string() + "' cannot be listed: " + error.message());
        return;
    }
    std::vector<std::string> found;
    for (const std::filesystem::directory_iterator end; !error && entries != end;
         entries.increment(error)) {
        const auto& path = entries->path();
        if (isSheetFile(path) && entries->is_regular_file(error) && !m_files.contains(path))
            found.push_back(path.string());
    }
    for (const auto& path : found) {
        const std::string stem = std::filesystem::path(path).stem().string();
        Watched watched;
        watched.topics = topicsOf(stem, kind);
        watched.archived = kind == SheetKind::archived;
        // The callback holds its own copy of the path, since the loop variable is gone when the
        // watch fires.
        watched.watch = m_loop.watchFile(
            path, [this, path] { publishFile(path); }, std::chrono::milliseconds(1000));
        // The entry must be in the map before publishFile runs, because that looks it up by path
        // and does nothing without it.
        m_files.emplace(path, std::move(watched));
        publishFile(path);
    }
}

void SheetPublisher::resendAll() {
    // The queue is built anew, so a second reconnect during a resend does not queue a sheet twice.
    m_archivedToResend.clear();
    for (const auto& [path, watched] : m_files) {
        if (watched.archived)
            m_archivedToResend.push_back(path);
        else
            publishFile(path, true);
    }
    // A timer still running from an earlier reconnect goes on with the new queue; starting another
    // would double the rate.
    if (!m_archivedToResend.empty() && m_resendTimer == 0)
        m_resendTimer = m_loop.startTimer(kArchivedResendInterval, [this] { resendArchived(); });
}

void SheetPublisher::resendArchived() {
    // With 25 archived sheets queued, three ticks send 10, 10 and 5, and the third stops the
    // timer.
    for (std::size_t sent = 0; sent < kArchivedResendBatch && !m_archivedToResend.empty(); ++sent) {
        const std::string path = std::move(m_archivedToResend.front());
        m_archivedToResend.pop_front();
        publishFile(path, true);
    }
    if (m_archivedToResend.empty()) {
        m_loop.stopTimer(m_resendTimer);
        // Zero marks the timer as stopped: resendAll may then start a new one, and the destructor
        // leaves it alone.
        m_resendTimer = 0;
    }
}

void SheetPublisher::publishFile(const std::string& path, bool again) {
    const auto found = m_files.find(path);
    if (found == m_files.end())
        return;
    Watched& watched = found->second;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        // Removed: its retained sheet goes too, and a file made again is found by the rescan.
        for (const std::string* topic :
             {&watched.topics.sheet, &watched.topics.times, &watched.topics.older})
            if (!topic->empty()) {
                m_broker.publish(*topic, std::string());
                ++m_published;
            }
        m_loop.unwatch(watched.watch);
        m_files.erase(found);
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text;
    char chunk[64 * 1024];
    // The last, partial chunk makes read fail but still counts in gcount, so it is appended before
    // the loop ends. A loop ended by the size limit leaves eof unset, and the test below refuses
    // the sheet.
    while (in && text.size() <= Sheet::kLargestFile && in.read(chunk, sizeof chunk).gcount() > 0)
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (in.bad() || !in.eof()) {
        sayOnce("sheet '" + path + "' cannot be read" +
                (text.size() > Sheet::kLargestFile ? " whole: it is larger than 8 MiB" : ""));
        // Neither hash nor sent has changed yet, so the same content can still go out when the
        // file is next looked at.
        return;
    }
    const std::size_t hash = std::hash<std::string>{}(text);
    if (watched.sent && watched.hash == hash && !again)
        return;
    const bool firstTime = !watched.sent;
    watched.hash = hash;
    watched.sent = true;
    if (!watched.topics.sheet.empty()) {
        // The times first: a panel that learns of a new archived shift can then read its sheet.
        const std::string_view head = firstLines(text, record::kTimesSheetRow);
        const std::size_t timesHash = std::hash<std::string_view>{}(head);
        // The first send and a resend go out whatever the hash says; otherwise a change below the
        // first lines leaves the times topic alone.
        if (firstTime || again || timesHash != watched.timesHash) {
            watched.timesHash = timesHash;
            m_broker.publish(watched.topics.times, std::string(head));
            ++m_published;
        }
        m_broker.publish(watched.topics.sheet, text);
        ++m_published;
    }
    // The text is moved only here, in its last use: head is a view into it, and the sheet topic
    // needs it too.
    m_broker.publish(watched.topics.older, std::move(text));
    ++m_published;
}

void SheetPublisher::sayOnce(const std::string& problem) {
    // The whole message is the key, so the same path with another error text is said again.
    if (m_said.emplace(problem, true).second)
        m_errors << "rotavist: " << problem << std::endl;
}

} // namespace rotavist::platform

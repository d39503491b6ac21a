// One scene of the web view: a control of its own that only looks (its variable writes kept in
// the process, nothing published, no line file written), set to its key's machine, shift and
// language as an operator would set the panel. It tells its watchers what changed, at most
// once per loop turn: a patch with only the changed properties of the changed objects, the
// status band's line, and the notices the control raised (its message boxes and reports,
// answered as `rotavist show` answers them).
#pragma once

#include "rotavist/platform/events/event_loop.h"
#include "rotavist/platform/line/line_host.h"
#include "rotavist/platform/line/status_band.h"
#include "rotavist/web/views/scene_key.h"
#include "rotavist/web/views/served_line.h"
#include "rotavist/web/views/site.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace rotavist::web {

class WebScene {
public:
    // A message for the scene's viewers (the whole scene, a patch or a notice), ready to
    // send to each; null when only what the band or a tile tells changed (the data's state, the
    // shift's name from a broker's sheet times).
    using Watcher = std::function<void(const Message& message)>;

    // Throws platform::LineError when the line cannot be used and std::invalid_argument when
    // the key's shift or language cannot be chosen.
    WebScene(ServedLine& line, SceneKey key, platform::EventLoop& loop);
    ~WebScene();
    WebScene(const WebScene&) = delete;
    WebScene& operator=(const WebScene&) = delete;

    const SceneKey& key() const { return m_key; }
    platform::LineHost& host() { return *m_host; }
    ServedLine& line() { return m_line; }

    // A new scene settles in the loop turns after it was made, as its sheets' first data
    // arrive; its watchers are then each told its whole scene. Watchers that come later
    // send it themselves.
    bool settled() const { return m_settled; }
    // {"type": "scene", "view": ..., "scene": ...}: everything a new viewer draws.
    std::string sceneMessage();
    // What the status band knows now.
    platform::StatusBand::Reading reading();
    bool rightToLeft();

    // Watchers are told in the order they came; one may leave (or others come) while told.
    std::uint64_t watch(Watcher watcher);
    void unwatch(std::uint64_t id);
    bool watched() const { return !m_watchers.empty(); }

    // Messages longer than this are cut (a report's text is the control's, not ours).
    static constexpr std::size_t kMaxNoticeBytes = 4096;
    // Notices kept for the next turn at most; more are told as a count.
    static constexpr std::size_t kMaxPendingNotices = 16;
    // Loop turns a new scene waits at most while its data keep arriving.
    static constexpr int kMaxSettleTurns = 8;

private:
    void choose();
    void installHooks();
    void uninstallHooks();
    void changed(const platform::Scene::Entry& entry);
    void notice(std::string text);
    void schedule();
    void settleLater();
    void settle();
    void takeBaseline();
    void stopSettleBound();
    void flush();
    void armStaleTimer(const platform::StatusBand::Reading& reading);
    void tell(const Message& message);
    nlohmann::json sceneJson();
    // The band's line as the panel shows it: none where line.json turns the band off.
    std::string statusText(const platform::StatusBand::Reading& reading) const;

    ServedLine& m_line;
    SceneKey m_key;
    platform::EventLoop& m_loop;
    std::unique_ptr<platform::LineHost> m_host;
    std::unique_ptr<platform::StatusBand> m_band;
    // What the viewers were last told, by object name; the control's under "".
    std::map<std::string, nlohmann::json> m_sent;
    std::string m_sentStatus;
    std::set<std::pair<std::string, int>> m_changed; // by child name and index
    bool m_controlChanged = false;
    platform::StatusBand::Reading m_sentReading;
    bool m_timesChanged = false; // a broker's sheet times, which name the shift
    std::vector<std::string> m_notices;
    std::size_t m_droppedNotices = 0;
    bool m_scheduled = false;
    bool m_settled = false;
    int m_settleTurns = 0;
    bool m_awaitingData = false;
    bool m_settleBoundPassed = false;
    platform::EventLoop::Id m_settleBound = 0;
    platform::EventLoop::Id m_staleTimer = 0;
    std::map<std::uint64_t, std::shared_ptr<const Watcher>> m_watchers;
    std::uint64_t m_nextWatcher = 1;
    // Posted tasks and timers find the scene gone through this.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace rotavist::web

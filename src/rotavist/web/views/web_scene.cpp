/*
 * Runs a control of its own for one scene and turns what it changes into messages for the
 * watchers. The constructor hooks into the host, makes the key's choices and leaves the rest to
 * the loop. settle() then stores a baseline and tells the whole scene, after which schedule() and
 * flush() send only differences from what was last sent. m_scheduled folds the changes of a turn
 * into one flush. Posted tasks and timers hold a weak pointer to m_alive and do nothing once the
 * scene is gone.
 */
#include "rotavist/web/views/web_scene.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/core/control/child_inventory.h"
#include "rotavist/core/control/variable_names.h"
#include "rotavist/platform/line/text_direction.h"
#include "rotavist/web/views/scene_json.h"
#include "rotavist/web/views/web_texts.h"

#include <stdexcept>

namespace rotavist::web {
namespace {

constexpr const char* kControl = "";

// Replaces bytes that are not valid UTF-8 instead of throwing, which notice() needs since it may
// cut a text in the middle of a character.
std::string dumped(const nlohmann::json& json) {
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The members of now that differ from before, and null for those now lacks.
nlohmann::json changedMembers(const nlohmann::json& before, const nlohmann::json& now) {
    // Something not described before has no object to compare with, so its whole description goes
    // out.
    if (!before.is_object() || !now.is_object())
        return now;
    nlohmann::json changed = nlohmann::json::object();
    // Compares top-level members only; a nested value that differs is sent whole. From {a:1, b:2}
    // to {a:1, c:3} the result is {b:null, c:3}.
    for (const auto& [name, value] : now.items()) {
        const auto old = before.find(name);
        if (old == before.end() || *old != value)
            changed[name] = value;
    }
    for (const auto& [name, value] : before.items())
        if (!now.contains(name))
            changed[name] = nullptr;
    return changed;
}

platform::LineOptions optionsOf(const ServedLine& line, const SceneKey& key) {
    platform::LineOptions options;
    options.lineDir = line.dir();
    options.broker = {line.brokerUrl(), {}};
    // The machine is chosen as `show --set` chooses it: by its process variable.
    options.variables.emplace_back(names::kAktuelleMaschine,
                                   Value(static_cast<std::int16_t>(key.machine)));
    return options;
}

} // namespace

// The host is made from m_key, as the parameter has been moved from by then. This needs m_key to
// be declared before m_host.
WebScene::WebScene(ServedLine& line, SceneKey key, platform::EventLoop& loop)
    : m_line(line), m_key(std::move(key)), m_loop(loop),
      m_host(std::make_unique<platform::LineHost>(optionsOf(line, m_key), loop)),
      m_band(std::make_unique<platform::StatusBand>(*m_host)) {
    // Hooked up before the control exists, so that what it raises while starting is caught as
    // well.
    installHooks();
    try {
        m_host->createControl();
        m_host->show();
        choose();
    } catch (...) {
        // The host goes after the members its hooks use: they must not be called then.
        uninstallHooks();
        // The destructor does not run for a constructor that throws, so the hooks have to be
        // cleared here.
        throw;
    }
    // Posted, not called, so whoever makes the scene can still add a watcher before the first
    // message.
    settleLater();
}

void WebScene::settleLater() {
    m_loop.post([this, alive = std::weak_ptr<bool>(m_alive)] {
        if (!alive.expired())
            settle();
    });
}

// While the scene is unsettled, m_scheduled means that something changed since the last look. Only
// such turns are counted: the first seven post another look, the eighth goes on.
void WebScene::settle() {
    // Data that came in this turn may bring more in the next.
    if (m_scheduled && ++m_settleTurns < kMaxSettleTurns) {
        m_scheduled = false;
        settleLater();
        return;
    }
    // A broker's retained sheets still on their way: the next change looks again, the
    // line's start-up bound at the latest.
    if (m_loop.expectedWork() > 0 && !m_settleBoundPassed) {
        // Has schedule() post a new look when a change comes in, as none is under way now.
        m_awaitingData = true;
        // Started once, so further changes do not push the bound back.
        if (m_settleBound == 0)
            m_settleBound = m_loop.startTimer(
                std::chrono::milliseconds(m_host->platform().settings().mqttStartBoundMs),
                [this, alive = std::weak_ptr<bool>(m_alive)] {
                    if (alive.expired())
                        return;
                    stopSettleBound();
                    // Set before the next look, which then gets past the wait even if work is
                    // still expected.
                    m_settleBoundPassed = true;
                    settleLater();
                });
        return;
    }
    stopSettleBound();
    m_settled = true;
    takeBaseline();
    // Left set, this would make schedule() return at once. Notices raised while settling are not
    // part of the scene, so they follow it in a flush of their own.
    m_scheduled = false;
    tell(std::make_shared<const std::string>(sceneMessage()));
    if (!m_notices.empty())
        schedule();
}

void WebScene::stopSettleBound() {
    if (m_settleBound != 0)
        m_loop.stopTimer(m_settleBound);
    m_settleBound = 0;
}

void WebScene::takeBaseline() {
    // What the scene shows now is what a viewer is first sent; later changes are patches.
    const PictureLinks links{m_line.id(), m_host->lineDir()};
    m_sent[kControl] = describedControl(m_host->scene(), links);
    for (const auto& entry : m_host->scene().objects())
        m_sent[platform::Scene::displayName(entry.name, entry.index)] =
            describedObject(entry, links);
    // Changes noted so far are already in the descriptions just stored and need no patch.
    m_changed.clear();
    m_controlChanged = false;
    // One reading serves the text, the stored state and the timer, so the three agree.
    const auto now = reading();
    m_sentStatus = statusText(now);
    m_sentReading = now;
    armStaleTimer(now);
}

WebScene::~WebScene() {
    if (m_staleTimer != 0)
        m_loop.stopTimer(m_staleTimer);
    stopSettleBound();
    uninstallHooks();
}

// The counterpart of installHooks(): a hook added there has to be cleared here too.
void WebScene::uninstallHooks() {
    auto& platform = m_host->platform();
    m_host->scene().setChangeListener({});
    platform.setMessageBoxHook({});
    platform.setReportListener({});
    platform.setNoteListener({});
    if (auto* broker = m_host->broker())
        broker->setHeldTimesListener({});
}

void WebScene::choose() {
    try {
        // Shift 1 is taken as shown from the start and needs no key press. The archive text
        // answers the selection, so it comes after the key.
        if (m_key.shift != 1)
            m_host->pressShiftKey(m_key.shift);
        if (!m_key.archive.empty())
            m_host->answerShiftSelection(m_key.archive);
        if (m_key.language != m_host->languages().current().code)
            m_host->selectLanguage(m_key.language);
    } catch (const Failure& failure) {
        throw std::invalid_argument(failure.description());
    }
}

void WebScene::installHooks() {
    auto& platform = m_host->platform();
    m_host->scene().setChangeListener(
        [this](const platform::Scene::Entry& entry) { changed(entry); });
    // Recorded and answered at once, as in `rotavist show`; the viewers are told.
    platform.setMessageBoxHook([this](const std::string& text, bool) { notice(text); });
    platform.setReportListener(
        [this](const platform::ErrorReport& report) { notice(report.description); });
    // A sheet failing or readable again, the broker gone or back: the band is read again.
    platform.setNoteListener([this] { schedule(); });
    // A broker's sheet times name the shift shown; they may come after its data.
    if (auto* broker = m_host->broker())
        broker->setHeldTimesListener([this] {
            // Remembered for flush(), which may find nothing to send and then has to tell the
            // watchers with a null message.
            m_timesChanged = true;
            schedule();
        });
}

void WebScene::changed(const platform::Scene::Entry& entry) {
    // Other entries are noted by name and index and looked up again in flush(). The set keeps an
    // object that changes several times in a turn just once.
    if (entry.isSurface())
        m_controlChanged = true;
    else
        m_changed.emplace(entry.name, entry.index);
    schedule();
}

void WebScene::notice(std::string text) {
    // Of 20 notices in one turn 16 are kept and 4 counted, which flush() tells as "(+4)".
    if (m_notices.size() >= kMaxPendingNotices) {
        ++m_droppedNotices;
    } else {
        if (text.size() > kMaxNoticeBytes)
            text.resize(kMaxNoticeBytes);
        m_notices.push_back(std::move(text));
    }
    schedule();
}

void WebScene::schedule() {
    if (m_scheduled)
        return;
    // Set before the test below because settle() reads it to see whether data are still arriving.
    m_scheduled = true;
    if (!m_settled) {
        // the baseline of the settling scene takes it
        if (m_awaitingData) {
            m_awaitingData = false;
            settleLater();
        }
        return;
    }
    m_loop.post([this, alive = std::weak_ptr<bool>(m_alive)] {
        if (!alive.expired())
            flush();
    });
}

void WebScene::flush() {
    // Cleared first, so a change raised while the watchers are told posts another flush.
    m_scheduled = false;
    const PictureLinks links{m_line.id(), m_host->lineDir()};
    // Starts with its type alone; the size is compared with 1 below to see whether anything was
    // added.
    nlohmann::json patch = {{"type", "patch"}};
    if (m_controlChanged) {
        auto now = describedControl(m_host->scene(), links);
        auto changed = changedMembers(m_sent[kControl], now);
        if (!changed.empty())
            patch["control"] = std::move(changed);
        m_sent[kControl] = std::move(now);
    }
    nlohmann::json objects = nlohmann::json::object();
    for (const auto& [childName, index] : m_changed) {
        const auto* entry = m_host->scene().findEntry(childName, index);
        if (entry == nullptr)
            continue;
        const std::string name = platform::Scene::displayName(childName, index);
        auto now = describedObject(*entry, links);
        // An object not sent before gets a null entry here, and changedMembers() then returns its
        // full description.
        auto& sent = m_sent[name];
        // A property changed and set back within the turn leaves no difference, so nothing is sent
        // for it.
        auto changed = changedMembers(sent, now);
        if (!changed.empty())
            objects[name] = std::move(changed);
        sent = std::move(now);
    }
    m_changed.clear();
    m_controlChanged = false;
    if (!objects.empty())
        patch["objects"] = std::move(objects);
    const auto now = reading();
    if (std::string status = statusText(now); status != m_sentStatus) {
        patch["status"] = status;
        m_sentStatus = std::move(status);
    }
    // The data's state may change where the band is not shown: the tiles hear of it.
    const bool dataChanged = now.state != m_sentReading.state || now.text != m_sentReading.text ||
                             now.written != m_sentReading.written;
    m_sentReading = now;
    armStaleTimer(now);
    // Messages are collected and the pending state cleared before a watcher is called, so whatever
    // a watcher sets off counts for the next flush. The patch goes ahead of the notices.
    std::vector<Message> messages;
    if (patch.size() > 1)
        messages.push_back(std::make_shared<const std::string>(dumped(patch)));
    for (auto& text : m_notices)
        messages.push_back(std::make_shared<const std::string>(
            dumped({{"type", "notice"}, {"text", std::move(text)}})));
    if (m_droppedNotices > 0)
        messages.push_back(std::make_shared<const std::string>(
            dumped({{"type", "notice"}, {"text", "(+" + std::to_string(m_droppedNotices) + ")"}})));
    m_notices.clear();
    m_droppedNotices = 0;
    if (messages.empty() && (dataChanged || m_timesChanged))
        tell(nullptr);
    m_timesChanged = false;
    for (const auto& message : messages)
        tell(message);
}

void WebScene::armStaleTimer(const platform::StatusBand::Reading& reading) {
    if (m_staleTimer != 0) {
        m_loop.stopTimer(m_staleTimer);
        m_staleTimer = 0;
    }
    // Only current data can turn old, so in other states no timer is needed.
    if (!reading.staleAt || reading.state != platform::StatusBand::DataState::Current)
        return;
    // Rounded up so that the timer does not fire before the data are old: 0.4 ms becomes 1 ms, and
    // a moment already past also waits 1 ms.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(
        *reading.staleAt - platform::StatusBand::Clock::now());
    // Once, at the moment the data turn old; then the band is looked at again.
    m_staleTimer = m_loop.startTimer(std::max(wait, std::chrono::milliseconds(1)),
                                     [this, alive = std::weak_ptr<bool>(m_alive)] {
                                         if (alive.expired())
                                             return;
                                         m_loop.stopTimer(m_staleTimer);
                                         // Forgotten as well as stopped, so the next arming does
                                         // not stop an id that is no longer in use.
                                         m_staleTimer = 0;
                                         schedule(); // the band is read again
                                     });
}

void WebScene::tell(const Message& message) {
    // The ids are copied because a watcher may change the map while it is told. One that has left
    // is skipped, and one that joins meanwhile does not get this message.
    std::vector<std::uint64_t> ids;
    for (const auto& [id, watcher] : m_watchers)
        ids.push_back(id);
    for (const auto id : ids) {
        const auto found = m_watchers.find(id);
        if (found == m_watchers.end())
            continue;
        // Held: the watcher may leave while it is told.
        const std::shared_ptr<const Watcher> watcher = found->second;
        (*watcher)(message);
    }
}

std::uint64_t WebScene::watch(Watcher watcher) {
    // Ids are not reused, so an id that has left can't stand for a newcomer in the list tell()
    // goes through.
    const auto id = m_nextWatcher++;
    m_watchers.emplace(id, std::make_shared<const Watcher>(std::move(watcher)));
    return id;
}

void WebScene::unwatch(std::uint64_t id) {
    m_watchers.erase(id);
}

platform::StatusBand::Reading WebScene::reading() {
    return m_band->read(platform::StatusBand::Clock::now());
}

std::string WebScene::statusText(const platform::StatusBand::Reading& reading) const {
    return m_band->shown() ? reading.text : std::string();
}

bool WebScene::rightToLeft() {
    return platform::readsRightToLeft(*m_host);
}

// Described afresh, not taken from m_sent. A viewer who joins between a change and its flush
// already has the new values, and the patch then repeats them.
nlohmann::json WebScene::sceneJson() {
    const PictureLinks links{m_line.id(), m_host->lineDir()};
    nlohmann::json objects = nlohmann::json::object();
    for (const auto& entry : m_host->scene().objects())
        objects[platform::Scene::displayName(entry.name, entry.index)] =
            describedObject(entry, links);
    const auto& settings = m_host->platform().settings();
    return {{"twipsPerPixel", settings.twipsPerPixel},
            {"control", describedControl(m_host->scene(), links)},
            {"objects", std::move(objects)},
            {"status", statusText(reading())},
            {"direction", directionName(rightToLeft())},
            {"texts", webTexts(m_host->languages(), m_key.language)}};
}

// Sends the key along with the scene, so a viewer learns which choice it shows; no archive is
// written as null.
std::string WebScene::sceneMessage() {
    nlohmann::json view = {{"line", m_key.line},
                           {"machine", m_key.machine},
                           {"shift", m_key.shift},
                           {"archive", m_key.archive.empty() ? nlohmann::json(nullptr)
                                                             : nlohmann::json(m_key.archive)},
                           {"language", m_key.language}};
    return dumped({{"type", "scene"}, {"view", std::move(view)}, {"scene", sceneJson()}});
}

} // namespace rotavist::web

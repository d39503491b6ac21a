/*
 * Moves one viewer between scenes. show() leases the scene of a key, whose watcher passes that
 * scene's messages on; receive() turns a viewer's message into a new key through chosen() and
 * shows it. A refused choice comes back as a notice. The constructor catches nothing, so a first
 * key that cannot be shown throws to the caller.
 */
#include "rotavist/web/views/machine_feed.h"

#include "rotavist/core/control/child_inventory.h"
#include "rotavist/platform/line/line_platform.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace rotavist::web {

MachineFeed::MachineFeed(SiteLines& lines, const SceneKey& key, Site::Send send)
    : m_lines(lines), m_send(std::move(send)) {
    show(key);
}

// check() and lease() run before m_lease changes, so a throw from either leaves the viewer on the
// scene it had. The watcher holds a copy of send, not the feed, and drops null messages.
void MachineFeed::show(const SceneKey& key) {
    m_lines.check(key);
    auto lease = m_lines.scenes().lease(key, [send = m_send](const Message& message) {
        if (message != nullptr)
            send(message);
    });
    // The scene left is released only now: a viewer never sees nothing.
    m_lease = std::move(lease);
    // A scene still settling tells its watchers its whole scene when it has.
    if (m_lease.scene()->settled())
        m_send(std::make_shared<const std::string>(m_lease.scene()->sceneMessage()));
}

// Starts from the key now shown, so a new language keeps the shift and a new shift keeps the
// language. If a message names several choices, shift goes before archive and archive before
// language.
SceneKey MachineFeed::chosen(std::string_view message) const {
    if (message.size() > kMaxMessageBytes)
        throw BadRequest("a message of more than " + std::to_string(kMaxMessageBytes) + " bytes");
    // With exceptions off, broken JSON gives a discarded value, which is no object and is refused
    // below.
    const auto json = nlohmann::json::parse(message, nullptr, false);
    if (!json.is_object() || !json.contains("type") || json["type"] != "view")
        throw BadRequest("a message that is no view choice");
    SceneKey key = m_lease.scene()->key();
    if (const auto shift = json.find("shift"); shift != json.end()) {
        // The type is tested before the range, so 2.0 or "2" is refused without being compared.
        if (!shift->is_number_integer() || *shift < 1 || *shift > child::kShiftKeys)
            throw BadRequest("shift: a key number from 1 to " + std::to_string(child::kShiftKeys));
        key.shift = shift->get<int>();
        // Otherwise the name of an archived shift shown before would stay in the key of an
        // ordinary one.
        key.archive.clear();
    } else if (const auto archive = json.find("archive"); archive != json.end()) {
        if (!archive->is_string())
            throw BadRequest("archive: a text DDMMYYSS");
        key.shift = child::kArchiveKey;
        key.archive = archive->get<std::string>();
    } else if (const auto language = json.find("language"); language != json.end()) {
        if (!language->is_string())
            throw BadRequest("language: a code");
        key.language = language->get<std::string>();
    } else {
        throw BadRequest("a view choice names a shift, an archive or a language");
    }
    return key;
}

void MachineFeed::receive(std::string_view message) {
    try {
        show(chosen(message));
    } catch (const BadRequest& refusal) {
        notice(refusal.what());
    } catch (const std::invalid_argument& refusal) {
        notice(refusal.what()); // the control refused the choice
    } catch (const platform::LineError& error) {
        notice(error.what());
    }
}

void MachineFeed::notice(const std::string& text) {
    m_send(
        std::make_shared<const std::string>(nlohmann::json{{"type", "notice"}, {"text", text}}.dump(
            -1, ' ', false, nlohmann::json::error_handler_t::replace)));
}

} // namespace rotavist::web

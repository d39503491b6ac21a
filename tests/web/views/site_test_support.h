// The site on a private copy of the sample line, on a real headless loop: a viewer records what
// it was sent, a GET waits for its one reply.
#pragma once

#include "rotavist/platform/events/headless_event_loop.h"
#include "rotavist/web/views/line_site.h"
#include "support/temp_line.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rotavist::testing {

// Runs the loop until done() holds or the time is up; returns done().
inline bool waitFor(platform::HeadlessEventLoop& loop, const std::function<bool()>& done,
                    std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline)
        loop.runFor(std::chrono::milliseconds(5));
    return done();
}

// A WebSocket viewer as the server holds it: its feed and the messages it was sent.
struct Viewer {
    std::shared_ptr<std::vector<nlohmann::json>> sent =
        std::make_shared<std::vector<nlohmann::json>>();
    std::unique_ptr<web::Feed> feed;

    web::Site::Send sender() const {
        return [sent = sent](web::Message message) {
            sent->push_back(nlohmann::json::parse(*message));
        };
    }
    std::vector<nlohmann::json> ofType(const std::string& type) const {
        std::vector<nlohmann::json> found;
        for (const auto& message : *sent)
            if (message["type"] == type)
                found.push_back(message);
        return found;
    }
};

// The viewer's picture of the scene: the scene it was sent with every patch since applied.
inline nlohmann::json appliedScene(const Viewer& viewer) {
    nlohmann::json scene;
    for (const auto& message : *viewer.sent) {
        if (message["type"] == "scene")
            scene = message["scene"];
        if (message["type"] != "patch")
            continue;
        if (message.contains("control"))
            scene["control"].merge_patch(message["control"]);
        if (message.contains("status"))
            scene["status"] = message["status"];
        if (message.contains("objects"))
            for (const auto& [name, members] : message["objects"].items())
                for (const auto& [member, value] : members.items())
                    scene["objects"][name][member] = value;
    }
    return scene;
}

class SiteTest : public ::testing::Test {
protected:
    void makeSite(web::SiteOptions options = {}) {
        site = web::makeLineSite({{line.path(), {}}}, loop, std::move(options));
    }

    Viewer open(const std::string& target) {
        Viewer viewer;
        viewer.feed = site->open(target, viewer.sender());
        return viewer;
    }

    web::Reply get(const std::string& target) {
        std::optional<web::Reply> reply;
        site->get(target, [&](web::Reply r) { reply = std::move(r); });
        EXPECT_TRUE(waitFor(
            loop, [&] { return reply.has_value(); }, std::chrono::seconds(90)))
            << target;
        return reply.value_or(web::Reply{0, "", "no reply", {}});
    }

    // Replaces a sheet of the line as a data logger does: written beside it, then renamed.
    void replaceSheet(const std::string& name, const std::string& content) {
        const auto sheet = line.sheet(name);
        const auto written = sheet.string() + ".new";
        writeFile(written, content);
        std::filesystem::rename(written, sheet);
    }

    TempLine line;
    platform::HeadlessEventLoop loop;
    std::unique_ptr<web::Site> site;
};

} // namespace rotavist::testing

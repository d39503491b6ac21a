// What the web server asks of the lines it serves: the answers to GET requests that are no page
// asset (data, pictures, fonts, downloads) and the live feeds of WebSocket viewers. The server
// owns the connections; the site owns the scenes. Everything runs on the server's one event-loop
// thread, and nothing here blocks it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rotavist::web {

struct Reply {
    unsigned status = 200;
    std::string contentType = "application/json";
    std::string body;
    // Further headers, e.g. Content-Disposition for a download.
    std::vector<std::pair<std::string, std::string>> headers;
};

using ReplyHandler = std::function<void(Reply)>;

// A text message for viewers, made once and shared by every viewer's queue: a change reaching
// a thousand viewers is not copied a thousand times.
using Message = std::shared_ptr<const std::string>;

// One viewer's feed, for as long as its WebSocket is open; destroying it ends the subscription.
class Feed {
public:
    virtual ~Feed() = default;
    // A text message from the viewer's page.
    virtual void receive(std::string_view message) = 0;
};

class Site {
public:
    virtual ~Site() = default;

    // Answers a GET of target (path and query as the request line has them). Calls done exactly
    // once, now or later on the loop (a PDF is made by another process); 404 for a target it
    // does not know, 400 for a malformed query.
    virtual void get(std::string_view target, ReplyHandler done) = 0;

    // The feed of a WebSocket opened at target. send is called on the loop with each text
    // message for the viewer (never null), the first being the whole state; it never blocks (the
    // server queues and drops a viewer that does not keep up). Null for a target the site does not
    // know, which the server answers with 404 instead of the upgrade.
    using Send = std::function<void(Message message)>;
    virtual std::unique_ptr<Feed> open(std::string_view target, Send send) = 0;
};

} // namespace rotavist::web

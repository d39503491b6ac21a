// The HTTP/1.1 and WebSocket server of `rotavist serve` (Boost.Beast on the caller's
// io_context, one thread): the pages and their assets from the assets folder, every other GET
// answered by the site, /ws/… feeds opened by it. Read-only: it accepts GET and HEAD only and
// no request body. Bounded in connections, request size, time and per-viewer queue.
#pragma once

#include "rotavist/web/server/server_options.h"
#include "rotavist/web/views/site.h"

#include <boost/asio/io_context.hpp>

#include <memory>

namespace rotavist::web {

struct ServerState;

class WebServer {
public:
    // Listens at once. Throws ServerError when the address cannot be listened on, or the TLS
    // files or the users file cannot be used (sign-in without TLS is refused).
    WebServer(boost::asio::io_context& context, Site& site, ServerOptions options);
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // The port it listens on (the system's pick for port 0).
    unsigned short port() const;
    // Open connections, viewers included.
    std::size_t connections() const;
    // Stops listening and closes every connection; the context's handlers then end.
    void stop();

private:
    void accept();

    std::shared_ptr<ServerState> m_state;
};

} // namespace rotavist::web

// One connection: HTTP requests one after the other (keep-alive), and, after an upgrade, the
// viewer's WebSocket. The same code serves plain TCP and TLS streams.
#include "rotavist/web/server/server_state.h"

#include "rotavist/web/server/routes.h"
#include "rotavist/web/server/security_headers.h"
#include "rotavist/web/server/viewer_queue.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <array>
#include <optional>

namespace rotavist::web {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

using Request = http::request<http::empty_body>;
using Response = http::response<http::string_body>;

// A reply's write may take this long (a slow reader of a big download).
constexpr std::chrono::seconds kWriteTimeout{30};
// How long and how much a closing connection is still read from, and dropped.
constexpr std::chrono::seconds kLingerTime{2};
constexpr std::size_t kLingerBytes = 64 * 1024;

// Everything but a bare tcp_stream counts as TLS, which selects the handshake, the way of closing
// and the ws or wss scheme.
template <typename Stream> constexpr bool kTls = !std::is_same_v<Stream, beast::tcp_stream>;

// Closes the stream's socket at once, whatever layers it has.
template <typename Stream> void closeSocket(Stream& stream) {
    boost::system::error_code ignored;
    beast::get_lowest_layer(stream).socket().shutdown(tcp::socket::shutdown_both, ignored);
    // Closing cancels the pending operations; their handlers run with an error and let go of the
    // session.
    beast::get_lowest_layer(stream).close();
}

// A header's value (Boost's string_view) as the standard's.
std::string_view headerOf(const Request& request, http::field field) {
    const auto value = request[field];
    return {value.data(), value.size()};
}

// Gives an empty string when the peer has already gone and its address can no longer be read.
std::string clientOf(const tcp::socket& socket) {
    boost::system::error_code error;
    const auto endpoint = socket.remote_endpoint(error);
    return error ? std::string() : endpoint.address().to_string();
}

template <typename Stream> class ViewerSession;

// Handles one request at a time in a cycle: readRequest(), onHeader(), dispatch(), write() and
// back, until finish() or an upgrade ends it. The pending handlers' shared pointers keep the
// session alive; the registry's pointer does not.
template <typename Stream>
class HttpSession : public Connection, public std::enable_shared_from_this<HttpSession<Stream>> {
public:
    HttpSession(Stream stream, std::shared_ptr<ServerState> state)
        : m_stream(std::move(stream)), m_state(std::move(state)) {
        m_state->connections.add(*this);
    }
    ~HttpSession() override { m_state->connections.remove(*this); }

    // Not part of the constructor, because shared_from_this() works only once a shared_ptr owns
    // the session. After a failed handshake no new operation starts, so the session is destroyed
    // with its handler.
    void start() {
        if constexpr (kTls<Stream>) {
            beast::get_lowest_layer(m_stream).expires_after(m_state->options.headerTimeout);
            m_stream.async_handshake(asio::ssl::stream_base::server,
                                     [self = this->shared_from_this()](beast::error_code error) {
                                         if (!error)
                                             self->readRequest();
                                     });
        } else {
            readRequest();
        }
    }

    void shut() override { closeSocket(m_stream); }

private:
    void readRequest() {
        // From here until the header is complete or fails, the registry may evict this connection,
        // even if part of a request has arrived.
        idle = true;
        // A Beast parser takes a single message, so each request gets a new one.
        m_parser.emplace();
        m_parser->header_limit(static_cast<std::uint32_t>(m_state->options.maxHeaderBytes));
        // One deadline covers both the quiet time before a request and the arrival of its whole
        // header.
        beast::get_lowest_layer(m_stream).expires_after(m_state->options.headerTimeout);
        http::async_read_header(
            m_stream, m_buffer, *m_parser,
            [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                self->onHeader(error);
            });
    }

    void onHeader(beast::error_code error) {
        idle = false;
        if (error == http::error::header_limit) {
            // m_request still holds the previous request. Emptied, it cannot lend its Host, its
            // HEAD method or its keep-alive wish to this answer.
            m_request = Request{};
            reply(http::status::request_header_fields_too_large,
                  "The request's headers are too large.", true);
            return;
        }
        if (error) {
            // The peer left, stayed silent too long or was shut from this side, so there is no
            // request to answer.
            if (error == http::error::end_of_stream || error == beast::error::timeout ||
                error == asio::error::operation_aborted)
                return finish();
            m_request = Request{};
            reply(http::status::bad_request, "The request is malformed.", true);
            return;
        }
        m_request = m_parser->release();
        const bool hasBody = m_parser->chunked() || m_parser->content_length().value_or(0) > 0;
        // Tested before the body, so a POST with a body gets 405 and not 413. The connection
        // closes because an unread body would otherwise be parsed as the next request.
        if (m_request.method() != http::verb::get && m_request.method() != http::verb::head) {
            auto response = makeResponse(http::status::method_not_allowed,
                                         "Only GET and HEAD are served.", "text/plain");
            response.set(http::field::allow, "GET, HEAD");
            write(std::move(response), true);
            return;
        }
        if (hasBody) {
            reply(http::status::payload_too_large, "Requests carry no body here.", true);
            return;
        }
        if (!m_state->signIn)
            return dispatch();
        // The header's deadline ends here, as the check may take its time; write() sets a new one
        // for the answer.
        beast::get_lowest_layer(m_stream).expires_never();
        // The header's view points into m_request, which stays unchanged until the answer is
        // written and the next header is read.
        m_state->signIn->check(headerOf(m_request, http::field::authorization),
                               clientOf(beast::get_lowest_layer(m_stream).socket()),
                               [self = this->shared_from_this()](bool signedIn) {
                                   if (signedIn)
                                       return self->dispatch();
                                   auto response = self->makeResponse(
                                       http::status::unauthorized, "Please sign in.", "text/plain");
                                   response.set(http::field::www_authenticate,
                                                "Basic realm=\"Rotavist\", charset=\"UTF-8\"");
                                   // The connection stays open, so the client can repeat the
                                   // request with credentials on it.
                                   self->write(std::move(response), false);
                               });
    }

    void dispatch() {
        const std::string target(m_request.target());
        const Route route = routeOf(target);
        switch (route.kind) {
        case Route::Kind::Malformed:
            // The request was read completely, so the connection can go on after this error.
            return reply(http::status::bad_request, "The request's path is malformed.", false);
        case Route::Kind::Page:
        case Route::Kind::Asset:
            return serveAsset(route.file);
        case Route::Kind::WebSocket:
            return upgrade(target);
        case Route::Kind::Site:
            break;
        }
        beast::get_lowest_layer(m_stream).expires_never();
        m_state->site.get(target, [self = this->shared_from_this()](Reply answer) {
            auto response = self->makeResponse(static_cast<http::status>(answer.status),
                                               std::move(answer.body), answer.contentType);
            // Applied after makeResponse(), so a header from the site replaces a security header
            // of the same name.
            for (auto& [name, value] : answer.headers)
                response.set(name, value);
            self->write(std::move(response), false);
        });
    }

    void serveAsset(const std::string& file) {
        const auto asset = m_state->assets.find(file);
        if (!asset)
            return reply(http::status::not_found, "Not found.", false);
        // Only one exact tag matches: a list, "*" or a weak "W/" form gets the full file again.
        if (headerOf(m_request, http::field::if_none_match) == asset->etag) {
            auto response = makeResponse(http::status::not_modified, {}, {});
            response.erase(http::field::content_type);
            response.set(http::field::etag, asset->etag);
            return write(std::move(response), false);
        }
        auto response = makeResponse(http::status::ok, asset->body, asset->contentType);
        response.set(http::field::etag, asset->etag);
        // Kept, but asked again each time: an upgrade of the package shows at once.
        response.set(http::field::cache_control, "no-cache");
        write(std::move(response), false);
    }

    void upgrade(const std::string& target);

    // Reads the Host of m_request, so m_request must already be the current request or emptied. 11
    // is Beast's number for HTTP/1.1.
    Response makeResponse(http::status status, std::string body, const std::string& type) const {
        Response response{status, 11};
        for (const auto& [name, value] :
             securityHeaders(kTls<Stream>, headerOf(m_request, http::field::host)))
            response.set(name, value);
        if (!type.empty())
            response.set(http::field::content_type, type);
        response.body() = std::move(body);
        return response;
    }

    void reply(http::status status, std::string text, bool close) {
        write(makeResponse(status, std::move(text), "text/plain; charset=utf-8"), close);
    }

    // Each HTTP answer of this class leaves through here. The connection closes if the caller asks
    // for it, the client does not want keep-alive or the server has stopped.
    void write(Response response, bool close) {
        close = close || !m_request.keep_alive() || m_state->stopped;
        response.keep_alive(!close);
        // Must come before the body is cleared: HEAD for a 5000-byte page then announces 5000 and
        // sends no body.
        response.content_length(response.body().size());
        if (m_request.method() == http::verb::head)
            response.body().clear(); // the length stays the GET's
        // async_write() keeps only a reference to the message, so the handler's copy of this
        // pointer holds it until the write ends.
        auto held = std::make_shared<Response>(std::move(response));
        beast::get_lowest_layer(m_stream).expires_after(kWriteTimeout);
        http::async_write(
            m_stream, *held,
            [self = this->shared_from_this(), held, close](beast::error_code error, std::size_t) {
                if (error || close)
                    return self->finish();
                self->readRequest();
            });
    }

    void finish() {
        // From here the registry neither counts nor shuts this connection; the deadlines below are
        // what end it.
        m_state->connections.remove(*this);
        if constexpr (kTls<Stream>) {
            // The TLS shutdown also waits for the peer's closing message, so a silent peer may
            // hold the socket for two seconds at most.
            beast::get_lowest_layer(m_stream).expires_after(std::chrono::seconds(2));
            m_stream.async_shutdown([self = this->shared_from_this()](beast::error_code) {
                closeSocket(self->m_stream);
            });
        } else {
            // Closing with unread bytes (a refused body) would reset the connection and could
            // lose the answer: stop sending, and read what still comes for a moment first.
            boost::system::error_code ignored;
            m_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
            // Set once for all the reads of linger(), so it bounds their total time and not each
            // one.
            m_stream.expires_after(kLingerTime);
            linger();
        }
    }

    void linger() {
        m_stream.async_read_some(
            asio::buffer(m_discard),
            [self = this->shared_from_this()](beast::error_code error, std::size_t count) {
                self->m_lingered += count;
                // Sixteen full reads of 4096 bytes make exactly 65536, which still passes; the
                // next byte closes the socket.
                if (error || self->m_lingered > kLingerBytes)
                    return closeSocket(self->m_stream);
                self->linger();
            });
    }

    Stream m_stream;
    std::shared_ptr<ServerState> m_state;
    // Kept across requests, because a read may fetch bytes beyond the current header that belong
    // to the next request.
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::empty_body>> m_parser;
    Request m_request;
    std::array<char, 4096> m_discard{};
    std::size_t m_lingered = 0;
};

// A viewer: the site's feed for its WebSocket, and the queue of what is to be sent to it.
template <typename Stream>
class ViewerSession : public Connection,
                      public std::enable_shared_from_this<ViewerSession<Stream>> {
public:
    ViewerSession(Stream stream, std::shared_ptr<ServerState> state)
        : m_socket(std::move(stream)), m_state(std::move(state)),
          m_queue(m_state->options.maxQueuedMessages, m_state->options.maxQueuedBytes) {
        // The registry evicts only idle connections, so this keeps a viewer from being chosen;
        // shutAll() still reaches it.
        idle = false;
        m_state->connections.add(*this);
    }
    ~ViewerSession() override { m_state->connections.remove(*this); }

    // Opens the site's feed; false when the site does not know the target.
    bool open(const std::string& target) {
        // The callback is handed to the site while this session owns the feed. A strong pointer in
        // it could keep the viewer alive through its own feed.
        std::weak_ptr<ViewerSession> weak = this->shared_from_this();
        m_feed = m_state->site.open(target, [weak](Message message) {
            if (const auto self = weak.lock())
                self->send(std::move(message));
        });
        return m_feed != nullptr;
    }

    void accept(const Request& request) {
        beast::get_lowest_layer(m_socket).expires_never(); // the WebSocket's own time-outs
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = m_state->options.headerTimeout;
        timeouts.idle_timeout = m_state->options.webSocketIdleTimeout;
        // Beast pings after half the idle time, 30 of the default 60 seconds, so a quiet page that
        // still answers stays connected.
        timeouts.keep_alive_pings = true;
        m_socket.set_option(timeouts);
        m_socket.read_message_max(m_state->options.maxViewerMessageBytes);
        // Copied, because the decorator runs as part of the handshake and should not depend on the
        // request's lifetime.
        const std::string host(request[http::field::host]);
        m_socket.set_option(
            websocket::stream_base::decorator([host](websocket::response_type& response) {
                for (const auto& [name, value] : securityHeaders(kTls<Stream>, host))
                    response.set(name, value);
            }));
        m_socket.async_accept(request, [self = this->shared_from_this()](beast::error_code error) {
            if (error)
                return self->drop();
            // Set before writeNext(), which holds everything back until then: messages the feed
            // sent since open() are waiting in the queue.
            self->m_accepted = true;
            self->read();
            self->writeNext();
        });
    }

    // Answers an upgrade to a feed the site does not know with 404, and closes.
    void refuse(const Request& request) {
        auto response = std::make_shared<Response>(http::status::not_found, 11);
        for (const auto& [name, value] :
             securityHeaders(kTls<Stream>, headerOf(request, http::field::host)))
            response->set(name, value);
        response->set(http::field::content_type, "text/plain; charset=utf-8");
        response->body() = "No such feed.";
        response->keep_alive(false);
        response->prepare_payload();
        beast::get_lowest_layer(m_socket).expires_after(kWriteTimeout);
        // Written to the layer below the WebSocket, since no handshake took place and the client
        // expects plain HTTP. The captured response keeps the message alive, and drop() waits
        // until the write has ended.
        http::async_write(m_socket.next_layer(), *response,
                          [self = this->shared_from_this(),
                           response](beast::error_code, std::size_t) { self->drop(); });
    }

    void shut() override { drop(); }

private:
    void send(Message message) {
        if (m_dropped)
            return;
        // A refused push ends the whole connection, so a viewer never stays on with a message
        // missing.
        if (!m_queue.push(std::move(message)))
            return drop(); // it does not keep up
        writeNext();
    }

    void read() {
        m_socket.async_read(
            m_incoming, [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                if (error)
                    return self->drop();
                if (self->m_socket.got_text() && self->m_feed) {
                    // Copied out first, because clear() gives up the bytes that data() refers to.
                    // Binary messages are read and discarded without reaching the feed.
                    const auto message = beast::buffers_to_string(self->m_incoming.data());
                    self->m_incoming.clear();
                    self->m_feed->receive(message);
                } else {
                    self->m_incoming.clear();
                }
                // drop() may have run during receive(), and no new read may start on a closed
                // socket.
                if (!self->m_dropped)
                    self->read();
            });
    }

    // Beast allows one write at a time on a WebSocket. m_writing enforces that, so send() may call
    // this at any moment; the handler then goes on until the queue is empty.
    void writeNext() {
        if (!m_accepted || m_writing || m_dropped || m_queue.empty())
            return;
        m_writing = true;
        m_socket.text(true);
        m_socket.async_write(
            asio::buffer(m_queue.front()),
            [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                self->m_writing = false;
                if (error)
                    return self->drop();
                self->m_queue.pop();
                self->writeNext();
            });
    }

    // The one way a viewer ends, whether by an error, a full queue or shut(). The object itself
    // lives on until its last handler has run.
    void drop() {
        if (m_dropped)
            return;
        // Set first, so that calls arriving while the feed is released or the socket closes find
        // the work done and return.
        m_dropped = true;
        m_state->connections.remove(*this);
        m_feed.reset(); // the site stops sending to it
        closeSocket(m_socket);
    }

    websocket::stream<Stream> m_socket;
    std::shared_ptr<ServerState> m_state;
    ViewerQueue m_queue;
    beast::flat_buffer m_incoming;
    std::unique_ptr<Feed> m_feed;
    bool m_accepted = false;
    bool m_writing = false;
    bool m_dropped = false;
};

template <typename Stream> void HttpSession<Stream>::upgrade(const std::string& target) {
    if (!websocket::is_upgrade(m_request))
        return reply(http::status::upgrade_required, "This is a WebSocket.", false);
    // Only the pages of this server may open its feeds: the origin a browser names must be
    // the page's own. A plain server also takes its https origin, as behind a proxy that ends
    // TLS; a TLS server never takes a plain one.
    const std::string host(headerOf(m_request, http::field::host));
    const std::string_view origin = headerOf(m_request, http::field::origin);
    const bool ownOrigin =
        origin == "https://" + host || (!kTls<Stream> && origin == "http://" + host);
    if (!ownOrigin || !isPlainHost(host))
        return reply(http::status::forbidden, "The page's origin may not open this feed.", true);
    // Removed before the stream moves, so the registry never shuts a session whose stream is gone
    // and never counts this client twice.
    m_state->connections.remove(*this);
    auto viewer = std::make_shared<ViewerSession<Stream>>(std::move(m_stream), m_state);
    // The feed is opened before the handshake, while an unknown target can still be answered with
    // a plain 404. Either way the viewer's pending operation now keeps it alive, and this session
    // ends with its current handler.
    if (viewer->open(target))
        viewer->accept(m_request);
    else
        viewer->refuse(m_request); // the stream is the viewer's now
}

} // namespace

void startSession(tcp::socket socket, std::shared_ptr<ServerState> state) {
    boost::system::error_code ignored; // a peer already gone fails on its first read
    // Turns off the delay that gathers small packets, so short messages go out at once.
    socket.set_option(tcp::no_delay(true), ignored);
    if (state->tls) {
        using Stream = beast::ssl_stream<beast::tcp_stream>;
        // Fetched beforehand, because the call below also moves state and the order in which its
        // arguments are evaluated is not fixed.
        auto& tls = *state->tls;
        std::make_shared<HttpSession<Stream>>(Stream(beast::tcp_stream(std::move(socket)), tls),
                                              std::move(state))
            ->start();
    } else {
        std::make_shared<HttpSession<beast::tcp_stream>>(beast::tcp_stream(std::move(socket)),
                                                         std::move(state))
            ->start();
    }
}

} // namespace rotavist::web

/*
 * Opens the listening socket and passes accepted connections to startSession. The constructor
 * checks the options, loads TLS and users, binds, and then starts a chain in which accept arms
 * itself again after each connection. Handlers share the ServerState, so it outlives the WebServer
 * while they are pending. They test stopped before using this, and the destructor sets it through
 * stop, so server and loop belong on one thread.
 */
#include "rotavist/web/server/web_server.h"

#include "rotavist/web/server/server_error.h"
#include "rotavist/web/server/server_state.h"
#include "rotavist/web/server/tls_context.h"

#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/v6_only.hpp>

namespace rotavist::web {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

constexpr std::chrono::milliseconds kAcceptPause{100};

// Takes an address literal only: a host name such as "localhost" is not resolved but refused.
tcp::endpoint endpointOf(const ServerOptions& options) {
    boost::system::error_code error;
    const auto address = asio::ip::make_address(options.address, error);
    if (error)
        throw ServerError("'" + options.address + "' is not an IPv4 or IPv6 address");
    return {address, options.port};
}

} // namespace

WebServer::WebServer(asio::io_context& context, Site& site, ServerOptions options)
    : m_state(std::make_shared<ServerState>(context, site, std::move(options))) {
    const ServerOptions& given = m_state->options;
    // True when just one of the two is given; both or neither pass.
    if (given.tlsCertificate.empty() != given.tlsKey.empty())
        throw ServerError("TLS needs both a certificate and its key (--tls-cert and --tls-key)");
    if (!given.users.empty() && given.tlsCertificate.empty())
        throw ServerError("sign-in sends passwords, so it needs TLS: give --tls-cert and "
                          "--tls-key with --users");
    if (!given.tlsCertificate.empty())
        m_state->tls = makeTlsContext(given.tlsCertificate, given.tlsKey);
    if (!given.users.empty()) {
        try {
            m_state->signIn = std::make_unique<SignIn>(UsersFile::read(given.users), context);
        } catch (const UsersFileError& error) {
            // Callers of the constructor then have one error type to catch for a bad users file
            // and a bad address alike.
            throw ServerError(error.what());
        }
    }
    const auto endpoint = endpointOf(given);
    auto& acceptor = m_state->acceptor;
    boost::system::error_code error;
    // Each step runs only if those before it succeeded, so error keeps the first failure for the
    // message below.
    acceptor.open(endpoint.protocol(), error);
    // Has to precede bind; it lets a restarted server take the port while old connections are
    // still in TIME_WAIT.
    if (!error)
        acceptor.set_option(tcp::acceptor::reuse_address(true), error);
    // Also before bind: "::" then covers IPv6 alone, whatever the system's default, and leaves the
    // IPv4 port free.
    if (!error && endpoint.address().is_v6())
        acceptor.set_option(asio::ip::v6_only(true), error);
    if (!error)
        acceptor.bind(endpoint, error);
    if (!error)
        acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error)
        throw ServerError("cannot listen on " + given.address + ":" + std::to_string(given.port) +
                          ": " + error.message());
    accept();
}

WebServer::~WebServer() {
    stop();
}

// After stop the acceptor is closed, local_endpoint fails and the result is 0.
unsigned short WebServer::port() const {
    boost::system::error_code error;
    return m_state->acceptor.local_endpoint(error).port();
}

std::size_t WebServer::connections() const {
    return m_state->connections.count();
}

// The flag is set first, because closing the acceptor completes the pending accept with an error,
// and its handler must then return rather than pause and accept again. A second call does nothing,
// so the destructor may follow an explicit stop.
void WebServer::stop() {
    if (m_state->stopped)
        return;
    m_state->stopped = true;
    boost::system::error_code ignored;
    m_state->acceptor.close(ignored);
    m_state->acceptPause.cancel();
    m_state->connections.shutAll();
}

void WebServer::accept() {
    m_state->acceptor.async_accept(
        [state = m_state, this](const boost::system::error_code& error, tcp::socket socket) {
            if (state->stopped)
                return;
            if (error) {
                // Out of descriptors, or the like: a pause rather than a busy loop of failures.
                state->acceptPause.expires_after(kAcceptPause);
                state->acceptPause.async_wait([state, this](const boost::system::error_code& e) {
                    // A cancelled wait arrives with an error, but a timer that had already expired
                    // when stop ran arrives without one, hence both tests.
                    if (!e && !state->stopped)
                        accept();
                });
                return;
            }
            // Eviction is tried only once the limit is reached; the new connection is closed when
            // that frees no place.
            if (state->connections.count() >= state->options.maxConnections &&
                !state->connections.evictOldestIdle()) {
                boost::system::error_code ignored;
                socket.close(ignored); // every place holds a viewer or a request in hand
            } else {
                startSession(std::move(socket), state);
            }
            accept();
        });
}

} // namespace rotavist::web

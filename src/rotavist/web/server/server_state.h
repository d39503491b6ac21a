// What every connection of a server shares; held by each, so it outlives the server object
// while their last handlers run.
#pragma once

#include "rotavist/web/server/asset_files.h"
#include "rotavist/web/server/connection_registry.h"
#include "rotavist/web/server/server_options.h"
#include "rotavist/web/server/sign_in.h"
#include "rotavist/web/views/site.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <memory>

namespace rotavist::web {

struct ServerState {
    ServerState(boost::asio::io_context& context, Site& site, ServerOptions options)
        : context(context), site(site), options(std::move(options)), assets(this->options.assets),
          acceptor(context), acceptPause(context) {}

    boost::asio::io_context& context;
    Site& site;
    const ServerOptions options;
    const AssetFiles assets;
    std::unique_ptr<boost::asio::ssl::context> tls; // null: plain HTTP
    std::unique_ptr<SignIn> signIn;                 // null: no sign-in
    ConnectionRegistry connections;
    boost::asio::ip::tcp::acceptor acceptor;
    boost::asio::steady_timer acceptPause; // out of descriptors: try again shortly
    bool stopped = false;
};

// Serves one accepted connection until it closes.
void startSession(boost::asio::ip::tcp::socket socket, std::shared_ptr<ServerState> state);

} // namespace rotavist::web

// How `rotavist serve` listens and what it bounds. The limits keep one client from holding more
// than its share: see docs/decisions.md for why these figures.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

namespace rotavist::web {

struct ServerOptions {
    std::string address = "127.0.0.1"; // an IPv4 or IPv6 literal
    unsigned short port = 8080;        // 0: one the system picks (tests)
    std::filesystem::path assets;      // the pages, scripts and styles
    // Both or neither: PEM files of the certificate (chain) and its private key.
    std::filesystem::path tlsCertificate;
    std::filesystem::path tlsKey;
    // name:hash lines; empty: no sign-in. Needs TLS.
    std::filesystem::path users;

    std::size_t maxConnections = 1024;
    std::size_t maxHeaderBytes = 8 * 1024;           // request line and headers
    std::chrono::milliseconds headerTimeout{10'000}; // a whole request, from its first wait
    std::chrono::milliseconds webSocketIdleTimeout{60'000};
    std::size_t maxViewerMessageBytes = 4 * 1024; // from the page
    std::size_t maxQueuedMessages = 256;          // to one viewer
    std::size_t maxQueuedBytes = 8 * 1024 * 1024;
};

} // namespace rotavist::web

/*
 * Builds response headers from two facts: whether the connection uses TLS and which host the
 * request named. The host is the client's text and goes into the policy, so it must pass a narrow
 * character check first; otherwise connect-src stays at 'self'.
 */
#include "rotavist/web/server/security_headers.h"

#include <algorithm>
#include <cctype>

namespace rotavist::web {

bool isPlainHost(std::string_view host) {
    // A space or ';' would let the value add a source or directive to the policy. The cast matters
    // because isalnum() is undefined for negative values.
    return !host.empty() && host.size() <= 255 && std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' ||
               c == '[' || c == ']';
    });
}

std::vector<std::pair<std::string, std::string>> securityHeaders(bool tls, std::string_view host) {
    std::string connect = "connect-src 'self'";
    // Older browsers do not count ws: of the page's own host as 'self'.
    if (isPlainHost(host))
        connect += std::string(tls ? " wss://" : " ws://") + std::string(host);
    std::vector<std::pair<std::string, std::string>> headers{
        {"Content-Security-Policy",
         "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self' data:; "
         "font-src 'self'; " +
             connect +
             "; object-src 'none'; base-uri 'none'; form-action 'none'; "
             "frame-ancestors 'none'"},
        {"X-Content-Type-Options", "nosniff"},
        {"Referrer-Policy", "no-referrer"},
        {"X-Frame-Options", "DENY"},
        {"Cross-Origin-Opener-Policy", "same-origin"},
    };
    if (tls)
        headers.emplace_back("Strict-Transport-Security", "max-age=31536000");
    return headers;
}

} // namespace rotavist::web

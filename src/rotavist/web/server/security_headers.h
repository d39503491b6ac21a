// The headers every response carries: what the browser may load and run for our pages, and
// that they are never framed, sniffed or named in a referrer.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rotavist::web {

// host is the request's Host header; it names the WebSocket origin the pages connect to.
std::vector<std::pair<std::string, std::string>> securityHeaders(bool tls, std::string_view host);

// Whether a Host header is a plain host[:port] (letters, digits, '.', '-', ':', '[', ']').
bool isPlainHost(std::string_view host);

} // namespace rotavist::web

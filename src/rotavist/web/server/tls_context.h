// The TLS side of the server: TLS 1.2 or later, the certificate chain and its key from PEM files.
#pragma once

#include <boost/asio/ssl/context.hpp>

#include <filesystem>
#include <memory>

namespace rotavist::web {

// Throws ServerError naming the file that cannot be used and why.
std::unique_ptr<boost::asio::ssl::context> makeTlsContext(const std::filesystem::path& certificate,
                                                          const std::filesystem::path& key);

} // namespace rotavist::web

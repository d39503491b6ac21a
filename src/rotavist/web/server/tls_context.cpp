/*
 * Builds the server's TLS context, or throws a ServerError that names the file at fault. Protocol
 * limits are set first, then the certificate chain and the key are loaded, and last the two are
 * compared. The caller owns the finished context.
 */
#include "rotavist/web/server/tls_context.h"

#include "rotavist/web/server/server_error.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <string>

namespace rotavist::web {

namespace ssl = boost::asio::ssl;

namespace {

std::string reason(const boost::system::error_code& error) {
    return error.message();
}

} // namespace

std::unique_ptr<ssl::context> makeTlsContext(const std::filesystem::path& certificate,
                                             const std::filesystem::path& key) {
    auto context = std::make_unique<ssl::context>(ssl::context::tls_server);
    context->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                         ssl::context::no_sslv3 | ssl::context::no_tlsv1 |
                         ssl::context::no_tlsv1_1 | ssl::context::single_dh_use);
    SSL_CTX_set_min_proto_version(context->native_handle(), TLS1_2_VERSION);
    boost::system::error_code error;
    // The PEM file has to start with the server's own certificate, followed by the intermediate
    // ones.
    context->use_certificate_chain_file(certificate.string(), error);
    if (error)
        throw ServerError("cannot use the TLS certificate '" + certificate.string() +
                          "': " + reason(error));
    context->use_private_key_file(key.string(), ssl::context::pem, error);
    if (error)
        throw ServerError("cannot use the TLS key '" + key.string() + "': " + reason(error));
    // Both files can be readable and still not be a pair; found here, this stops the start instead
    // of failing handshakes later.
    if (SSL_CTX_check_private_key(context->native_handle()) != 1) {
        // The failed check leaves an entry in OpenSSL's per-thread error queue, which a later TLS
        // call on this thread could take for its own.
        ERR_clear_error();
        throw ServerError("the TLS key '" + key.string() +
                          "' does not belong to the certificate '" + certificate.string() + "'");
    }
    return context;
}

} // namespace rotavist::web

/*
 * Keeps one OpenSSL client context whose chain check is a callback of this class, and passes it to
 * the mosquitto client through useFor(). During a handshake verifyChain() binds the check to the
 * host and notes a failure's reason, which takeFailure() hands out under the same mutex. The
 * context stores a plain pointer to the object, so the object must outlive every connection made
 * with that context.
 */
#include "rotavist/platform/broker/certificate_check.h"

#include <mosquitto.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <stdexcept>
#include <utility>

namespace rotavist::platform {

CertificateCheck::CertificateCheck(std::string host, const std::filesystem::path& caFile)
    : m_host(std::move(host)) {
    m_context = SSL_CTX_new(TLS_client_method());
    if (m_context == nullptr)
        throw std::runtime_error("TLS to the broker cannot be set up: OpenSSL has no context");
    const int loaded = caFile.empty()
                           ? SSL_CTX_set_default_verify_paths(m_context)
                           : SSL_CTX_load_verify_locations(m_context, caFile.c_str(), nullptr);
    if (loaded != 1) {
        // A constructor that throws gets no destructor call, so the context is released here.
        SSL_CTX_free(m_context);
        throw std::runtime_error(caFile.empty()
                                     ? "TLS to the broker cannot be set up: the system's "
                                       "certificates cannot be read"
                                     : "the broker's CA file '" + caFile.string() +
                                           "' holds no certificate OpenSSL can read");
    }
    SSL_CTX_set_verify(m_context, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_cert_verify_callback(m_context, &CertificateCheck::verifyChain, this);
}

CertificateCheck::~CertificateCheck() {
    SSL_CTX_free(m_context);
}

int CertificateCheck::useFor(mosquitto* client) {
    // The context as it is: the library's defaults would replace the check.
    const int code = mosquitto_int_option(client, MOSQ_OPT_SSL_CTX_WITH_DEFAULTS, 0);
    if (code != MOSQ_ERR_SUCCESS)
        return code;
    return mosquitto_void_option(client, MOSQ_OPT_SSL_CTX, m_context);
}

std::string CertificateCheck::takeFailure() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_failure, std::string());
}

int CertificateCheck::verifyChain(x509_store_ctx_st* store, void* self) {
    auto& check = *static_cast<CertificateCheck*>(self);
    // The parameters belong to this one check, so the host has to be set before each
    // X509_verify_cert.
    X509_VERIFY_PARAM* parameters = X509_STORE_CTX_get0_param(store);
    // An address is matched against the certificate's IP entries, a name against its DNS ones.
    if (X509_VERIFY_PARAM_set1_ip_asc(parameters, check.m_host.c_str()) != 1)
        X509_VERIFY_PARAM_set1_host(parameters, check.m_host.c_str(), check.m_host.size());
    const int verified = X509_verify_cert(store);
    if (verified != 1) {
        const int error = X509_STORE_CTX_get_error(store);
        std::lock_guard lock(check.m_mutex);
        // A check can fail with the code still at X509_V_OK, whose text is "ok" and would mislead
        // as a reason.
        check.m_failure = error == X509_V_OK ? std::string("the certificate was not accepted")
                                             : X509_verify_cert_error_string(error);
    }
    // Passed on unchanged: with SSL_VERIFY_PEER a failed result ends the handshake.
    return verified;
}

} // namespace rotavist::platform

// The check of the broker's certificate: against the CA file (or the system's certificates)
// and the host name or address, by OpenSSL. The client library would check it too but says
// only that TLS failed; this keeps OpenSSL's own reason of the last check that failed
// ("certificate has expired", "hostname mismatch") for the connection's note.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>

struct ssl_ctx_st;
struct x509_store_ctx_st;
struct mosquitto;

namespace rotavist::platform {

class CertificateCheck {
public:
    // An empty caFile: the system's certificates. Throws std::runtime_error when OpenSSL cannot
    // set up a context or read the CA file.
    CertificateCheck(std::string host, const std::filesystem::path& caFile);
    ~CertificateCheck();
    CertificateCheck(const CertificateCheck&) = delete;
    CertificateCheck& operator=(const CertificateCheck&) = delete;

    // Hands the context to the client for its TLS connections. Returns the library's code.
    int useFor(mosquitto* client);
    // The reason of the last failed check, cleared by the call; empty when none failed.
    std::string takeFailure();

private:
    static int verifyChain(x509_store_ctx_st* store, void* self);

    std::string m_host;
    ssl_ctx_st* m_context = nullptr;
    std::mutex m_mutex;
    std::string m_failure;
};

} // namespace rotavist::platform

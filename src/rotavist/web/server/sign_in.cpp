/*
 * Turns an Authorization header into a yes or no that reaches the caller later, from the
 * io_context. check decodes the header and looks for the credential's digest among recent
 * successes; failing that, it posts the crypt call to the one-thread pool, which posts its result
 * back. Both outcomes leave through answer, which keeps the failure counts and delays refusals.
 * The pool's job touches neither the maps nor the counter, so they need no lock as long as check
 * is called on the loop's thread.
 */
#include "rotavist/web/server/sign_in.h"

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <crypt.h>

#include <algorithm>

namespace rotavist::web {

namespace asio = boost::asio;

namespace {

// The answer to the n-th failure in a row from one address: none to the first, then doubling.
std::chrono::milliseconds failurePause(unsigned failures) {
    // The early return also keeps failures - 2 from wrapping below zero. The 2nd failure waits 100
    // ms, the 3rd 200 ms, the 6th 100 * 16 = 1600 ms, and later ones stay there.
    if (failures <= 1)
        return std::chrono::milliseconds(0);
    return std::chrono::milliseconds(100) * (1u << std::min(failures - 2, 4u));
}

// The stored hash doubles as the setting: crypt reads method, cost and salt from it, and the right
// password gives back the same string.
bool matches(const std::string& password, const std::string& hash) {
    crypt_data data{};
    const char* result = ::crypt_rn(password.c_str(), hash.c_str(), &data, sizeof data);
    // A failed crypt shows as null or as a string starting with '*'. CRYPTO_memcmp reads
    // hash.size() bytes from both sides, so the lengths must agree first.
    const bool same = result != nullptr && result[0] != '*' &&
                      std::string_view(result).size() == hash.size() &&
                      CRYPTO_memcmp(result, hash.data(), hash.size()) == 0;
    // result points into data, so this has to follow the comparison.
    OPENSSL_cleanse(&data, sizeof data);
    return same;
}

} // namespace

std::optional<BasicCredential> basicCredential(std::string_view authorization) {
    constexpr std::string_view kScheme = "Basic ";
    if (authorization.size() <= kScheme.size() || authorization.size() > 4096)
        return std::nullopt;
    // HTTP scheme names ignore case, so "basic" is accepted too.
    for (std::size_t i = 0; i < kScheme.size() - 1; ++i)
        if (std::tolower(static_cast<unsigned char>(authorization[i])) !=
            std::tolower(static_cast<unsigned char>(kScheme[i])))
            return std::nullopt;
    std::string_view encoded = authorization.substr(kScheme.size());
    while (!encoded.empty() && encoded.front() == ' ')
        encoded.remove_prefix(1);
    if (encoded.empty() || encoded.size() % 4 != 0)
        return std::nullopt;
    // Four base64 characters make three bytes, and EVP_DecodeBlock writes full groups of three
    // even for a padded end.
    std::string decoded(encoded.size() / 4 * 3, '\0');
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(decoded.data()),
                                       reinterpret_cast<const unsigned char*>(encoded.data()),
                                       static_cast<int>(encoded.size()));
    if (length < 0)
        return std::nullopt;
    // EVP_DecodeBlock counts the padding as zero bytes.
    std::size_t padding = 0;
    for (auto at = encoded.rbegin(); at != encoded.rend() && *at == '='; ++at)
        ++padding;
    // "YTo=" gives length 3 and one '=', which leaves the two bytes "a:".
    decoded.resize(static_cast<std::size_t>(length) - std::min<std::size_t>(padding, 2));
    const auto colon = decoded.find(':');
    // crypt takes the password as a C string, so a zero byte would cut it short and let the rest
    // go unchecked.
    if (colon == std::string::npos || decoded.find('\0') != std::string::npos)
        return std::nullopt;
    // The first colon divides the two: "a:b:c" is the name "a" with the password "b:c".
    return BasicCredential{decoded.substr(0, colon), decoded.substr(colon + 1)};
}

SignIn::SignIn(UsersFile users, asio::io_context& context)
    : m_users(std::move(users)), m_context(context) {}

// join lets the pool finish the passwords already queued while the members still exist. Their
// results may reach the loop after this object is gone; they hold their own share of the flag,
// find it false and return without calling done. The flag is a plain bool, so destroy this where
// no handler of the loop runs at the same time.
SignIn::~SignIn() {
    *m_alive = false;
    m_checker.join();
}

void SignIn::check(std::string_view authorization, const std::string& client,
                   std::function<void(bool)> done) {
    auto credential = basicCredential(authorization);
    if (!credential) {
        answer(false, client, std::move(done));
        return;
    }
    Digest digest{};
    // A name holds no colon, so two different pairs cannot join into the same text.
    const std::string both = credential->name + ':' + credential->password;
    SHA256(reinterpret_cast<const unsigned char*>(both.data()), both.size(), digest.data());
    if (remembered(digest)) {
        answer(true, client, std::move(done));
        return;
    }
    if (m_checking >= kMostChecking) {
        // A flood of guesses: refused unchecked rather than queued without bound.
        answer(false, client, std::move(done));
        return;
    }
    // Counts jobs waiting for the pool as well as the one running; raised and lowered on the loop.
    ++m_checking;
    const auto hash = m_users.hashOf(credential->name);
    // The job owns copies of what it needs, since the header view and the client reference may end
    // with this call.
    asio::post(m_checker, [this, alive = m_alive, password = std::move(credential->password),
                           known = hash.has_value(), hash = hash.value_or(m_users.decoyHash()),
                           digest, client, done = std::move(done)]() mutable {
        // matches stands first so that crypt runs for an unknown name too; known then refuses it
        // even if the password fits the decoy.
        const bool success = matches(password, hash) && known;
        OPENSSL_cleanse(password.data(), password.size());
        asio::post(m_context, [this, alive, success, digest, client, done = std::move(done)] {
            if (!*alive)
                return;
            --m_checking;
            if (success)
                remember(digest);
            answer(success, client, done);
        });
    });
}

// A success is posted and a failure goes through a timer even for a pause of zero, so done does
// not run inside check.
void SignIn::answer(bool success, const std::string& client, std::function<void(bool)> done) {
    if (success) {
        m_failures.erase(client);
        asio::post(m_context, [done = std::move(done)] { done(true); });
        return;
    }
    if (m_failures.size() >= kClientsTracked && !m_failures.contains(client))
        m_failures.clear(); // many addresses at once: start counting anew
    const auto pause = failurePause(++m_failures[client]);
    auto timer = std::make_shared<asio::steady_timer>(m_context, pause);
    // The handler holds the timer, which would otherwise be destroyed on return and cancel the
    // wait.
    timer->async_wait(
        [timer, done = std::move(done)](const boost::system::error_code&) { done(false); });
}

void SignIn::remember(const Digest& credential) {
    const auto now = Clock::now();
    std::erase_if(m_remembered, [now](const auto& entry) { return entry.second <= now; });
    // All entries live equally long, so the one that ends first is the one remembered longest ago.
    if (m_remembered.size() >= kRemembered)
        m_remembered.erase(
            std::min_element(m_remembered.begin(), m_remembered.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; }));
    m_remembered[credential] = now + kRememberedFor;
}

// A hit does not extend the time: once kRememberedFor has passed since the crypt check, the
// password goes through crypt again.
bool SignIn::remembered(const Digest& credential) {
    const auto found = m_remembered.find(credential);
    if (found == m_remembered.end())
        return false;
    if (found->second <= Clock::now()) {
        m_remembered.erase(found);
        return false;
    }
    return true;
}

} // namespace rotavist::web

// HTTP Basic sign-in against the users file. A password is checked by crypt (yescrypt takes
// tens of milliseconds) on a thread of its own, never on the loop; a successful check is kept
// for a while (bounded), so a page's many requests do not each pay for it. A client that keeps
// failing waits longer for each answer.
#pragma once

#include "rotavist/web/server/users_file.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/thread_pool.hpp>

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace rotavist::web {

class SignIn {
public:
    SignIn(UsersFile users, boost::asio::io_context& context);
    ~SignIn();
    SignIn(const SignIn&) = delete;
    SignIn& operator=(const SignIn&) = delete;

    // Calls done on the loop, never inside this call, with whether the Authorization header
    // names a user with the right password. client tells failures of one address apart.
    void check(std::string_view authorization, const std::string& client,
               std::function<void(bool)> done);

    static constexpr std::size_t kRemembered = 256;
    static constexpr std::chrono::minutes kRememberedFor{5};
    static constexpr std::size_t kClientsTracked = 1024;
    // Passwords being checked at most; more are refused at once.
    static constexpr std::size_t kMostChecking = 32;

private:
    using Clock = std::chrono::steady_clock;
    using Digest = std::array<unsigned char, 32>;

    void answer(bool success, const std::string& client, std::function<void(bool)> done);
    void remember(const Digest& credential);
    bool remembered(const Digest& credential);

    UsersFile m_users;
    boost::asio::io_context& m_context;
    boost::asio::thread_pool m_checker{1};
    std::map<Digest, Clock::time_point> m_remembered; // SHA-256 of the credential: until when
    std::map<std::string, unsigned> m_failures;       // per client address
    std::size_t m_checking = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The name and password of a "Basic …" Authorization header; none when malformed.
struct BasicCredential {
    std::string name;
    std::string password;
};
std::optional<BasicCredential> basicCredential(std::string_view authorization);

} // namespace rotavist::web

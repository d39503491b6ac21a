#include "rotavist/platform/broker/broker_settings.h"

#include "rotavist/platform/profile/line_file.h"

#include <nlohmann/json.hpp>

#include <arpa/inet.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include <sys/stat.h>

namespace rotavist::platform {
namespace {

constexpr std::size_t kLargestCredentialsFile = 64 * 1024;

// The cast matters where char is signed: the bytes of a UTF-8 letter would be negative there, and
// so count as below 0x20.
bool hasControlCharacter(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return true;
    return false;
}

// Letters, digits, '-', '.' and '_': no user, port, path or bracket can hide in it.
bool isHostName(std::string_view host) {
    if (host.empty())
        return false;
    for (const char c : host)
        if (!(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && !(c >= '0' && c <= '9') &&
            c != '-' && c != '.' && c != '_')
            return false;
    return true;
}

// Copied to a std::string because inet_pton() needs a terminating null, which a slice of the URL
// lacks.
bool isIpv6Address(std::string_view host) {
    in6_addr address{};
    return ::inet_pton(AF_INET6, std::string(host).c_str(), &address) == 1;
}

} // namespace

std::string BrokerSettings::address() const {
    // An IPv6 address in brackets, so its colons are not taken for the port's.
    const std::string shownHost = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return std::string(tls ? "mqtts" : "mqtt") + "://" + shownHost + ":" + std::to_string(port) +
           (prefix.empty() ? "" : "/" + prefix);
}

// Without a prefix no slash is added: in MQTT a leading slash makes an empty first level, and so a
// different topic.
std::string BrokerSettings::topic(const std::string& rest) const {
    return prefix.empty() ? rest : prefix + "/" + rest;
}

BrokerSettings parseBrokerUrl(const std::string& url) {
    BrokerSettings settings;
    std::string_view rest(url);
    if (rest.starts_with("mqtt://")) {
        rest.remove_prefix(7);
    } else if (rest.starts_with("mqtts://")) {
        rest.remove_prefix(8);
        settings.tls = true;
        // Set before the port is parsed, so that a port written in the address still replaces it.
        settings.port = BrokerSettings::kTlsPort;
    } else {
        throw std::invalid_argument("the broker address must begin with mqtt:// or mqtts://");
    }
    const auto slash = rest.find('/');
    const std::string_view authority = rest.substr(0, slash);
    // Checked before host and port, and the message does not quote the address, which may hold a
    // password.
    if (authority.find('@') != std::string_view::npos)
        throw std::invalid_argument(
            "the broker address must not hold a user name or password; give them in the file "
            "line.json names as mqttCredentials or in ROTAVIST_MQTT_USERNAME and "
            "ROTAVIST_MQTT_PASSWORD");
    std::string_view host = authority;
    std::string_view port;
    bool hasPort = false;
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        if (close == std::string_view::npos)
            throw std::invalid_argument("the broker address's '[' has no ']'");
        // For [::1]:1883 the bracket closes at index 4, so the host is the 3 characters ::1 and
        // :1883 is left for the port.
        host = authority.substr(1, close - 1);
        if (!isIpv6Address(host))
            throw std::invalid_argument("the broker address holds no IPv6 address in [ ]");
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && !after.starts_with(':'))
            throw std::invalid_argument("the broker address has text after its ']'");
        // Kept apart from the port's text, so that a colon with nothing after it is refused
        // instead of passing for the default port.
        hasPort = !after.empty();
        port = hasPort ? after.substr(1) : after;
    } else {
        const auto colon = authority.find(':');
        if (colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
            hasPort = true;
            // Comes before the host check: a bare ::1 splits into an empty host and the port text
            // :1, and would otherwise be reported as naming no host.
            if (port.find(':') != std::string_view::npos)
                throw std::invalid_argument(
                    "an IPv6 broker address is written in brackets: mqtt://[::1]:1883");
        }
        if (!isHostName(host))
            throw std::invalid_argument(
                "the broker address names no host (letters, digits, '-', '.' and '_')");
    }
    if (hasPort) {
        int number = 0;
        // from_chars() stops at the first character that is no digit, so 1883x parses as 1883 and
        // only the comparison of end refuses it.
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
        if (port.empty() || error != std::errc() || end != port.data() + port.size() ||
            number < 1 || number > 65535)
            throw std::invalid_argument("the broker address has no valid port (1 to 65535)");
        settings.port = number;
    }
    settings.host = std::string(host);
    if (slash != std::string_view::npos) {
        std::string_view prefix = rest.substr(slash + 1);
        // topic() adds its own slash, so plant/ is kept as plant; a prefix of slashes alone
        // becomes empty, the same as none.
        while (prefix.ends_with('/'))
            prefix.remove_suffix(1);
        // + and # are MQTT's wildcards: not allowed in a published topic, and in a filter they
        // would match other topics too.
        if (prefix.find_first_of("+#") != std::string_view::npos || hasControlCharacter(prefix))
            throw std::invalid_argument(
                "the broker address's topic prefix must not hold +, # or control characters");
        settings.prefix = std::string(prefix);
    }
    return settings;
}

// When this throws, settings may already hold the file's user name.
void readBrokerCredentials(const std::filesystem::path& file, BrokerSettings& settings) {
    const std::string name = "the broker credentials file '" + file.string() + "'";
    LineFileText read;
    try {
        read = readLineFile(file, kLargestCredentialsFile);
    } catch (const LineFileRefused& refused) {
        throw std::invalid_argument("cannot read " + name + ": it " + refused.what());
    }
    // Any group or other bit is enough: 0640 leaves 040 and is refused, 0600 leaves 0.
    if ((read.mode & (S_IRWXG | S_IRWXO)) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(read.mode & 07777));
        throw std::invalid_argument(name +
                                    " may be read or changed by others than its owner (mode " +
                                    mode + "); make it private: chmod 600 '" + file.string() + "'");
    }
    const std::string& text = read.text;
    // Parse errors are not passed on: their text may quote the secret.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    // With exceptions off, text that is not JSON gives a discarded value, which is no object
    // either, so both cases end here.
    if (!json.is_object())
        throw std::invalid_argument(name + " must hold one JSON object with username and "
                                           "password");
    // A missing key leaves the target as it was.
    const auto textMember = [&](const char* key, std::string& target) {
        if (!json.contains(key))
            return;
        if (!json[key].is_string())
            throw std::invalid_argument(name + ": " + key + " must be a string");
        target = json[key].get<std::string>();
    };
    textMember("username", settings.username);
    textMember("password", settings.password);
    // Looks at the merged settings, so a user name set earlier counts. BrokerConnection sets no
    // login when the user name is empty, so the password would go unused.
    if (settings.username.empty() && !settings.password.empty())
        throw std::invalid_argument(name + " gives a password without a username");
}

std::filesystem::path systemdBrokerCredentials() {
    const char* folder = std::getenv("CREDENTIALS_DIRECTORY");
    // An empty value counts as unset, as the path would otherwise be relative to the working
    // directory.
    if (folder == nullptr || *folder == '\0')
        return {};
    const std::filesystem::path file = std::filesystem::path(folder) / kSystemdCredentialName;
    std::error_code error;
    // symlink_status() does not follow a link, so a dangling one still gives its path instead of
    // passing for no credentials.
    return std::filesystem::exists(std::filesystem::symlink_status(file, error))
               ? file
               : std::filesystem::path();
}

// A variable that is set but empty still overwrites, clearing what a file gave; only an unset one
// leaves the value alone.
void takeBrokerCredentialsFromEnvironment(BrokerSettings& settings) {
    if (const char* user = std::getenv("ROTAVIST_MQTT_USERNAME"); user != nullptr)
        settings.username = user;
    if (const char* password = std::getenv("ROTAVIST_MQTT_PASSWORD"); password != nullptr)
        settings.password = password;
}

} // namespace rotavist::platform

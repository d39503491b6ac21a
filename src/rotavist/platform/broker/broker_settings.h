// Where a line's broker is and how to reach it: "mqtt://host:port/prefix" or "mqtts://…" (TLS),
// the user name and password from a file or the environment, never from the address.
#pragma once

#include <filesystem>
#include <string>

namespace rotavist::platform {

struct BrokerSettings {
    static constexpr int kPlainPort = 1883;
    static constexpr int kTlsPort = 8883;

    bool tls = false;
    std::string host;
    int port = kPlainPort;
    std::string prefix; // topic prefix without a trailing "/", may be empty
    std::string username;
    std::string password;
    std::filesystem::path caFile; // empty: the system's certificates
    std::string clientId;
    // MQTT 5, falling back to 3.1.1 for a broker that refuses it; false: 3.1.1 from the start.
    bool mqtt5 = true;

    // "mqtts://host:8883/prefix": never the user name or password.
    std::string address() const;
    // "<prefix>/<rest>", or rest alone when there is no prefix.
    std::string topic(const std::string& rest) const;
};

// Parses the address. Throws std::invalid_argument saying what is wrong, without repeating
// anything that might be a password: user information in the address is refused, as it would
// leave the secret on the command line and in the shell's history.
BrokerSettings parseBrokerUrl(const std::string& url);

// Reads {"username": "...", "password": "..."} from file into settings. Throws
// std::invalid_argument naming the file (never its contents) when it cannot be read or used:
// also when it is a link that leads out of its folder, and when others than its owner may
// read or write it (as ssh refuses such a key), with the chmod that mends it.
void readBrokerCredentials(const std::filesystem::path& file, BrokerSettings& settings);

// The credentials file systemd passes a unit (LoadCredential=mqtt-credentials:FILE): in
// $CREDENTIALS_DIRECTORY, or empty when that is unset or holds no such file.
inline constexpr const char* kSystemdCredentialName = "mqtt-credentials";
std::filesystem::path systemdBrokerCredentials();

// ROTAVIST_MQTT_USERNAME and ROTAVIST_MQTT_PASSWORD, where set, over what settings hold.
void takeBrokerCredentialsFromEnvironment(BrokerSettings& settings);

} // namespace rotavist::platform

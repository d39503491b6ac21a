// The file of the users who may sign in: one "name:hash" a line, the hash as crypt(3) writes
// it (`mkpasswd -m yescrypt`); empty lines and lines starting with '#' are skipped.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rotavist::web {

class UsersFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class UsersFile {
public:
    // Throws UsersFileError naming the file and line of what is wrong (never a hash).
    static UsersFile read(const std::filesystem::path& file);
    static UsersFile parse(std::string_view text, const std::string& origin);

    std::optional<std::string> hashOf(std::string_view name) const;
    // A hash of the same kind as the users', checked for an unknown name, so the answer takes
    // as long as for a known one.
    const std::string& decoyHash() const { return m_users.begin()->second; }

private:
    std::map<std::string, std::string, std::less<>> m_users;
};

} // namespace rotavist::web

/*
 * Builds one name:hash line for the users file, after checking that the name cannot break that
 * format. The password comes by value, and this copy is wiped as soon as it is hashed, before the
 * result is examined.
 */
#include "rotavist/web/server/password_hash.h"

#include "rotavist/web/server/users_file.h"

#include <openssl/crypto.h>

#include <crypt.h>

namespace rotavist::web {

void checkUserName(const std::string& name) {
    if (name.empty() || name.find_first_of(":\r\n") != std::string::npos || name.front() == '#')
        throw UsersFileError("'" + name +
                             "' cannot be a user's name (no ':', no line break, not starting "
                             "with '#')");
}

std::string usersFileLine(const std::string& name, std::string password) {
    checkUserName(name);
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    // The library's own random salt and default cost.
    if (::crypt_gensalt_rn("$y$", 0, nullptr, 0, setting, sizeof setting) == nullptr)
        throw UsersFileError("cannot make a yescrypt salt");
    crypt_data data{};
    const char* hash = ::crypt_rn(password.c_str(), setting, &data, sizeof data);
    OPENSSL_cleanse(password.data(), password.size());
    if (hash == nullptr || hash[0] == '*') {
        OPENSSL_cleanse(&data, sizeof data);
        throw UsersFileError("cannot hash the password");
    }
    std::string line = name + ":" + hash;
    // The hash points into data, so the line has to be built before this wipe.
    OPENSSL_cleanse(&data, sizeof data);
    return line;
}

} // namespace rotavist::web

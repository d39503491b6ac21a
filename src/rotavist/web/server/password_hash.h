// A users file's line for a password, hashed with yescrypt as `mkpasswd -m yescrypt` does, for
// plants without that tool.
#pragma once

#include <string>

namespace rotavist::web {

// Throws UsersFileError for a name the file cannot hold: empty, with ':' or a line break, or
// starting with '#'.
void checkUserName(const std::string& name);

// Throws UsersFileError for such a name, or when no hash can be made.
std::string usersFileLine(const std::string& name, std::string password);

} // namespace rotavist::web

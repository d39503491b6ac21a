/*
 * Reads "name:hash" lines into a map and looks hashes up by name. read loads the file as one text
 * and hands it to parse, which throws at the first bad line, so a partly valid file yields no
 * users at all. What parse returns holds at least one user, and decoyHash relies on that.
 */
#include "rotavist/web/server/users_file.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace rotavist::web {

namespace {

// What crypt(3) writes: "$id$…" from the characters of its alphabet.
bool looksLikeHash(std::string_view hash) {
    if (hash.size() < 4 || hash.front() != '$')
        return false;
    // A ':' is not in the set, so a line with further fields, as in "name:hash:more", is refused,
    // as is a trailing space.
    for (const char c : hash)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '$' || c == '.' || c == '/' ||
              c == '='))
            return false;
    return true;
}

} // namespace

UsersFile UsersFile::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw UsersFileError("cannot read the users file '" + file.string() + "'");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        throw UsersFileError("cannot read the users file '" + file.string() + "'");
    return parse(text, file.string());
}

UsersFile UsersFile::parse(std::string_view text, const std::string& origin) {
    UsersFile users;
    std::istringstream lines{std::string(text)};
    std::string line;
    // Skipped lines are counted too, so the number agrees with what an editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        // The file is read as binary, so Windows line ends leave a '\r' that would otherwise count
        // as part of the hash.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        const auto where = "the users file '" + origin + "', line " + std::to_string(number);
        const auto colon = line.find(':');
        if (colon == std::string::npos || colon == 0)
            throw UsersFileError(where + ": not \"name:hash\"");
        const std::string name = line.substr(0, colon);
        const std::string hash = line.substr(colon + 1);
        if (!looksLikeHash(hash))
            throw UsersFileError(where + ": the hash of '" + name +
                                 "' is not one crypt makes (use mkpasswd -m yescrypt)");
        // emplace keeps the first entry and reports false for a repeated name.
        if (!users.m_users.emplace(name, hash).second)
            throw UsersFileError(where + ": '" + name + "' is named twice");
    }
    // decoyHash dereferences the first entry, which an empty map does not have.
    if (users.m_users.empty())
        throw UsersFileError("the users file '" + origin + "' names no user");
    return users;
}

// The map's std::less<> lets a string_view be looked up without building a string.
std::optional<std::string> UsersFile::hashOf(std::string_view name) const {
    const auto found = m_users.find(name);
    if (found == m_users.end())
        return std::nullopt;
    return found->second;
}

} // namespace rotavist::web

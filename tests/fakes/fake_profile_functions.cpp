/*
 * Answers profile reads from values held in memory by file, section and key. Both read functions
 * record their arguments, consult one shared failure plan and then call find, whose null result
 * selects the default. The string read truncates into the caller's buffer, while the integer read
 * parses the stored text.
 */
#include "fake_profile_functions.h"

#include <algorithm>
#include <cctype>

namespace rotavist::testing {

void FakeProfileFunctions::setValue(const std::string& file, const std::string& section,
                                    const std::string& key, std::string value) {
    m_files[file][section][key] = std::move(value);
}

const std::string* FakeProfileFunctions::find(std::string_view section, std::string_view key,
                                              std::string_view file) const {
    // Each level is searched with find rather than operator[], so asking for a missing file or
    // section does not create it.
    auto f = m_files.find(file);
    if (f == m_files.end())
        return nullptr;
    auto s = f->second.find(section);
    if (s == f->second.end())
        return nullptr;
    auto k = s->second.find(key);
    return k == s->second.end() ? nullptr : &k->second;
}

std::uint32_t FakeProfileFunctions::GetPrivateProfileStringA(std::string_view section,
                                                             std::string_view key,
                                                             std::string_view defaultValue,
                                                             char* buffer, std::uint32_t size,
                                                             std::string_view file) {
    m_calls.push_back({"GetPrivateProfileStringA", std::string(section), std::string(key),
                       std::string(defaultValue), size, std::string(file)});
    m_failures.onCall();
    // With size 0 there is no room even for the terminator, and size - 1 below would wrap around.
    if (size == 0)
        return 0;
    std::string result;
    if (const std::string* value = find(section, key, file)) {
        result = *value;
    } else {
        result = defaultValue;
        // Only a default loses its trailing spaces: "ab  " becomes "ab". When it is all spaces,
        // npos + 1 wraps to 0 and the whole text is erased.
        result.erase(result.find_last_not_of(' ') + 1);
    }
    // One byte is kept for the terminator: "abcdef" with size 4 stores "abc" and returns 3.
    const std::size_t count = std::min<std::size_t>(result.size(), size - 1);
    std::copy_n(result.data(), count, buffer);
    buffer[count] = '\0';
    return static_cast<std::uint32_t>(count);
}

std::uint32_t FakeProfileFunctions::GetPrivateProfileIntA(std::string_view section,
                                                          std::string_view key,
                                                          std::int32_t defaultValue,
                                                          std::string_view file) {
    m_calls.push_back({"GetPrivateProfileIntA", std::string(section), std::string(key),
                       std::to_string(defaultValue), 0, std::string(file)});
    m_failures.onCall();
    const std::string* value = find(section, key, file);
    // An empty value counts as missing, but a value without leading digits, such as "abc", gives 0
    // and not the default.
    if (!value || value->empty())
        return static_cast<std::uint32_t>(defaultValue);
    std::size_t i = 0;
    while (i < value->size() && static_cast<unsigned char>((*value)[i]) <= 0x20)
        ++i;
    bool negative = false;
    if (i < value->size() && ((*value)[i] == '-' || (*value)[i] == '+'))
        negative = (*value)[i++] == '-';
    std::uint32_t result = 0;
    // Stops at the first non-digit, so "12ab" gives 12; too many digits wrap modulo 2^32.
    for (; i < value->size() && std::isdigit(static_cast<unsigned char>((*value)[i])); ++i)
        result = result * 10u + static_cast<std::uint32_t>((*value)[i] - '0');
    // "-5" returns 4294967291, the unsigned form of -5.
    return negative ? 0u - result : result;
}

} // namespace rotavist::testing

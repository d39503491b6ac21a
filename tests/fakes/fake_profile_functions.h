// Recording fake of the Windows profile functions over in-memory files: setValue(file,
// section, key, value) creates what it names; file, section and key match without regard to
// case. GetPrivateProfileStringA fills the buffer as Windows does (at most size - 1
// characters and a NUL; the default with its trailing blanks removed when nothing is found;
// size 0 leaves the buffer alone); GetPrivateProfileIntA parses an optional sign and leading
// digits modulo 2^32. Every call is logged in calls(); failures() fails the Nth call.
#pragma once

#include "failure_plan.h"
#include "ignore_case.h"
#include "rotavist/core/outside/profile_functions.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace rotavist::testing {

class FakeProfileFunctions : public ProfileFunctions {
public:
    struct Call {
        std::string function; // "GetPrivateProfileStringA" or "GetPrivateProfileIntA"
        std::string section;
        std::string key;
        std::string defaultValue; // the int default in decimal for the int reader
        std::uint32_t size = 0;   // buffer size; 0 for the int reader
        std::string file;
    };

    void setValue(const std::string& file, const std::string& section, const std::string& key,
                  std::string value);
    // An existing file without sections.
    void addFile(const std::string& file) { m_files[file]; }
    void removeFile(const std::string& file) { m_files.erase(file); }

    const std::vector<Call>& calls() const { return m_calls; }
    FailurePlan& failures() { return m_failures; }

    std::uint32_t GetPrivateProfileStringA(std::string_view section, std::string_view key,
                                           std::string_view defaultValue, char* buffer,
                                           std::uint32_t size, std::string_view file) override;
    std::uint32_t GetPrivateProfileIntA(std::string_view section, std::string_view key,
                                        std::int32_t defaultValue, std::string_view file) override;

private:
    using Entries = std::map<std::string, std::string, IgnoreCaseLess>;
    using Sections = std::map<std::string, Entries, IgnoreCaseLess>;
    const std::string* find(std::string_view section, std::string_view key,
                            std::string_view file) const;

    std::map<std::string, Sections, IgnoreCaseLess> m_files;
    std::vector<Call> m_calls;
    FailurePlan m_failures;
};

} // namespace rotavist::testing

/*
 * Creates a private temporary folder, names it in XDG_RUNTIME_DIR and deletes it at normal program
 * exit. An empty m_path stands for "nothing made", which the destructor relies on.
 */
#include "runtime_folder.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace rotavist::app {
namespace {

class RuntimeFolder {
public:
    RuntimeFolder() {
        std::error_code error;
        const auto temporary = std::filesystem::temp_directory_path(error);
        if (error)
            return;
        // mkdtemp overwrites the six X in place, so the pattern must be a writable string, and
        // afterwards it holds the real path.
        auto pattern = (temporary / "rotavist-runtime-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) // mode 0700
            return;
        m_path = pattern;
        ::setenv("XDG_RUNTIME_DIR", m_path.c_str(), 1);
    }
    ~RuntimeFolder() {
        if (m_path.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;

private:
    std::string m_path;
};

} // namespace

void provideRuntimeFolder() {
    const char* set = std::getenv("XDG_RUNTIME_DIR");
    if (set != nullptr && *set != '\0')
        return;
    // Built on the first call that gets here and destroyed after main.
    static const RuntimeFolder folder;
}

} // namespace rotavist::app

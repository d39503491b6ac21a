/*
 * Finds the window plugin relative to the running executable, loads it and asks its one exported
 * function for the command table. Each failure becomes a text beside a null plugin instead of an
 * exception, and the outcome of the first attempt is kept for the rest of the process.
 */
#include "window_plugin.h"

#include "runtime_folder.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include <dlfcn.h>

namespace rotavist::app {
namespace {

struct Opened {
    const WindowPlugin* plugin = nullptr;
    std::string whyNot;
};

const std::string kCannot = "the window commands cannot be loaded: ";

std::string lastError() {
    // dlerror clears the message it returns, so a second call would lose it; it is read once and
    // copied into the string.
    const char* error = dlerror();
    return error != nullptr ? error : "no reason given";
}

// Where an installed command keeps it, then beside the command in its build tree.
std::vector<std::filesystem::path> places(const std::filesystem::path& command) {
    const auto folder = command.parent_path();
    return {(folder / ROTAVIST_LIB_FROM_COMMAND / kWindowPluginFile).lexically_normal(),
            folder / kWindowPluginFile};
}

Opened open() {
    std::error_code error;
    const auto command = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {nullptr, kCannot + "cannot find the rotavist command itself: " + error.message()};
    const auto candidates = places(command);
    for (const auto& candidate : candidates) {
        // Only a missing file moves the search on. A file that exists but fails to load ends it,
        // so its load error is reported.
        if (!std::filesystem::exists(candidate, error))
            continue;
        // Never closed: its code runs until the command ends, Qt's exit handlers included.
        void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return {nullptr, kCannot + lastError()};
        // Drops any older message, so that lastError below tells about dlsym.
        dlerror();
        const auto entry = reinterpret_cast<WindowPluginEntry>(dlsym(handle, kWindowPluginEntry));
        if (entry == nullptr)
            return {nullptr, kCannot + lastError()};
        return {entry(), ""};
    }
    return {nullptr, kCannot + "neither '" + candidates[0].string() + "' nor '" +
                         candidates[1].string() + "' exists"};
}

} // namespace

const WindowPlugin* windowPlugin(std::string& whyNot) {
    provideRuntimeFolder(); // before Qt starts in the plugin
    // Initialised once, so a failure is remembered too and not retried.
    static const Opened opened = open();
    whyNot = opened.whyNot;
    return opened.plugin;
}

} // namespace rotavist::app

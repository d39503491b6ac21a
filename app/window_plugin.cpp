#include "window_plugin.h"

#include <dlfcn.h>

namespace rotavist::app {
namespace {

struct Opened {
    const WindowPlugin* plugin = nullptr;
    std::string whyNot;
};

std::string lastError() {
    const char* error = dlerror();
    return error != nullptr ? error : "no reason given";
}

Opened open() {
    const std::string cannot = "the window commands cannot be loaded: ";
    // Never closed: its code runs until the command ends, Qt's exit handlers included.
    void* handle = dlopen(kWindowPluginFile, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return {nullptr, cannot + lastError()};
    dlerror();
    const auto entry = reinterpret_cast<WindowPluginEntry>(dlsym(handle, kWindowPluginEntry));
    if (entry == nullptr)
        return {nullptr, cannot + lastError()};
    return {entry(), ""};
}

} // namespace

const WindowPlugin* windowPlugin(std::string& whyNot) {
    static const Opened opened = open();
    whyNot = opened.whyNot;
    return opened.plugin;
}

} // namespace rotavist::app

#include "window_entries.h"

namespace {

constexpr rotavist::app::WindowPlugin kTable{
    rotavist::app::window::demo,   rotavist::app::window::snapshot,      rotavist::app::window::run,
    rotavist::app::window::report, rotavist::app::window::checkCaptions,
};

} // namespace

// Looked up by name (kWindowPluginEntry), so not mangled.
extern "C" __attribute__((visibility("default"))) const rotavist::app::WindowPlugin*
rotavistWindowPlugin() {
    return &kTable;
}

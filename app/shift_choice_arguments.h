// The options that choose a machine's shifts, shared by export and report: --line, --machine
// and any of --shift or --current, --archive, and --archived with --from and --to or --last.
#pragma once

#include "line_arguments.h"
#include "rotavist/platform/figures/shift_export.h"
#include "rotavist/platform/line/line_broker.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace rotavist::app {

struct ShiftChoiceArguments {
    std::string line; // empty: the bundled sample
    std::optional<int> machine;
    std::optional<int> shift;
    bool current = false;
    std::string archive;
    bool archived = false;
    std::string from;
    std::string to;
    std::string last;
    std::string mqtt; // the plant's broker the sheets come from

    void addOptions(CLI::App& command);
    // The line to read, the bundled sample where it is by default: export and report only look.
    // Throws platform::LineError when there is no bundled sample.
    std::filesystem::path lineDir() const;
    // Relative days count from `today`. Throws platform::ShiftChoiceError for a missing or
    // contradictory choice.
    platform::ShiftChoice choice(platform::Day today) const;
    platform::ShiftChoice choice() const;
    // The broker of --mqtt or line.json, plugged into the platform; null when there is none.
    // Throws platform::LineError as the broker's settings do.
    std::unique_ptr<platform::LineBroker> broker(platform::LinePlatform& platform,
                                                 platform::EventLoop& loop) const;
    // --machine, or the machine the control would show.
    std::int16_t machineOn(platform::LinePlatform& platform) const;
};

} // namespace rotavist::app

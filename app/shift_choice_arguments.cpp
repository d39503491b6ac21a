/*
 * Declares the options that choose a machine's shifts and turns them into a platform::ShiftChoice.
 * addOptions binds the fields to the command line, so the other methods give useful answers only
 * after parsing. choice() first refuses missing or contradictory options and then translates the
 * rest, while lineDir, machineOn and broker fall back to defaults for what was not given.
 */
#include "shift_choice_arguments.h"

#include "rotavist/core/control/child_inventory.h"
#include "rotavist/platform/figures/day_range.h"

namespace rotavist::app {

void ShiftChoiceArguments::addOptions(CLI::App& command) {
    command.add_option("--line", line, "line directory (default: the bundled sample)");
    command.add_option("--mqtt", mqtt,
                       "read the sheets and variables from the plant's broker, "
                       "mqtt://HOST[:PORT]/PREFIX or mqtts://... (credentials as for show)");
    // The bounds are those of std::int16_t, so the cast in machineOn cannot change the number.
    command
        .add_option("--machine", machine, "machine number (default: the machine the control shows)")
        ->check(CLI::Range(-32768, 32767));
    command.add_option("--shift", shift,
                       "a current shift by its key number 1 to 8 (the key's place on the panel)");
    command.add_flag("--current", current, "every current shift, keys 1 to 7");
    command.add_option("--archive", archive, "an archived shift: DDMMYYSS");
    command.add_flag("--archived", archived, "every archived shift, newest first");
    command.add_option("--from", from,
                       "with --archived: first day, YYYY-MM-DD, today or yesterday (local time)");
    command.add_option("--to", to,
                       "with --archived: last day, YYYY-MM-DD, today or yesterday (local time)");
    command.add_option("--last", last,
                       "with --archived: the last N days, today included, e.g. 7d (not with "
                       "--from or --to)");
}

std::filesystem::path ShiftChoiceArguments::lineDir() const {
    return line.empty() ? bundledSampleDir() : std::filesystem::path(line);
}

// `today` is a parameter so that --from, --to and --last all count from the same day, even around
// midnight.
platform::ShiftChoice ShiftChoiceArguments::choice(platform::Day today) const {
    if (!shift && !current && archive.empty() && !archived)
        throw platform::ShiftChoiceError("choose --shift K, --current, --archive DDMMYYSS or "
                                         "--archived (they may be combined)");
    // --current already adds the key that --shift names, so together the key would be listed
    // twice.
    if (shift && current)
        throw platform::ShiftChoiceError("--current takes every current shift: drop --shift");
    if (!archived && (!from.empty() || !to.empty() || !last.empty()))
        throw platform::ShiftChoiceError("--from, --to and --last go with --archived");
    // The code below relies on this: --last fills both from and to and would overwrite days given
    // by hand.
    if (!last.empty() && (!from.empty() || !to.empty()))
        throw platform::ShiftChoiceError("--last counts back from today: give it without --from "
                                         "and --to");
    platform::ShiftChoice result;
    if (shift)
        result.keys.push_back(*shift);
    // Stops before kArchiveKey, the key that stands for the archive and not for a current shift.
    if (current)
        for (int key = 1; key < child::kArchiveKey; ++key)
            result.keys.push_back(key);
    // Passed on as typed; the form of the DDMMYYSS text is not checked here. The archive options
    // add to the keys above and do not replace them.
    result.selection = archive;
    result.archived = archived;
    if (!from.empty())
        result.from = platform::chosenDay(from, "--from", today);
    if (!to.empty())
        result.to = platform::chosenDay(to, "--to", today);
    if (!last.empty()) {
        const platform::DayRange range = platform::lastDays(last, today);
        result.from = range.from;
        result.to = range.to;
    }
    return result;
}

platform::ShiftChoice ShiftChoiceArguments::choice() const {
    return choice(platform::localToday());
}

std::int16_t ShiftChoiceArguments::machineOn(platform::LinePlatform& platform) const {
    return machine ? static_cast<std::int16_t>(*machine) : platform::configuredMachine(platform);
}

std::unique_ptr<platform::LineBroker>
ShiftChoiceArguments::broker(platform::LinePlatform& platform, platform::EventLoop& loop) const {
    // Either source is enough for a broker. When only the line's settings name one, BrokerChoice
    // gets the empty --mqtt text.
    if (mqtt.empty() && platform.settings().mqtt.empty())
        return nullptr;
    return std::make_unique<platform::LineBroker>(platform, loop, platform::BrokerChoice{mqtt, ""});
}

} // namespace rotavist::app

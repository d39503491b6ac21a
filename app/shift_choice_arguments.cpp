/*
 * Turns the shift options of a command line into what a reader of the line needs. addOptions binds
 * the fields to the parser, and the other methods read them after parsing: the line's directory,
 * the checked shift choice, the machine and the broker. The methods are const, but lineDir keeps
 * the sample copy it makes.
 */
#include "shift_choice_arguments.h"

namespace rotavist::app {

void ShiftChoiceArguments::addOptions(CLI::App& command) {
    command.add_option("--line", line, "line directory (default: a copy of the bundled sample)");
    command.add_option("--mqtt", mqtt,
                       "read the sheets and variables from the plant's broker, "
                       "mqtt://HOST[:PORT]/PREFIX or mqtts://... (credentials as for show)");
    // These are the bounds of a 16-bit integer, which lets machineOn narrow the value without
    // changing it.
    command
        .add_option("--machine", machine, "machine number (default: the machine the control shows)")
        ->check(CLI::Range(-32768, 32767));
    command.add_option("--shift", shift, "a current shift: shift key 1 to 8");
    command.add_option("--archive", archive, "an archived shift: DDMMYYSS");
    command.add_flag("--archived", archived, "every archived shift, newest first");
    command.add_option("--from", from, "with --archived: first day, YYYY-MM-DD");
    command.add_option("--to", to, "with --archived: last day, YYYY-MM-DD");
}

std::filesystem::path ShiftChoiceArguments::lineDir() const {
    if (!line.empty() && !isBundledSample(line))
        return line;
    // Kept in a shared pointer, so later calls give the same directory, and so do copies of these
    // arguments taken after the first call.
    if (!m_copy)
        m_copy = std::make_shared<LineCopy>(line.empty() ? bundledSampleDir()
                                                         : std::filesystem::path(line));
    return m_copy->path();
}

platform::ShiftChoice ShiftChoiceArguments::choice() const {
    // Counts the ways given: --shift 1 with --archived makes 2 and is refused, as is 0 when none
    // is given. An empty --archive text counts as not given.
    const int chosen = (shift ? 1 : 0) + (archive.empty() ? 0 : 1) + (archived ? 1 : 0);
    if (chosen != 1)
        throw platform::ShiftChoiceError("choose one of --shift K, --archive DDMMYYSS and "
                                         "--archived");
    if (!archived && (!from.empty() || !to.empty()))
        throw platform::ShiftChoiceError("--from and --to go with --archived");
    platform::ShiftChoice result;
    if (shift) {
        result.kind = platform::ShiftChoice::Kind::Current;
        result.key = *shift;
    } else if (!archive.empty()) {
        result.kind = platform::ShiftChoice::Kind::Archive;
        result.selection = archive;
    } else {
        result.kind = platform::ShiftChoice::Kind::Archived;
        // An end left out keeps the default of ShiftChoice.
        if (!from.empty())
            result.from = platform::parseDay(from, "--from");
        if (!to.empty())
            result.to = platform::parseDay(to, "--to");
    }
    return result;
}

std::int16_t ShiftChoiceArguments::machineOn(platform::LinePlatform& platform) const {
    return machine ? static_cast<std::int16_t>(*machine) : platform::configuredMachine(platform);
}

std::unique_ptr<platform::LineBroker>
ShiftChoiceArguments::broker(platform::LinePlatform& platform, platform::EventLoop& loop) const {
    // A broker named in the line's own settings is enough; the empty mqtt is then passed on as it
    // is.
    if (mqtt.empty() && platform.settings().mqtt.empty())
        return nullptr;
    return std::make_unique<platform::LineBroker>(platform, loop, platform::BrokerChoice{mqtt, ""});
}

} // namespace rotavist::app

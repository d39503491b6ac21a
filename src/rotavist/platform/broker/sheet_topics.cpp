/*
 * Builds the topics under which a machine's sheets are published and subscribed to, and takes a
 * received times topic apart again. Names are encoded before they are joined, so a "/" found later
 * is a real level boundary, which parseTimesTopic() relies on.
 */
#include "rotavist/platform/broker/sheet_topics.h"

#include "rotavist/platform/broker/topic_names.h"

namespace rotavist::platform {
namespace {

constexpr std::string_view kMachine = "machine/";
constexpr std::string_view kTimes = "times/";

std::string_view kindLevel(SheetKind kind) {
    return kind == SheetKind::archived ? "archive/" : "sheet/";
}

std::string machineBase(const BrokerSettings& settings, std::string_view machine) {
    return settings.topic(std::string(kMachine) + encodeTopicLevel(machine) + "/");
}

} // namespace

SheetTopics sheetTopics(const BrokerSettings& settings, std::string_view machine, SheetKind kind,
                        std::string_view name) {
    const std::string base = machineBase(settings, machine);
    const std::string level = std::string(kindLevel(kind)) + encodeTopicLevel(name);
    // The times topic puts "times/" before the same kind and name, so dropping that level gives
    // the sheet's topic.
    return {base + level, base + std::string(kTimes) + level, settings.topic(level)};
}

std::string machineTimesFilter(const BrokerSettings& settings, std::string_view machine) {
    return machineBase(settings, machine) + std::string(kTimes) + "#";
}

std::string archivedTimesFilter(const BrokerSettings& settings) {
    return settings.topic(std::string(kMachine) + "+/" + std::string(kTimes) +
                          std::string(kindLevel(SheetKind::archived)) + "+");
}

std::optional<TimesTopic> parseTimesTopic(const BrokerSettings& settings, std::string_view topic) {
    const std::string machines = settings.topic(std::string(kMachine));
    if (!topic.starts_with(machines))
        return std::nullopt;
    // The search starts behind "machine/", so this is the slash that ends the machine's level.
    const std::size_t machineEnd = topic.find('/', machines.size());
    if (machineEnd == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = topic.substr(machineEnd + 1);
    if (!rest.starts_with(kTimes))
        return std::nullopt;
    rest.remove_prefix(kTimes.size());
    TimesTopic times;
    if (rest.starts_with(kindLevel(SheetKind::archived)))
        times.kind = SheetKind::archived;
    else if (!rest.starts_with(kindLevel(SheetKind::current)))
        return std::nullopt;
    const std::string_view level = rest.substr(kindLevel(times.kind).size());
    // Exactly one level may follow the kind: "sheet/" alone and "sheet/a/b" are both refused.
    if (level.empty() || level.find('/') != std::string_view::npos)
        return std::nullopt;
    times.name = decodeTopicLevel(level);
    // With prefix "plant", "plant/machine/M1/times/sheet/a" gives "plant/machine/M1/" + "sheet/a".
    // The topic stays encoded; only name is decoded.
    times.sheet = std::string(topic.substr(0, machineEnd + 1)) + std::string(rest);
    return times;
}

// Returns a view into text, which must outlive it. firstLines("a\nb\nc", 2) gives "a\nb\n"; rows
// of 0 or less give an empty view.
std::string_view firstLines(std::string_view text, int rows) {
    std::size_t end = 0;
    for (int row = 0; row < rows && end < text.size(); ++row) {
        const std::size_t newline = text.find('\n', end);
        end = newline == std::string_view::npos ? text.size() : newline + 1;
    }
    return text.substr(0, end);
}

} // namespace rotavist::platform

/*
 * Reads the Topic entry of a machine's section in Kavrin.ini, for one machine or for the whole
 * line. The whole-line lookup takes the machine count and the designations from the platform's
 * variables and then calls the single lookup for each machine. A variable that cannot be read only
 * shortens the map, while a Failure from the ini lookup reaches the caller.
 */
#include "rotavist/platform/line/machine_topic.h"

#include "rotavist/core/base/ascii.h"
#include "rotavist/core/control/variable_names.h"

#include <algorithm>
#include <cstdint>

namespace rotavist::platform {

std::string machineTopic(LinePlatform& platform, const std::string& machine) {
    char topic[256] = {};
    const std::uint32_t length = platform.profileFunctions().GetPrivateProfileStringA(
        names::machineSection(machine).c_str(), names::kTopicEntry, "", topic, sizeof topic,
        names::kKavrinIni);
    // Capped at 255, so the string stays inside the buffer.
    return {topic, std::min<std::size_t>(length, sizeof topic - 1)};
}

std::map<std::string, std::string> machineTopicsByDesignation(LinePlatform& platform) {
    constexpr int kMostMachines = 99;
    std::map<std::string, std::string> topics;
    MemoryVariableServer& variables = platform.variables();
    double count = 0;
    try {
        count = variables.ReadVariable(names::kMaschinenAnzahl).toDouble();
    } catch (const Failure&) {
        return topics;
    }
    const char dp = platform.settings().decimalPoint;
    // A count of 3 visits machines 1, 2 and 3.
    for (int n = 1; n <= count && n <= kMostMachines; ++n) {
        const std::string machine = Value(static_cast<std::int16_t>(n)).toText(dp);
        std::string designation;
        try {
            designation = variables.ReadVariable(names::maschinenBez(machine)).toText(dp);
        } catch (const Failure&) {
            continue;
        }
        std::string topic = machineTopic(platform, machine);
        if (!designation.empty() && !topic.empty())
            topics.emplace(ascii::lowered(designation), std::move(topic));
    }
    return topics;
}

} // namespace rotavist::platform

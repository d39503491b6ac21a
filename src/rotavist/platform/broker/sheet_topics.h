// Where the broker holds a machine's sheets: "<prefix>/machine/<Topic>/sheet/<source part>" for a
// current shift, "<prefix>/machine/<Topic>/archive/<name>" for an archived one, and beside each
// "<prefix>/machine/<Topic>/times/{sheet,archive}/<name>", the sheet's first lines, which hold
// its date and times. A panel subscribes to its own machine's only, so what it receives does
// not grow with the plant. Older panels read "<prefix>/sheet/<source part>" and
// "<prefix>/archive/<name>", which publishers still write beside the machine's topics.
#pragma once

#include "rotavist/platform/broker/broker_settings.h"

#include <optional>
#include <string>
#include <string_view>

namespace rotavist::platform {

enum class SheetKind { current, archived };

struct SheetTopics {
    std::string sheet;
    std::string times;
    std::string older; // the layout panels of the previous release read
};

// Machine and name are percent-encoded into their levels.
SheetTopics sheetTopics(const BrokerSettings& settings, std::string_view machine, SheetKind kind,
                        std::string_view name);
// The filter of a machine's times topics, current and archived.
std::string machineTimesFilter(const BrokerSettings& settings, std::string_view machine);
// The filter of every machine's archived times topics, for a command that lists the archive.
std::string archivedTimesFilter(const BrokerSettings& settings);

// What a times topic under the prefix names, or none for another topic.
struct TimesTopic {
    SheetKind kind = SheetKind::current;
    std::string name;  // decoded
    std::string sheet; // the sheet's own topic
};
std::optional<TimesTopic> parseTimesTopic(const BrokerSettings& settings, std::string_view topic);

// The text up to the end of its line `rows` (all of it when it has fewer): what a times topic
// carries of a sheet.
std::string_view firstLines(std::string_view text, int rows);

} // namespace rotavist::platform

#include "line_arguments.h"

#include "rotavist/core/common/failure.h"
#include "rotavist/platform/variables/value_json.h"

#include <stdexcept>

namespace rotavist::app {

void LineArguments::addLineOption(CLI::App& command) {
    command.add_option("--line", line, "line directory (default: a copy of the bundled sample)");
}

bool LineArguments::onBundledSample() const {
    return line.empty() || isBundledSample(line);
}

void LineArguments::addSetOption(CLI::App& command) {
    command.add_option("--set", sets, "set a process variable before start-up: NAME=JSON");
}

void LineArguments::addDoOption(CLI::App& command) {
    command.add_option("--do", actions,
                       "operator action after showing: press:K, pick:TEXT, language:CODE, "
                       "show, resize:W,H");
}

platform::LineOptions LineArguments::lineOptions() const {
    platform::LineOptions options;
    options.lineDir = line;
    if (onBundledSample()) {
        if (!m_copy)
            m_copy = std::make_shared<LineCopy>(line.empty() ? bundledSampleDir()
                                                             : std::filesystem::path(line));
        options.lineDir = m_copy->path();
    }
    for (const auto& set : sets) {
        const auto equals = set.find('=');
        if (equals == std::string::npos || equals == 0)
            throw std::invalid_argument("--set '" + set + "': write NAME=JSON");
        try {
            options.variables.emplace_back(set.substr(0, equals),
                                           platform::valueFromJsonText(set.substr(equals + 1)));
        } catch (const Failure& failure) {
            throw std::invalid_argument("--set '" + set + "': " + failure.description());
        }
    }
    return options;
}

std::vector<platform::OperatorAction> LineArguments::operatorActions() const {
    std::vector<platform::OperatorAction> parsed;
    for (const auto& action : actions)
        parsed.push_back(platform::parseOperatorAction(action));
    return parsed;
}

} // namespace rotavist::app

#include "line_arguments.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/platform/variables/value_json.h"

#include <stdexcept>

namespace rotavist::app {

namespace {

// A bare word is most often meant as a text, which JSON wants in double quotes.
std::string textHint(const std::string& name, const std::string& value) {
    // A value that starts like a JSON text, array or object was meant as JSON already, so advice
    // about quotes would mislead.
    if (value.empty() || value.front() == '"' || value.front() == '[' || value.front() == '{')
        return {};
    std::string quoted = name + "=\"" + value + "\"";
    std::string shell;
    // Inside single quotes a shell has no escape, so an apostrophe has to close the quotes, stand
    // escaped and open them again. For the name x, the value text gives 'x="text"' and the value
    // it's gives 'x="it'\''s"', ready to paste.
    for (char c : quoted)
        shell += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return "; a text is written in double quotes: --set '" + shell + "'";
}

} // namespace

void LineArguments::addLineOption(CLI::App& command) {
    command.add_option("--line", line, "line directory (default: the bundled sample)");
}

bool LineArguments::onBundledSample() const {
    return line.empty() || isBundledSample(line);
}

void LineArguments::addSetOption(CLI::App& command) {
    command.add_option("--set", sets,
                       "set a process variable before start-up: NAME=JSON (a text in double "
                       "quotes: --set 'x=\"text\"')");
}

void LineArguments::addDoOption(CLI::App& command) {
    command.add_option("--do", actions,
                       "operator action after showing: press:K, pick:TEXT, language:CODE, "
                       "show, resize:W,H");
}

void LineArguments::addBrokerOptions(CLI::App& command) {
    command.add_option("--mqtt", mqtt,
                       "the plant's broker, mqtt://HOST[:PORT]/PREFIX or mqtts://...: sheets and "
                       "process variables from it (user and password from line.json's "
                       "mqttCredentials file or ROTAVIST_MQTT_USERNAME/ROTAVIST_MQTT_PASSWORD)");
    command.add_option("--station", station,
                       "this panel's station id on the broker: its selection stays its own");
}

platform::LineOptions LineArguments::lineOptions(LineAccess access) const {
    platform::LineOptions options;
    options.lineDir = line.empty() ? bundledSampleDir() : std::filesystem::path(line);
    if (access == LineAccess::Writing && onBundledSample()) {
        if (!m_copy)
            m_copy = std::make_shared<LineCopy>(options.lineDir);
        options.lineDir = m_copy->path();
    }
    options.broker = {mqtt, station};
    for (const auto& set : sets) {
        const auto equals = set.find('=');
        if (equals == std::string::npos || equals == 0)
            throw std::invalid_argument("--set '" + set + "': write NAME=JSON");
        try {
            options.variables.emplace_back(set.substr(0, equals),
                                           platform::valueFromJsonText(set.substr(equals + 1)));
        } catch (const Failure& failure) {
            throw std::invalid_argument("--set '" + set + "': " + failure.description() +
                                        textHint(set.substr(0, equals), set.substr(equals + 1)));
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

/*
 * Turns one line of a session script into an OperatorAction. The text is split at its first colon
 * into verb and argument, the verb picks the branch that checks the argument, and each failed
 * check ends in refuse, which throws. An action is therefore returned only once its branch has
 * accepted the argument.
 */
#include "rotavist/platform/line/operator_action.h"

#include "rotavist/core/base/characters.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace rotavist::platform {
namespace {

[[noreturn]] void refuse(std::string_view action, std::string_view why) {
    // Bytes that are no UTF-8 are not passed on to a terminal or a JSON report.
    std::string shown(action);
    if (!isUtf8(shown)) {
        // Keeps the verb when only the argument is unreadable, shown as "pick:…". Without a colon
        // npos + 1 wraps to 0, the verb is empty and just "…" remains.
        const std::string_view verb = action.substr(0, action.find(':') + 1);
        shown = (isUtf8(verb) ? std::string(verb) : std::string()) + "\u2026";
    }
    throw std::invalid_argument("action '" + shown + "': " + std::string(why));
}

// The whole text must be the number: "3x" stops before the end and fails.
bool parseNumber(std::string_view text, double& number) {
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, number);
    // "inf" and "nan" are no sizes or keys.
    return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(number);
}

} // namespace

OperatorAction parseOperatorAction(std::string_view text) {
    const auto colon = text.find(':');
    // Without a colon this is the whole text.
    const std::string_view verb = text.substr(0, colon);
    const std::string_view argument =
        colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
    // Tells "pick" from "pick:", which both have an empty argument.
    const bool hasArgument = colon != std::string_view::npos;

    OperatorAction action;
    action.written = std::string(text);
    if (verb == "press") {
        double key = 0;
        // The range is tested before the cast, since a double too large for int must not be
        // converted. 3.5 is in range but becomes 3, and so is refused.
        if (!parseNumber(argument, key) || key < 1 || key > 8 || key != static_cast<int>(key))
            refuse(text, "the key must be a whole number from 1 to 8");
        action.kind = OperatorAction::Kind::Press;
        action.key = static_cast<int>(key);
    } else if (verb == "pick") {
        if (!hasArgument)
            refuse(text, "write pick:TEXT, or pick: to cancel");
        if (!isUtf8(argument))
            refuse(text, "the text is no UTF-8");
        action.kind = OperatorAction::Kind::Pick;
        action.text = std::string(argument);
    } else if (verb == "language") {
        if (argument.empty())
            refuse(text, "write language:CODE, e.g. language:de");
        if (!isUtf8(argument))
            refuse(text, "the code is no UTF-8");
        action.kind = OperatorAction::Kind::Language;
        action.text = std::string(argument);
    } else if (verb == "show") {
        if (hasArgument)
            refuse(text, "show takes no argument");
        action.kind = OperatorAction::Kind::Show;
    } else if (verb == "resize") {
        // Splits at the first comma, so "1,2,3" leaves "2,3" as the height, which is no number.
        const auto comma = argument.find(',');
        if (comma == std::string_view::npos ||
            !parseNumber(argument.substr(0, comma), action.width) ||
            !parseNumber(argument.substr(comma + 1), action.height) || action.width < 0 ||
            action.height < 0)
            refuse(text, "write resize:W,H with two non-negative numbers of twips");
        action.kind = OperatorAction::Kind::Resize;
    } else {
        refuse(text, "unknown action; use press:K, pick:TEXT, language:CODE, show or resize:W,H");
    }
    return action;
}

} // namespace rotavist::platform

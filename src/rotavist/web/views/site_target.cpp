/*
 * Splits a request target at the first '?' into path segments and query fields. Each piece is
 * decoded only after it is cut out, so an escaped '&' or '=' stays part of its name or value.
 * Malformed input ends in BadRequest, except in wholeNumber, which returns none and leaves the
 * answer to its caller.
 */
#include "rotavist/web/views/site_target.h"

#include "rotavist/web/views/percent_encoding.h"

#include <charconv>

namespace rotavist::web {
namespace {

// A plus sign means a space in the query but stands for itself in the path, so the caller says
// which applies.
std::string decoded(std::string_view text, bool plusIsSpace) {
    auto out = percentDecoded(text, plusIsSpace);
    if (!out)
        throw BadRequest("a malformed percent escape or a NUL character in '" + std::string(text) +
                         "'");
    return std::move(*out);
}

} // namespace

std::optional<std::string> SiteTarget::field(const std::string& name) const {
    const auto found = query.find(name);
    if (found == query.end())
        return std::nullopt;
    return found->second;
}

// Absent and wrong are kept apart: a missing field gives none, while a field that is present but
// empty throws.
std::optional<int> SiteTarget::number(const std::string& name, int low, int high) const {
    const auto text = field(name);
    if (!text)
        return std::nullopt;
    const auto value = wholeNumber(*text, low, high);
    if (!value)
        throw BadRequest(name + "='" + *text + "': a whole number from " + std::to_string(low) +
                         " to " + std::to_string(high));
    return value;
}

SiteTarget parseTarget(std::string_view target) {
    SiteTarget parsed;
    const auto mark = target.find('?');
    std::string_view path = target.substr(0, mark);
    if (path.empty() || path.front() != '/')
        throw BadRequest("the target is no absolute path");
    path.remove_prefix(1);
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view raw = path.substr(0, slash);
        const bool last = slash == std::string_view::npos;
        // "/line//b" is refused here, while "/line/" just leaves the path empty and ends the loop.
        if (raw.empty() && !(last || slash + 1 == path.size()))
            throw BadRequest("an empty segment in the path");
        if (!raw.empty()) {
            std::string segment = decoded(raw, false);
            // Looked for after decoding, as only "%2F" can bring a slash into a piece already cut
            // at slashes.
            if (segment.find('/') != std::string::npos)
                throw BadRequest("an encoded slash in the path");
            parsed.segments.push_back(std::move(segment));
        }
        if (last)
            break;
        path.remove_prefix(slash + 1);
    }
    if (mark == std::string_view::npos)
        return parsed;
    std::string_view query = target.substr(mark + 1);
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        if (!pair.empty()) {
            // Only the first '=' divides: "a=b=c" gives a the value "b=c", and "a" alone gets an
            // empty value.
            const auto equals = pair.find('=');
            std::string name = decoded(pair.substr(0, equals), true);
            std::string value = equals == std::string_view::npos
                                    ? std::string()
                                    : decoded(pair.substr(equals + 1), true);
            // emplace leaves an existing field alone and reports it. The name is copied, not
            // moved, because the message still needs it.
            if (!parsed.query.emplace(name, std::move(value)).second)
                throw BadRequest("the query gives '" + name + "' twice");
        }
        if (amp == std::string_view::npos)
            break;
        query.remove_prefix(amp + 1);
    }
    return parsed;
}

std::optional<int> wholeNumber(std::string_view text, int low, int high) {
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "12a" is caught by ptr and an
    // overflow by ec.
    if (text.empty() || result.ec != std::errc() || result.ptr != end || value < low ||
        value > high)
        return std::nullopt;
    return value;
}

} // namespace rotavist::web

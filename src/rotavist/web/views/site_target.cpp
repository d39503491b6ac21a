#include "rotavist/web/views/site_target.h"

#include <charconv>

namespace rotavist::web {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string decoded(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+' && plusIsSpace) {
            out += ' ';
            continue;
        }
        if (c != '%') {
            out += c;
            continue;
        }
        const int high = i + 2 < text.size() ? hexDigit(text[i + 1]) : -1;
        const int low = high >= 0 ? hexDigit(text[i + 2]) : -1;
        if (low < 0)
            throw BadRequest("malformed percent escape in '" + std::string(text) + "'");
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    if (out.find('\0') != std::string::npos)
        throw BadRequest("a NUL character in the target");
    return out;
}

} // namespace

std::optional<std::string> SiteTarget::field(const std::string& name) const {
    const auto found = query.find(name);
    if (found == query.end())
        return std::nullopt;
    return found->second;
}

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
        if (raw.empty() && !(last || slash + 1 == path.size()))
            throw BadRequest("an empty segment in the path");
        if (!raw.empty()) {
            std::string segment = decoded(raw, false);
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
            const auto equals = pair.find('=');
            std::string name = decoded(pair.substr(0, equals), true);
            std::string value = equals == std::string_view::npos
                                    ? std::string()
                                    : decoded(pair.substr(equals + 1), true);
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
    if (text.empty() || result.ec != std::errc() || result.ptr != end || value < low ||
        value > high)
        return std::nullopt;
    return value;
}

std::string encodedSegment(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

} // namespace rotavist::web

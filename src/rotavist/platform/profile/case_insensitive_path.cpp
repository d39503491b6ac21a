#include "rotavist/platform/profile/case_insensitive_path.h"

#include "rotavist/core/base/ascii.h"

#include <system_error>

namespace rotavist::platform {

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

bool isForbidden(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F)
        return true;
    return std::string_view("<>:\"|?*").find(c) != std::string_view::npos;
}

} // namespace

RelativeName splitRelativeName(std::string_view name) {
    RelativeName result;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = start;
        while (end < name.size() && !isSeparator(name[end]))
            ++end;
        const std::string_view part = name.substr(start, end - start);
        for (char c : part) {
            if (isForbidden(c)) {
                result.components.clear();
                result.problem = RelativeName::Problem::BadCharacter;
                return result;
            }
        }
        if (part == "..") {
            if (result.components.empty()) {
                result.problem = RelativeName::Problem::LeavesRoot;
                return result;
            }
            result.components.pop_back();
        } else if (!part.empty() && part != ".") {
            result.components.emplace_back(part);
        }
        start = end + 1;
    }
    if (result.components.empty())
        result.problem = RelativeName::Problem::Empty;
    return result;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii::lower(a[i]) != ascii::lower(b[i]))
            return false;
    }
    return true;
}

std::filesystem::path findCaseInsensitive(const std::filesystem::path& root,
                                          const std::vector<std::string>& components) {
    std::filesystem::path current = root;
    bool onDisk = true;
    for (const std::string& component : components) {
        std::error_code ec;
        if (onDisk && !std::filesystem::exists(current / component, ec)) {
            std::string best;
            for (std::filesystem::directory_iterator it(current, ec), end; !ec && it != end;
                 it.increment(ec)) {
                const std::string candidate = it->path().filename().string();
                if (equalsNoCase(candidate, component) && (best.empty() || candidate < best))
                    best = candidate;
            }
            if (!best.empty()) {
                current /= best;
                continue;
            }
            onDisk = false;
        }
        current /= component;
    }
    return current;
}

bool staysBelow(const std::filesystem::path& root, const std::filesystem::path& path) {
    std::error_code error;
    const auto realRoot = std::filesystem::weakly_canonical(root, error);
    if (error)
        return true;
    const auto realPath = std::filesystem::weakly_canonical(path, error);
    if (error)
        return true;
    // Compared component by component, so that "/line/components2" is not below "/line/components".
    auto inRoot = realRoot.begin();
    for (auto inPath = realPath.begin(); inRoot != realRoot.end(); ++inRoot, ++inPath) {
        if (inRoot->empty())
            return true; // the trailing separator of a root such as "/line/"
        if (inPath == realPath.end() || *inPath != *inRoot)
            return false;
    }
    return true;
}

std::string printableName(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            text += "\\x";
            text += kHex[byte >> 4];
            text += kHex[byte & 0xF];
        } else {
            text += c;
        }
    }
    return text;
}

} // namespace rotavist::platform

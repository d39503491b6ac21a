/*
 * Turns relative Windows names into paths on a disk that tells upper from lower case.
 * splitRelativeName works on the text alone, findCaseInsensitive then looks up the spelling of
 * each component, and staysBelow compares the outcome with its links resolved. That last step is
 * needed because folding ".." in the text says nothing about where a link on disk leads. The
 * functions share no state.
 */
#include "rotavist/platform/profile/case_insensitive_path.h"

#include "rotavist/core/base/ascii.h"

#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <system_error>

namespace rotavist::platform {

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

bool isForbidden(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Compared as unsigned, since a plain char may be negative and bytes from 0x80 up would then
    // pass for control characters.
    if (byte < 0x20 || byte == 0x7F)
        return true;
    return std::string_view("<>:\"|?*").find(c) != std::string_view::npos;
}

} // namespace

// Folds as it goes, with the components kept so far as a stack: `a\.\b/..\c` pushes a, skips ".",
// pushes b, drops it again at ".." and ends as a, c.
RelativeName splitRelativeName(std::string_view name) {
    RelativeName result;
    std::size_t start = 0;
    // The bound is inclusive so that the empty part after a final separator is visited too; end +
    // 1 then steps past the size and ends the loop.
    while (start <= name.size()) {
        std::size_t end = start;
        while (end < name.size() && !isSeparator(name[end]))
            ++end;
        const std::string_view part = name.substr(start, end - start);
        for (char c : part) {
            if (isForbidden(c)) {
                // A refused name hands back no components that a caller might use by mistake.
                result.components.clear();
                result.problem = RelativeName::Problem::BadCharacter;
                return result;
            }
        }
        if (part == "..") {
            // Checked at each "..", not at the end: `a\..\..\b` is refused at its second "..",
            // although b follows.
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
    // Reached also by a name that folds away to nothing, such as `a\..`.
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
    // Built as a string: joining paths splits them again at every step.
    std::string current = root.string();
    bool onDisk = true;
    for (const std::string& component : components) {
        if (!current.empty() && current.back() != '/')
            current += '/';
        const std::size_t folderEnd = current.size();
        current += component;
        struct stat status {};
        // The exact spelling is tried first, which spares listing the folder in the usual case.
        // Once a component is missing, onDisk stays false and the rest is appended without
        // touching the disk.
        if (onDisk && ::stat(current.c_str(), &status) != 0) {
            const std::filesystem::path folder(current.substr(0, folderEnd));
            std::string best;
            std::error_code ec;
            // The error_code forms end the loop on an unreadable folder instead of throwing.
            for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
                 it.increment(ec)) {
                const std::string candidate = it->path().filename().string();
                // Folders list their entries in no fixed order, so the smallest name in byte order
                // makes the choice repeatable: for "data", "DATA" wins over "Data".
                if (equalsNoCase(candidate, component) && (best.empty() || candidate < best))
                    best = candidate;
            }
            if (!best.empty()) {
                // Only the part after folderEnd changes; the folders before it already have their
                // spelling from disk.
                current.replace(folderEnd, std::string::npos, best);
                continue;
            }
            onDisk = false;
        }
    }
    return current;
}

namespace {

// The path with every link resolved as far as it exists: the C library's realpath for the
// usual existing path, the standard library's slower walk for one that does not exist yet.
std::optional<std::string> resolvedPath(const std::filesystem::path& path) {
    // Given a null buffer, realpath allocates the result, which must be released with free.
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        std::string resolved(real);
        std::free(real);
        return resolved;
    }
    std::error_code error;
    const auto weakly = std::filesystem::weakly_canonical(path, error);
    if (error)
        return std::nullopt;
    return weakly.string();
}

} // namespace

bool staysBelow(const std::filesystem::path& root, const std::filesystem::path& path) {
    const auto realRoot = resolvedPath(root);
    if (!realRoot)
        return true;
    const auto realPath = resolvedPath(path);
    if (!realPath)
        return true;
    // Whole components, so that "/line/components2" is not below "/line/components".
    std::string_view rootText = *realRoot;
    // A root of "/" keeps its one slash, hence its own case in the return below.
    while (rootText.size() > 1 && rootText.back() == '/')
        rootText.remove_suffix(1);
    const std::string_view pathText = *realPath;
    if (!pathText.starts_with(rootText))
        return false;
    // The prefix matches here, so a path of another size is longer and the index is valid. For the
    // root "/line/c", "/line/c/a" has '/' at that place and "/line/c2" has '2'.
    return pathText.size() == rootText.size() || rootText == "/" ||
           pathText[rootText.size()] == '/';
}

std::string printableName(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // The two halves of the byte pick the digits: 0x1F gives 1 and F, written \x1F.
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

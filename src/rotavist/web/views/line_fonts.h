// The fonts the pages lay the line's texts out with: each font name the line uses, bold and
// regular, resolved as the panel resolves it (line.json's substitutes, names matched without
// regard to case, then fontconfig) to a file the site serves by a name of its own.
#pragma once

#include "rotavist/web/views/site.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace rotavist::web {

struct FontFace {
    std::string family; // as the scene names it, e.g. "Lucida Sans Unicode"
    bool bold = false;
    std::string file; // the served name, "<n>-<file name>"
};

class FontFiles {
public:
    // The faces of the names, each file added to those served. Names matched to no file
    // (no fontconfig font of a kind a browser reads) are left out.
    std::vector<FontFace> faces(const std::set<std::string>& names,
                                const std::map<std::string, std::string>& substitutes);

    // The file of a served name; 404 for any name not given out by faces().
    Reply file(const std::string& served) const;

    // "@font-face { ... }" rules for the faces.
    static std::string css(const std::vector<FontFace>& faces);

    // Font files larger than this are not served.
    static constexpr std::uintmax_t kMaxFontBytes = 64 * 1024 * 1024;

private:
    std::string served(const std::filesystem::path& path);

    std::map<std::string, std::filesystem::path> m_files;    // served name -> file
    std::map<std::filesystem::path, std::string> m_servedAs; // file -> served name
};

// The installed font file fontconfig gives for the family, bold or regular; empty for none.
std::filesystem::path matchedFontFile(const std::string& family, bool bold);

} // namespace rotavist::web

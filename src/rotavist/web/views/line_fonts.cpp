/*
 * Finds the fonts a page names through fontconfig and offers them to the browser. faces comes
 * first: it picks a file for each name and weight and has served enter it in the tables under a
 * made-up name. css then writes rules that point to "/fonts/" and that name, and file answers
 * requests by looking the name up. A requested name is a key into the table and is not used as a
 * path.
 */
#include "rotavist/web/views/line_fonts.h"

#include "rotavist/core/base/ascii.h"

#include <fontconfig/fontconfig.h>

#include <fstream>
#include <iterator>
#include <system_error>

namespace rotavist::web {
namespace {

// What a browser reads, by the file's extension; empty for any other font file.
std::string fontFormat(const std::filesystem::path& path) {
    // Lowered so that "ARIAL.TTF" counts as truetype too.
    const std::string extension = ascii::lowered(path.extension().string());
    if (extension == ".ttf")
        return "truetype";
    if (extension == ".otf")
        return "opentype";
    if (extension == ".woff")
        return "woff";
    if (extension == ".woff2")
        return "woff2";
    return {};
}

std::string fontType(const std::filesystem::path& path) {
    const std::string format = fontFormat(path);
    if (format == "truetype")
        return "font/ttf";
    if (format == "opentype")
        return "font/otf";
    // For woff and woff2 the format is also the media subtype. An empty format would give just
    // "font/", but faces skips such files.
    return "font/" + format;
}

std::string substituteOf(const std::string& name,
                         const std::map<std::string, std::string>& substitutes) {
    // The map's keys are ordered with regard to case, so find would miss "arial" for "Arial"; the
    // first key that matches in map order wins.
    for (const auto& [from, to] : substitutes)
        if (ascii::equalIgnoringCase(from, name))
            return to;
    return name;
}

// A CSS string: quotes and backslashes escaped, line breaks left out.
std::string cssString(const std::string& text) {
    // Family names are free text, and an unescaped quote would end the string and break the rule.
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        if (c != '\n' && c != '\r')
            quoted += c;
    }
    return quoted + "\"";
}

} // namespace

std::filesystem::path matchedFontFile(const std::string& family, bool bold) {
    // Runs FcInit once, on the first call; a failure is remembered too, and later calls then
    // return an empty path.
    static const bool initialised = FcInit() == FcTrue;
    if (!initialised)
        return {};
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
        return {};
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // FcFontMatch expects both substitutions beforehand: this one applies the configuration's
    // rules and aliases, the next fills in what is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Gives the closest font, not necessarily the family asked for, so an unknown name usually
    // yields a fallback file.
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::filesystem::path file;
    FcChar8* path = nullptr;
    // path points into match, so it is copied into file before match is destroyed.
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    if (match != nullptr)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

std::vector<FontFace> FontFiles::faces(const std::set<std::string>& names,
                                       const std::map<std::string, std::string>& substitutes) {
    std::vector<FontFace> found;
    for (const auto& name : names)
        for (const bool bold : {false, true}) {
            const auto path = matchedFontFile(substituteOf(name, substitutes), bold);
            if (path.empty() || fontFormat(path).empty())
                continue;
            // The face keeps the name that was asked for, not its substitute, so styles that use
            // the original name find it. Regular and bold may resolve to the same file and then
            // share one served name.
            found.push_back({name, bold, served(path)});
        }
    return found;
}

// A path seen before keeps its name, so repeated calls for the same fonts do not grow the tables.
std::string FontFiles::served(const std::filesystem::path& path) {
    const auto known = m_servedAs.find(path);
    if (known != m_servedAs.end())
        return known->second;
    // The table's size before the insert tells equal file names from different folders apart:
    // "0-a.ttf", then "1-a.ttf". The characters kept need no escaping in the URL that css writes.
    std::string name = std::to_string(m_files.size()) + "-";
    for (const char c : path.filename().string())
        name += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '-' || c == '_'
                    ? c
                    : '_';
    m_files.emplace(name, path);
    m_servedAs.emplace(path, name);
    return name;
}

Reply FontFiles::file(const std::string& served) const {
    Reply reply;
    const auto found = m_files.find(served);
    std::error_code error;
    const auto size = found == m_files.end() ? 0 : std::filesystem::file_size(found->second, error);
    // Besides an unknown name, this covers a file removed since it was matched, where file_size
    // sets error, and one too large; exactly kMaxFontBytes still passes.
    if (found == m_files.end() || error || size > kMaxFontBytes) {
        reply.status = 404;
        reply.contentType = "text/plain; charset=utf-8";
        reply.body = "no such font\n";
        return reply;
    }
    std::ifstream in(found->second, std::ios::binary);
    reply.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    reply.contentType = fontType(found->second);
    return reply;
}

// The weights 400 and 700 let the browser choose between two faces of the same family.
std::string FontFiles::css(const std::vector<FontFace>& faces) {
    std::string rules;
    for (const auto& face : faces)
        rules += "@font-face { font-family: " + cssString(face.family) + "; src: url(\"/fonts/" +
                 face.file + "\"); font-weight: " + (face.bold ? "700" : "400") +
                 "; font-style: normal; }\n";
    return rules;
}

} // namespace rotavist::web

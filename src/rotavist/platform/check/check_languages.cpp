// The language tables: each readable, each holding the texts the control looks up, the line's
// default language among them; and the headings they give, for the caption widths.
#include "rotavist/core/base/ascii.h"
#include "rotavist/core/base/failure.h"
#include "rotavist/core/control/child_inventory.h"
#include "rotavist/core/control/text_keys.h"
#include "rotavist/platform/check/check_steps.h"
#include "rotavist/platform/components/language_service.h"
#include "rotavist/platform/framework/scene_object.h"

#include <algorithm>
#include <map>
#include <system_error>
#include <utility>

namespace rotavist::platform {

namespace fs = std::filesystem;

namespace {

struct TextUse {
    const char* key;
    std::string_view label; // the label that shows it
    const char* missed;     // what the operator sees without it
};

// One row drives three steps: checkLanguages reports the key where a table lacks it, placeHeadings
// pairs it with its label, and checkSameKeys leaves it out through controlKey. A key added here
// therefore moves from the general warning to an error of its own.
constexpr TextUse kTexts[] = {
    {names::kTitleTextKey, child::kUeberschrift.text, "the title shows no text"},
    {names::kHeadingTextKey, "Über(1)", "the heading above the rows keeps its previous text"},
    {names::kSummaryTextKey, "DurchBeschriftung",
     "the caption of the summary figure keeps its previous text"},
};

// Adds one placed text for each resolution class that has the label, so a table with all three
// texts and two classes with all three labels gives six entries. The placement and the rest of the
// font come from the label of that class; the font name and charset come from the language.
void placeHeadings(LineContext& context, const Language& language, const std::string& file) {
    for (const auto& [resolutionClass, labels] : context.labels)
        for (const TextUse& use : kTexts) {
            const auto label = labels.find(std::string(use.label));
            const auto text = language.texts.find(use.key);
            // A missing text already gets its error in checkLanguages, and a class without the
            // label offers no font or placement to judge the text by.
            if (label == labels.end() || text == language.texts.end())
                continue;
            PlacedText placed;
            placed.file = file;
            placed.where = use.key;
            placed.text = text->second;
            placed.label = std::string(use.label);
            placed.language = language.name;
            placed.font = label->second.font;
            placed.placement = label->second.placement;
            placed.twipsPerPixel = context.line.settings().twipsPerPixel;
            placed.resolutionClass = resolutionClass;
            // Must come after the label's font is copied, which would otherwise put the label's
            // own name and charset back.
            placed.font.name = language.fontName;
            placed.font.charset = language.charset;
            context.result.placedTexts.push_back(std::move(placed));
        }
}

// The control's own keys, each said as an error of its own when missing.
bool controlKey(const std::string& key) {
    return std::any_of(std::begin(kTexts), std::end(kTexts),
                       [&](const TextUse& use) { return key == use.key; });
}

// Every table holds the keys any other holds: a host text a table lacks is shown in English
// inside that language's panel.
void checkSameKeys(LineContext& context,
                   const std::vector<std::pair<std::string, Language>>& tables) {
    // try_emplace keeps the first holder, so when a.json and b.json both have a key that c.json
    // lacks, the warning for c.json names the language of a.json.
    std::map<std::string, std::string> keys; // each key and a table that holds it
    for (const auto& [file, language] : tables)
        for (const auto& [key, text] : language.texts)
            keys.try_emplace(key, language.name);
    // Needs the finished key set: a key found only in the last table must still be reported for
    // the first.
    for (const auto& [file, language] : tables)
        for (const auto& [key, holder] : keys)
            if (!language.texts.contains(key) && !controlKey(key))
                context.faults.warning(file, key,
                                       "missing, though " + holder + " has it; " + language.name +
                                           " shows this text in English or not at all");
}

} // namespace

void checkLanguages(LineContext& context) {
    const fs::path dir = context.line.languagesDir();
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code passed to both the constructor and increment, a missing or unreadable
    // directory ends the loop rather than throwing; with no file gathered, the error for an empty
    // list below covers it.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (ascii::lowered(it->path().extension().string()) == ".json")
            files.push_back(it->path());
    // Directory order is unspecified; sorting keeps the order of findings, and the holder named by
    // checkSameKeys, the same from run to run.
    std::sort(files.begin(), files.end());

    std::vector<std::string> codes;
    std::vector<std::pair<std::string, Language>> tables; // by file, as loaded
    for (const auto& path : files) {
        const std::string file = context.relative(path);
        Language language;
        // A table that fails to load costs only itself: it adds no code, font or text, and the
        // loop goes on.
        try {
            language = LanguageService::loadTable(path);
        } catch (const Failure& failure) {
            context.faults.warning(file, "",
                                   failure.description() +
                                       "; the table is left out and the header does not offer "
                                       "this language");
            continue;
        }
        codes.push_back(language.code);
        // checkSheets repeats the row captions over these fonts, so it has to run after this
        // function to cover the loaded languages.
        context.languageFonts.push_back({language.name, language.fontName, language.charset});
        for (const TextUse& use : kTexts)
            if (!language.texts.contains(use.key))
                context.faults.error(file, use.key,
                                     std::string("missing; in ") + language.name + " " +
                                         use.missed + " and each showing reports it");
        placeHeadings(context, language, file);
        tables.emplace_back(file, std::move(language));
    }
    checkSameKeys(context, tables);
    if (codes.empty()) {
        context.faults.error(context.relative(dir), "",
                             "no language table can be read; the title and headings show no "
                             "text and each showing reports it");
        return;
    }
    const std::string& wanted = context.line.settings().language;
    // Case is ignored, so a setting of 'EN' accepts a table whose code is 'en'.
    if (std::none_of(codes.begin(), codes.end(), [&](const std::string& code) {
            return ascii::equalIgnoringCase(code, wanted);
        })) {
        // The service's own choice of the language to start in.
        const LanguageService service(dir, wanted);
        context.faults.warning("line.json", "language",
                               "'" + wanted + "' has no readable table; the control starts in '" +
                                   service.current().code + "'");
    }
}

} // namespace rotavist::platform

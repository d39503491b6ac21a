// The language tables of one line (text keys, font name and character set per language) and
// which language is current. Shared by the header, the language-index labels and the text
// lookup of one line, so a change in the header reaches every label.
#pragma once

#include "rotavist/core/base/failure.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rotavist::platform {

struct Language {
    std::string code; // the file's stem, e.g. "de"
    std::string name; // shown in the header, e.g. "Deutsch"
    std::string fontName;
    std::int16_t charset = 0;
    std::map<std::string, std::string> texts;
};

class LanguageService {
public:
    static constexpr std::string_view kFallbackLanguage = "en";

    // Loads every "<code>.json" of the directory, in code order. A table that cannot be read
    // or parsed is left out and its failure kept in loadFailures(); the others still load. The
    // current language is the default when it was loaded, otherwise "en" when it was,
    // otherwise the first; choiceNote() then says which.
    explicit LanguageService(const std::filesystem::path& directory,
                             const std::string& defaultLanguage = std::string(kFallbackLanguage));
    LanguageService(const LanguageService&) = delete;
    LanguageService& operator=(const LanguageService&) = delete;

    const std::vector<Language>& languages() const { return m_languages; }
    const std::vector<Failure>& loadFailures() const { return m_loadFailures; }
    // Empty when the default language is current; otherwise which table the display starts in
    // and why.
    const std::string& choiceNote() const { return m_choiceNote; }
    bool hasLanguage(std::string_view code) const;

    // Throws Failure 5 when no language table was loaded.
    const Language& current() const;
    // Makes the language current (code matched without regard to case) and tells every
    // listener. Throws Failure 5 naming an unknown code; the current language then stays.
    void setCurrent(std::string_view code);

    // The text of a key in the current language. Throws Failure 5 naming the key and the
    // language when the table lacks it.
    std::string text(std::string_view key) const;

    // Listeners are told after every setCurrent, in the order they were added.
    int addListener(std::function<void()> listener);
    void removeListener(int id);

    // Parses one language table; throws Failure 321 naming the file (and line and column for
    // malformed JSON) for anything that is no valid table. Used by the loading and by tests of
    // single tables.
    static Language loadTable(const std::filesystem::path& file);

private:
    const Language* find(std::string_view code) const;
    void chooseFirst(const std::string& defaultLanguage);

    std::vector<Language> m_languages;
    std::vector<Failure> m_loadFailures;
    std::size_t m_current = 0;
    std::string m_choiceNote;
    std::map<int, std::function<void()>> m_listeners;
    int m_nextListener = 1;
};

// Failure source of the language tables and of the text lookup.
inline constexpr std::string_view kLanguageSource = "VWSLangSelect";

} // namespace rotavist::platform

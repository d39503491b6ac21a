/*
 * Builds the texts a web page shows by laying one language's table over the built-in English
 * defaults. Lookups by language code go through find, whose null result means an unknown code and
 * leads to the plain defaults or an empty name rather than a failure.
 */
#include "rotavist/web/views/web_texts.h"

#include "rotavist/web/views/web_text_defaults.h"

namespace rotavist::web {
namespace {

const platform::Language* find(const platform::LanguageService& languages, std::string_view code) {
    for (const auto& language : languages.languages())
        if (language.code == code)
            return &language;
    return nullptr;
}

} // namespace

const nlohmann::json& defaultWebTexts() {
    static const nlohmann::json texts = nlohmann::json::parse(kWebTextDefaults);
    return texts;
}

nlohmann::json webTexts(const platform::LanguageService& languages, std::string_view code) {
    // A copy, since the parsed defaults are one static object that later calls read again.
    nlohmann::json texts = defaultWebTexts();
    const platform::Language* language = find(languages, code);
    if (language == nullptr)
        return texts;
    // The defaults decide which keys exist, so a table entry under another key is left out.
    for (auto& [key, text] : texts.items()) {
        const auto found = language->texts.find("Rotavist.Web." + key);
        if (found != language->texts.end())
            text = found->second;
    }
    return texts;
}

const char* directionName(bool rightToLeft) {
    return rightToLeft ? "rtl" : "ltr";
}

std::string languageName(const platform::LanguageService& languages, std::string_view code) {
    const platform::Language* language = find(languages, code);
    return language ? language->name : std::string();
}

nlohmann::json languageList(const platform::LanguageService& languages) {
    auto list = nlohmann::json::array();
    for (const auto& language : languages.languages())
        list.push_back({{"code", language.code}, {"name", language.name}});
    return list;
}

} // namespace rotavist::web

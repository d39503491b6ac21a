// The pages' texts: the keys web/texts.json lists (its English defaults built in), each from
// the line's language table as "Rotavist.Web.<key>" where the table has it.
#pragma once

#include "rotavist/platform/components/language_service.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace rotavist::web {

// web/texts.json as built in: {"key": "English text", ...}.
const nlohmann::json& defaultWebTexts();

// Every key's text in the language of that code, in English where its table lacks one (or
// there is no such table).
nlohmann::json webTexts(const platform::LanguageService& languages, std::string_view code);

// "rtl" or "ltr".
const char* directionName(bool rightToLeft);

// The language's name as its table gives it, empty for none.
std::string languageName(const platform::LanguageService& languages, std::string_view code);

// [{"code", "name"}, ...] of the line's tables.
nlohmann::json languageList(const platform::LanguageService& languages);

} // namespace rotavist::web

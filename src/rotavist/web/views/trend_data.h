// The trend of a machine over a range of days: per shift, oldest first, its summary figure and
// the shares of the eight speed classes (platform::summarize), with the classes' captions.
#pragma once

#include "rotavist/platform/components/language_service.h"
#include "rotavist/platform/figures/shift_export.h"

#include <nlohmann/json.hpp>

#include <string>

namespace rotavist::web {

// {"captions": [8], "summaryCaption", "shifts": [{"name", "date", "start", "end", "total",
// "totalSeconds", "summary", "shares": [8]}], "skipped": [...], "note"}.
nlohmann::json trendJson(const platform::GatheredShifts& gathered,
                         const platform::LanguageService& languages, const std::string& language);

} // namespace rotavist::web

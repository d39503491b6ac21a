// What a line's language tables say at start-up: each table that could not be read, and
// which table the display starts in when it is not the line's default.
#pragma once

#include "rotavist/platform/components/language_service.h"

#include <filesystem>
#include <iosfwd>
#include <string>

namespace rotavist::platform {

// One line per note in the log (appended, as the error log's lines are) and on errors; an
// empty log path writes to errors only, each line there after prefix. Nothing when every
// table loaded and the default is current.
void sayLanguageNotes(const LanguageService& languages, const std::filesystem::path& logFile,
                      const std::string& prefix = {}, std::ostream* errors = nullptr);

} // namespace rotavist::platform

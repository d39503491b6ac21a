// What a line's language tables say at start-up: each table that could not be read, and
// which table the display starts in when it is not the line's default.
#pragma once

#include "rotavist/platform/components/language_service.h"
#include "rotavist/platform/line/line_platform.h"

namespace rotavist::platform {

// One note of the line per table that could not be read and one for a table used instead of
// the default; nothing when every table loaded and the default is current.
void sayLanguageNotes(const LanguageService& languages, LinePlatform& platform);

} // namespace rotavist::platform

// Which way the line's texts read now: the one rule of the panel, the report and the web view.
#pragma once

#include "rotavist/platform/line/line_host.h"

#include <string_view>

namespace rotavist::platform {

// True when the text's first letter of a definite direction is one written right to left
// (Hebrew, Arabic, Syriac, Thaana, N'Ko and their presentation forms); a text without one
// reads left to right. The text is UTF-8; a byte that starts no character is skipped.
bool startsRightToLeft(std::string_view text);

// True when the control runs its Arabic layout or the language's name is written right to left.
bool readsRightToLeft(bool arabicLayout, std::string_view languageName);
// The same of the line's control and current language.
bool readsRightToLeft(LineHost& host);

} // namespace rotavist::platform

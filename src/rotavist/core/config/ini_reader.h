// The sequential INI reader of the layout file: OpenIni reads the whole file into the
// module's reader state, lookups search that copy, CloseIni ends the use. One file at a
// time; a second OpenIni before CloseIni is refused.
#pragma once

#include "rotavist/core/config/lookup_options.h"
#include "rotavist/core/services/module_context.h"

#include <string>

namespace rotavist {

// True when the file was read. False when the reader is open already (it still forgets the
// previous lines) or the file cannot be opened (with showMessage: "File '<path>' not found").
// At most 5000 lines are kept: a longer file is reported once ("OpenIni", 9); a line that
// fails to read is reported and ends the reading, keeping the lines read so far.
bool OpenIni(ModuleContext& context, const std::string& file, FilePath filePath,
             IfMissing ifMissing);

// Ends the use; the lines stay in memory (lookups still see them) until the next OpenIni.
void CloseIni(ModuleContext& context);

// The value of the first matching entry of the first matching section (names without regard
// to case), or the empty text; when nothing is found and showMessage is set:
// "Section [<section>] or Entry '<entry>' in file '<path>' not found".
std::string FindeIniEintrag(ModuleContext& context, const std::string& section,
                            const std::string& entry, IfMissing ifMissing);

// The result of FindeIniEintrag.
std::string InputIniString(ModuleContext& context, const std::string& section,
                           const std::string& entry, IfMissing ifMissing);

// True exactly when the value, upper-cased, is "TRUE".
bool InputIniBoolean(ModuleContext& context, const std::string& section, const std::string& entry,
                     IfMissing ifMissing);

} // namespace rotavist

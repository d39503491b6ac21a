// The source part a shift's data sources are opened on, before the record's ranges: the
// current shift's sheet or an archived shift's, as the shift change names them.
#pragma once

#include <string>

namespace rotavist::record {

// "<topic>_<shift>d", the shift as its text.
std::string currentSourcePart(const std::string& topic, const std::string& shift);

// "<topic>_F(d<designation>_<YYMMDD>_<SS>)" from a selection text DDMMYYSS: its first three
// character pairs in reverse order, then the fourth; pairs past the text's end are empty.
std::string archivedSourcePart(const std::string& topic, const std::string& designation,
                               const std::string& selection);

} // namespace rotavist::record

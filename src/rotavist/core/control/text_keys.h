// The text keys the control looks up in the language tables: what a line's language tables
// must provide. The link ranges its data sources are opened on are the record's
// (shift_record.h).
#pragma once

namespace rotavist::names {

inline constexpr const char* kTitleTextKey = "VRX_Speed.0";    // the title, Überschrift
inline constexpr const char* kHeadingTextKey = "VRX_Speed.11"; // the heading above the rows
inline constexpr const char* kSummaryTextKey = "VRX_Speed.21"; // beside the summary figure

} // namespace rotavist::names

// The text keys the control looks up in the language tables, and the link ranges its two data
// sources are opened on: what a line's language tables and sheets must provide.
#pragma once

namespace rotavist::names {

inline constexpr const char* kTitleTextKey = "VRX_Speed.0";    // the title, Überschrift
inline constexpr const char* kHeadingTextKey = "VRX_Speed.11"; // the heading above the rows
inline constexpr const char* kSummaryTextKey = "VRX_Speed.21"; // beside the summary figure

// Appended to a source part: the shift date and times, and the production-data record.
inline constexpr const char* kShiftRanges = "!B7,B8-C8";
inline constexpr const char* kDataRanges = "!D13-E22";

} // namespace rotavist::names
